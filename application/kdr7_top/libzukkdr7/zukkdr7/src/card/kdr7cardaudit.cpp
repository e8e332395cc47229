// Frame-memory audit and the free-frame search for new VireRoroveruz rings.
#include "kdr7cardaudit.h"

#include <cinttypes>
#include <cstdio>
#include <iostream>
#include <sstream>

#include "kdr7card.h"
#include "kdr7devicefeatures.h"
#include "kdr7sdkutils.h"
#include "system/zukstring.h"

namespace {

std::string Three(uint32_t v)
{
    char b[16];
    std::snprintf(b, sizeof(b), "%03u", v);
    return b;
}

bool IsInputCrosspoint(uint32_t x)
{
    return x == 2 || x == 3 || x == 8 || x == 9 || (x >= 14 && x <= 17);
}

bool IsQuadFormat(uint32_t f)
{
    return (f >= 80 && f <= 109) || (f >= 200 && f <= 307);
}

bool IsQuadQuadFormat(uint32_t f)
{
    return (f >= 350 && f <= 360) || (f >= 400 && f <= 414);
}

}  // namespace

bool SDRAMAuditor::DeviceFrameInfo(CKDR7Card& card, uint32_t frame, KDR7Channel channel, uint32_t& frameSize,
                                   bool& multiFormat, bool& quad, bool& quadQuad, bool& squares, bool& tsi,
                                   uint64_t& address, uint64_t& length)
{
    multiFormat = quad = quadQuad = squares = tsi = false;
    frameSize = 0;
    address = length = 0;
    if (frame > 0xFFFF)
        return false;
    return card.GetDeviceFrameInfo(static_cast<uint16_t>(frame), channel, frameSize, multiFormat, quad, quadQuad,
                                   squares, tsi, address, length);
}

bool SDRAMAuditor::AssessDevice(CKDR7Card& card, bool ignoreStoppedAudio)
{
    mBlocks.clear();
    mBlockCount = 0;
    mFrameSize = 0;
    mDeviceID = KDR7DeviceID(0xFFFFFFFF);
    if (!card.IsOpen())
        return false;
    mDeviceID = card.GetDeviceID();
    const uint64_t memory = KDR7DeviceGetActiveMemorySize(mDeviceID);
    uint64_t count = memory / mBlockSize;
    if (memory % mBlockSize) {
        ++count;
        std::cerr << (memory % mBlockSize) << " leftover/spare bytes -- last frame is partial frame" << std::endl;
    }
    if (count > 0xFFFF)
        count = 0xFFFF;
    mBlockCount = static_cast<uint32_t>(count);
    for (uint32_t b = 0; b < mBlockCount; ++b)
        mBlocks[static_cast<uint16_t>(b)];
    const bool a = TagAudioBuffers(card, ignoreStoppedAudio);
    const bool v = TagVideoFrames(card);
    return a && v;
}

bool SDRAMAuditor::TagMemoryBlock(uint64_t byteOffset, uint64_t byteLength, const std::string& tag)
{
    if (byteOffset % mBlockSize || byteLength % mBlockSize || tag.empty())
        return false;
    const uint64_t first = byteOffset / mBlockSize, n = byteLength / mBlockSize;
    for (uint64_t i = 0; i < n; ++i) {
        const uint64_t block = first + i;
        if (block > 0xFFFF)
            break;  // beyond what a region can name
        auto& tags = mBlocks[static_cast<uint16_t>(block)];
        tags.insert(tag);
        if (block >= mBlockCount)
            tags.insert("Invalid");
    }
    return true;
}

bool SDRAMAuditor::TagAudioBuffers(CKDR7Card& card, bool ignoreStoppedAudio)
{
    const uint32_t systems = card.GetNumSupported(2047);
    for (uint32_t a = 0; a < systems && a < 8; ++a) {
        const auto as = static_cast<KDR7AudioSystem>(a);
        uint64_t offset = 0;
        if (!card.GetAudioMemoryOffset(0, offset, as, false))
            continue;
        bool playing = false, capturing = false;
        card.IsAudioOutputRunning(as, playing);
        card.IsAudioInputRunning(as, capturing);
        std::string tag;
        if (!ignoreStoppedAudio || playing || capturing) {
            tag = "Aud" + std::to_string(a + 1);
            if (playing)
                tag += " Read";
            if (capturing)
                tag += " Write";
        }
        TagMemoryBlock(offset, mBlockSize, tag);
    }
    return true;
}

