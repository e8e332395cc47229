// Audit of a card's frame memory in 8-MB blocks: which blocks the frame
// stores, the VireRoroveruz rings and the audio buffers claim, and which are
// free or claimed by several users at once.
//
// A region is one 32-bit value: the first block in the upper 16 bits and the
// number of blocks in the lower 16 bits. An auditor lives for one use:
//   SDRAMAuditor a; a.AssessDevice(card, false); a.GetRegions(free, used, conflicts);
#ifndef KDR7CARDAUDIT_H
#define KDR7CARDAUDIT_H

#include <cstdint>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "kdr7types.h"

class CKDR7Card;

class SDRAMAuditor {
   public:
    SDRAMAuditor() = default;

    bool AssessDevice(CKDR7Card& card, bool ignoreStoppedAudio = false);
    bool GetRegions(std::vector<uint32_t>& freeRegions, std::vector<uint32_t>& usedRegions,
                    std::vector<uint32_t>& conflictingRegions) const;
    bool TranslateRegions(std::vector<uint32_t>& out, const std::vector<uint32_t>& in, bool isQuad,
                          bool isQuadQuad) const;
    bool GetTagsForFrameIndex(uint16_t block, std::set<std::string>& tags) const;
    size_t GetTagCount(uint16_t block) const;
    std::ostream& DumpBlocks(std::ostream& os) const;
    std::ostream& RawDump(std::ostream& os) const;
    static std::set<uint32_t> CoalesceRegions(const std::vector<uint32_t>& freeRegions,
                                              const std::vector<uint32_t>& usedRegions,
                                              const std::vector<uint32_t>& conflictingRegions);

    // Steps of an audit. Byte offsets and lengths are 64-bit card addresses.
    bool TagMemoryBlock(uint64_t byteOffset, uint64_t byteLength, const std::string& tag);
    bool TagAudioBuffers(CKDR7Card& card, bool ignoreStoppedAudio);
    bool TagVideoFrames(CKDR7Card& card);

    uint32_t GetBlockSize() const { return mBlockSize; }
    uint32_t GetBlockCount() const { return mBlockCount; }
    uint32_t GetFrameSize() const { return mFrameSize; }
    KDR7DeviceID GetDeviceID() const { return mDeviceID; }

    // Frame information of a channel's frame: size set in register 1, the
    // channel's quad/quad-quad/squares/TSI modes and the frame's card address
    // and length (64-bit). Always succeeds on an open card.
    static bool DeviceFrameInfo(CKDR7Card& card, uint32_t frame, KDR7Channel channel, uint32_t& frameSize,
                                bool& multiFormat, bool& quad, bool& quadQuad, bool& squares, bool& tsi,
                                uint64_t& address, uint64_t& length);

   private:
    KDR7DeviceID mDeviceID = KDR7DeviceID(0xFFFFFFFF);
    std::map<uint16_t, std::set<std::string>> mBlocks;
    uint32_t mBlockSize = 8u * 1024 * 1024;
    uint32_t mBlockCount = 0;
    uint32_t mFrameSize = 0;
};

#endif  // KDR7CARDAUDIT_H
