// SMPTE 291 ancillary packets as they lie in the VANC lines of a frame buffer:
// header and checksum words with their parity, the packet check, the search for a
// packet by DID and SDID in 8-bit ('2vuy') and 10-bit ('v210') YCbCr frames, writing a
// packet into a VANC line, the caption line of each video format, the SMPTE numbering
// of VANC lines with a walk over every VANC position, and a compact byte form of a
// frame's packets. Static functions only; every one is reentrant.
//
// A packet is DC + 7 words of 10 bits, one per 16-bit element:
//   0x000 0x3FF 0x3FF DID SDID DC UDW[0..DC-1] CS
// DID, SDID, DC and UDW carry a byte, its even parity in bit 8 and the inverse of bit 8
// in bit 9; CS holds bits 0-8 of the sum of DID..UDW and the inverse of bit 8 in bit 9.
#ifndef ZUKCC_KDR7SMPTEANCDATA_H
#define ZUKCC_KDR7SMPTEANCDATA_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "kdr7types.h"

class KDR7Buffer;
class KDR7FormatDescriptor;
class KDR7SmpteLineNumber;

// The samples of a YCbCr 4:2:2 line that hold a packet.
enum KDR7_SMPTEAncChannelSelect : int32_t {
  kKDR7SMPTEAncChannel_Y = 0,     // luma samples (odd positions)
  kKDR7SMPTEAncChannel_C = 1,     // chroma samples (even positions)
  kKDR7SMPTEAncChannel_Both = 2,  // every sample
  kKDR7SMPTEAncChannel_Unknown = 3,
};

// "Y", "C", "Y+C" (compact) or the enumerator name; "?" for any other value.
std::string KDR7SMPTEAncChannelSelectToString(KDR7_SMPTEAncChannelSelect channel, bool compact = true);

// The six header words; a whole packet in memory is a header, DC user words and a footer.
struct KDR7_SMPTEAncHeader {
  uint16_t ancDataFlag[3];
  uint16_t DID;
  uint16_t SDID;
  uint16_t DC;
};
struct KDR7_SMPTEAncFooter {
  uint16_t checksum;
};
static_assert(sizeof(KDR7_SMPTEAncHeader) == 12, "six 16-bit words");

// True when a parity or checksum test of the n words of one packet fails (each failure logged).
bool AncParityOrChecksumFailed(const uint16_t* words, size_t n);
// The 2N samples of an 8-bit line with its packets' parity restored (N a multiple of 12).
bool UnPackAndShiftAnc8BitLineData(const void* line, uint16_t* output, uint32_t pixels);

class CKDR7SMPTEAncData {
 public:
  // --- words, headers and checksums ---
  static uint16_t AddEvenParity(uint8_t byte);
  static bool MakeAncHeader(KDR7_SMPTEAncHeader* header, uint8_t did, uint8_t sdid, uint8_t dc);
  static bool SetAncHeaderDataCount(KDR7_SMPTEAncHeader* header, uint8_t dc);
  // Writes the footer after the DC user words that follow the header (dc 0: the header's DC).
  static bool CalculateAncChecksum(KDR7_SMPTEAncHeader* header, uint8_t dc = 0);
  static bool SetAncFooterChecksum(KDR7_SMPTEAncFooter* footer, uint16_t sum);

  // --- lines ---
  // 2N words of an 8-bit line: packet words with parity and recomputed checksums, other samples
  // shifted left by two. False for a null line or N below 12 or not a multiple of 4.
  static bool UnpackLine_8BitYUVtoUWordSequence(const void* line, std::vector<uint16_t>& words, uint32_t pixels);
  // Every good packet of one unpacked line; false at the first defective or overlong one.
  static bool GetAncPacketsFromVANCLine(const std::vector<uint16_t>& line, KDR7_SMPTEAncChannelSelect channel,
                                        std::vector<std::vector<uint16_t>>& packets, std::vector<uint16_t>& positions);