bool SDRAMAuditor::TagVideoFrames(CKDR7Card& card)
{
    uint32_t channels = KDR7DeviceGetNumVideoChannels(card.GetDeviceID());
    if (card.HasMultiRasterWidget())
        ++channels;
    std::set<uint32_t> skip;
    for (uint32_t c = 0; c < channels && c < 9; ++c) {
        if (skip.count(c))
            continue;
        const auto ch = static_cast<KDR7Channel>(c);
        bool multiFormat = false, quad = false, quadQuad = false, squares = false, tsi = false;
        uint32_t frameSize = 0;
        bool described = false;
        VIREROROVERUZ_STATUS st;
        if (c < 8 && card.VireRoroveruzGetStatus(ch, st) && st.mState != KDR7_VIREROROVERUZSTATE_DISABLED) {
            uint64_t startAddr = 0, startLen = 0, endAddr = 0, endLen = 0;
            DeviceFrameInfo(card, uint32_t(st.mStartFrame), ch, frameSize, multiFormat, quad, quadQuad, squares, tsi,
                            startAddr, startLen);
            bool m2, q2, qq2, s2, t2;
            uint32_t fs2;
            DeviceFrameInfo(card, uint32_t(st.mEndFrame), ch, fs2, m2, q2, qq2, s2, t2, endAddr, endLen);
            mFrameSize = frameSize;
            described = true;
            const std::string tag =
                "AC" + std::to_string(c + 1) + (IsInputCrosspoint(uint32_t(st.mCrosspoint)) ? " Write" : " Read");
            // a ring whose end lies before its start tags nothing rather than a wrapped length
            if (endAddr + endLen > startAddr)
                TagMemoryBlock(startAddr, endAddr + endLen - startAddr, tag);
        } else {
            bool enabled = false;
            if (card.IsChannelEnabled(ch, enabled) && enabled) {
                KDR7Mode mode = KDR7_MODE_INVALID;
                card.GetMode(ch, mode);
                uint32_t frame = 0;
                if (mode == KDR7_MODE_CAPTURE)
                    card.GetInputFrame(ch, frame);
                else
                    card.GetOutputFrame(ch, frame);
                uint64_t addr = 0, len = 0;
                DeviceFrameInfo(card, frame, ch, frameSize, multiFormat, quad, quadQuad, squares, tsi, addr, len);
                mFrameSize = frameSize;
                described = true;
                const std::string tag = std::string(card.IsMultiRasterWidgetChannel(ch) ? "MR" : "Ch") +
                                        std::to_string(c + 1) + (mode == KDR7_MODE_CAPTURE ? " Write" : " Read");
                TagMemoryBlock(addr, len, tag);
            }
        }
        if (!described)
            continue;
        if (squares) {
            if (c == 0)
                skip.insert({1, 2, 3});
            else if (c == 4)
                skip.insert({5, 6, 7});
        } else if (quad && !quadQuad && tsi) {
            if (c == 0 || c == 2 || c == 4 || c == 6)
                skip.insert(c + 1);
        }
    }
    if (mFrameSize == 0) {
        KDR7Framesize code = KDR7_FRAMESIZE_8MB;
        card.GetFrameBufferSize(KDR7_CHANNEL1, code);
        mFrameSize = KDR7FramesizeToByteCount(code);
    }
    return true;
}

bool SDRAMAuditor::GetRegions(std::vector<uint32_t>& freeRegions, std::vector<uint32_t>& usedRegions,
                              std::vector<uint32_t>& conflictingRegions) const
{
    freeRegions.clear();
    usedRegions.clear();
    conflictingRegions.clear();
    auto it = mBlocks.begin();
    while (it != mBlocks.end()) {
        const uint32_t first = it->first;
        const std::set<std::string>& tags = it->second;
        uint32_t count = 1;
        auto next = std::next(it);
        while (next != mBlocks.end() && next->first == first + count && next->second == tags) {
            ++count;
            ++next;
        }
        const uint32_t region = (first << 16) | (count & 0xFFFF);
        (tags.empty() ? freeRegions : tags.size() == 1 ? usedRegions : conflictingRegions).push_back(region);
        it = next;
    }
    return true;
}

std::set<uint32_t> SDRAMAuditor::CoalesceRegions(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b,
                                                 const std::vector<uint32_t>& c)
{
    std::set<uint32_t> all(a.begin(), a.end());
    all.insert(b.begin(), b.end());
    all.insert(c.begin(), c.end());
    return all;
}

bool SDRAMAuditor::TranslateRegions(std::vector<uint32_t>& out, const std::vector<uint32_t>& in, bool isQuad,
                                    bool isQuadQuad) const
{
    out.clear();
    if (isQuad && isQuadQuad)
        return false;
    if (in.empty())
        return true;
    // Blocks per target frame, counted after the quad multiplier so that
    // 2-MB and 4-MB quad frames (8 and 16 MB in all) are measured whole:
    // counted before it they give 0 blocks, and a quad ring on such frames
    // would find no free memory on an empty card.
    const uint64_t multiplier = isQuad ? 4 : isQuadQuad ? 16 : 1;
    const uint32_t perFrame = static_cast<uint16_t>(uint64_t(mFrameSize) * multiplier / mBlockSize);
    if (perFrame == 0)
        return false;
    if (perFrame == 1) {
        out = in;
        return true;
    }
    for (uint32_t r : in) {
        const uint32_t first = r >> 16, count = r & 0xFFFF, end = first + count;
        const uint32_t firstFrame = (first + perFrame - 1) / perFrame;
        const uint32_t startBlock = firstFrame * perFrame;
        const uint32_t frames = end > startBlock ? (end - startBlock) / perFrame : 0;
        out.push_back((firstFrame << 16) | (frames & 0xFFFF));
    }
    return true;
}

bool SDRAMAuditor::GetTagsForFrameIndex(uint16_t block, std::set<std::string>& tags) const
{
    tags.clear();
    auto it = mBlocks.find(block);
    if (it == mBlocks.end())
        return false;
    tags = it->second;
    return true;
}

size_t SDRAMAuditor::GetTagCount(uint16_t block) const
{
    auto it = mBlocks.find(block);
    return it == mBlocks.end() ? 0 : it->second.size();
}

std::ostream& SDRAMAuditor::DumpBlocks(std::ostream& os) const
{
    std::vector<uint32_t> f, u, c;
    GetRegions(f, u, c);
    for (uint32_t r : CoalesceRegions(f, u, c)) {
        const uint32_t first = r >> 16, count = r & 0xFFFF;
        if (count == 1)
            os << "Frm  " << Three(first) << "     : ";
        else
            os << "Frms " << Three(first) << "-" << Three(first + count - 1) << " : ";
        std::set<std::string> tags;
        GetTagsForFrameIndex(static_cast<uint16_t>(first), tags);
        os << (tags.empty() ? std::string("{free}") : zuk::join(tags, ", ")) << "\n";
    }
    return os;
}

std::ostream& SDRAMAuditor::RawDump(std::ostream& os) const
{
    for (const auto& b : mBlocks)
        os << Three(b.first) << ": " << zuk::join(b.second, ", ") << "\n";
    return os;
}

// ---------------------------------------------------------------- free-frame search

bool CKDR7Card::FindUnallocatedFrames(uint16_t frameCount, int& startFrame, int& endFrame, KDR7Channel channel)
{
    const char* op = "FindUnallocatedFrames";
    startFrame = endFrame = -1;
    if (!IsOpen()) {
        VrLog(3, op, "Not open");
        return false;
    }
    if (frameCount == 0) {
        VrLog(3, op, "Must request at least one frame");
        return false;
    }
    KDR7ChannelSet collected;
    bool quad = false, quadQuad = false;
    if (channel != KDR7_CHANNEL_INVALID) {
        for (uint32_t c = uint32_t(channel); c <= uint32_t(channel) + 1 && c < 8; ++c) {
            bool enabled = false;
            if (!IsChannelEnabled(KDR7Channel(c), enabled) || !enabled)
                break;
            collected.insert(KDR7Channel(c));
            if (collected.size() == 1) {
                KDR7VideoFormat format = KDR7_FORMAT_UNKNOWN;
                GetVideoFormat(format, KDR7Channel(c));
                quad = IsQuadFormat(uint32_t(format));
                quadQuad = IsQuadQuadFormat(uint32_t(format));
                if (!quad && !quadQuad)
                    break;
            }
        }
        if (!collected.empty())
            DisableChannels(collected);
    }
    SDRAMAuditor audit;
    audit.AssessDevice(*this, false);
    std::vector<uint32_t> freeR, used, conflicting;
    audit.GetRegions(freeR, used, conflicting);
    if (!collected.empty())
        EnableChannels(collected, false);
    if (freeR.empty()) {
        VrLog(3, op, "No free regions");
        return false;
    }
    std::vector<uint32_t> frames;
    if (!audit.TranslateRegions(frames, freeR, quad, quadQuad)) {
        VrLog(3, op, "TranslateRegions failed");
        return false;
    }
    if (frames.empty()) {
        VrLog(3, op, "No free regions after translation");
        return false;
    }
    const std::string q = quad ? " quad" : quadQuad ? " quad-quad" : "";
    for (uint32_t r : frames) {
        if ((r & 0xFFFF) >= frameCount) {
            startFrame = int(r >> 16);
            endFrame = startFrame + frameCount - 1;
            VrLog(6, op, "Found requested " + std::to_string(frameCount) + " contiguous" + q + " frames (" +
                             std::to_string(startFrame) + "-" + std::to_string(endFrame) + ")");
            return true;
        }
    }
    std::ostringstream t;
    t << frames.size() << " free region(s):\n";
    if (!frames.empty())
        t << "    Tgt Frms   8MB Frms\n";
    for (size_t i = 0; i < frames.size(); ++i) {
        const uint32_t tf = frames[i] >> 16, tn = frames[i] & 0xFFFF;
        if (tn > 1)
            t << "Frms " << Three(tf) << "-" << Three(tf + tn - 1) << "   ";
        else
            t << "Frm  " << Three(tf) << "       ";
        const uint32_t bf = freeR[i] >> 16, bn = freeR[i] & 0xFFFF;
        if (bn > 1)
            t << Three(bf) << "-" << Three(bf + bn - 1);
        else
            t << Three(bf);
        t << "\n";
    }
    VrLog(3, op, "Cannot find " + std::to_string(frameCount) + " contiguous" + q + " frames in these " + t.str());
    return false;
}