  // --- finding a packet in the VANC lines of a frame (tall VANC raster of the video format) ---
  // DID/SDID with bits 8 and 9 clear are compared in their parity form; 0x2FF matches any.
  // The packet (cut to maxWords) is copied to `packet` when given and checked: `error` is set
  // when the check failed (or, without an output, when the packet was cut).
  static bool FindAnc(uint16_t did, uint16_t sdid, const uint32_t* frame, KDR7_SMPTEAncChannelSelect channel,
                      KDR7VideoFormat videoFormat, KDR7FrameBufferFormat pixelFormat, uint16_t* packet,
                      uint32_t& wordCount, uint32_t maxWords, bool& error, uint32_t lineIncrement,
                      uint32_t& startLine, uint32_t& startPixel);
  static bool FindAnc(uint16_t did, uint16_t sdid, const uint32_t* frame, KDR7_SMPTEAncChannelSelect channel,
                      KDR7VideoFormat videoFormat, KDR7FrameBufferFormat pixelFormat, uint16_t* packet,
                      uint32_t& wordCount, uint32_t maxWords, bool& error);
  static bool FindAnc(uint16_t did, uint16_t sdid, const uint32_t* frame, KDR7_SMPTEAncChannelSelect channel,
                      KDR7VideoFormat videoFormat, KDR7FrameBufferFormat pixelFormat, uint16_t* packet,
                      uint32_t& wordCount, uint32_t maxWords);
  // A frame held in a buffer, laid out by the caller's descriptor; rows outside the buffer are
  // never read. The packet is returned whole in the vector.
  static bool FindAnc(uint16_t did, uint16_t sdid, const KDR7Buffer& frame, const KDR7FormatDescriptor& descriptor,
                      KDR7_SMPTEAncChannelSelect channel, std::vector<uint16_t>& packet, bool& error,
                      uint16_t lineIncrement, uint16_t& line, uint16_t& pixel);

  // --- writing ---
  // Writes the words at samples firstSample, firstSample + 2, ... of a raster line (1: luma,
  // 0: chroma). False for a pixel format other than 8- and 10-bit YCbCr, a raster line outside the
  // frame, no words, or a packet that does not fit in the line (the frame is then untouched).
  static bool InsertAnc(const uint16_t* words, uint64_t wordCount, uint32_t rasterLine, uint32_t firstSample,
                        void* frame, KDR7VideoFormat videoFormat, KDR7FrameBufferFormat pixelFormat);
  // The SMPTE line of a format's caption packet (field 2's when field1 is false and the format has
  // one); 0 for formats without one.
  static uint32_t GetCaptionAncLineNumber(KDR7VideoFormat videoFormat, bool field1 = true);

  // --- VANC line numbering and walk ---
  // The raster line that carries an SMPTE line, 0 when it is not a VANC line.
  static uint32_t GetVancLineOffset(const KDR7FormatDescriptor& descriptor, const KDR7SmpteLineNumber& numbering,
                                    uint32_t smpteLine);
  // Every VANC line of the frame, each first in channel Y and then C; field 1 before field 2.
  static bool FirstVancLineAndChannel(const KDR7FormatDescriptor& descriptor, const KDR7SmpteLineNumber& numbering,
                                      KDR7_SMPTEAncChannelSelect& channel, uint32_t& smpteLine, uint32_t& rasterLine);
  static bool NextVancLineAndChannel(const KDR7FormatDescriptor& descriptor, const KDR7SmpteLineNumber& numbering,
                                     KDR7_SMPTEAncChannelSelect& channel, uint32_t& smpteLine, uint32_t& rasterLine);
  static bool InsertAncAtSmpteLine(const uint16_t* words, uint32_t wordCount, uint32_t smpteLine, uint32_t firstSample,
                                   uint32_t* frame, KDR7VideoFormat videoFormat, KDR7FrameBufferFormat pixelFormat);

  // --- compressed packets: DC + 7 bytes each, with the SMPTE line and channel they came from ---
  static bool CompressAncPacket(const uint16_t* words, uint8_t* output, uint32_t capacity, uint32_t& written,
                                KDR7_SMPTEAncChannelSelect channel, uint16_t smpteLine);
  // `words` must hold DC + 7 words (at most 262), `bytes` DC + 7 bytes.
  static void DecompressAncPacket(const uint8_t* bytes, uint16_t* words, uint32_t& wordCount, bool& locationValid,
                                  KDR7_SMPTEAncChannelSelect& channel, uint32_t& smpteLine);
  // The first packet of the run with that DID and SDID that lies wholly inside the run.
  static bool FindCompressedAnc(uint8_t did, uint8_t sdid, const uint8_t* run, uint32_t length,
                                const uint8_t*& packetStart, uint32_t& packetSize);
  // Writes the run's packets into the VANC lines; true when at least one was written.
  static bool EmbedCompressedAnc(const void* run, void* frame, uint32_t length, KDR7VideoFormat videoFormat,
                                 KDR7FrameBufferFormat pixelFormat);
  // Appends every packet of the VANC lines at output + written; true when written is not 0.
  static bool ExtractCompressedAnc(const void* frame, void* output, uint32_t capacity, uint32_t& written,
                                   KDR7VideoFormat videoFormat, KDR7FrameBufferFormat pixelFormat);

  // Largest packet: 255 user words and the seven words around them.
  static constexpr uint32_t kMaxPacketWords = 262;
};

#endif  // ZUKCC_KDR7SMPTEANCDATA_H
