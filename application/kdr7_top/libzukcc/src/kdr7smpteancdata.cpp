// SMPTE 291 packets in VANC lines: headers, checks, search, insertion, the caption line
// table, the VANC walk and the compressed packet form.
#include "kdr7smpteancdata.h"

#include <algorithm>
#include <cstring>
#include <iomanip>
#include <memory>
#include <new>
#include <sstream>

#include "ancillarydata.h"
#include "kdr7enumstrings.h"
#include "kdr7formatdescriptor.h"
#include "kdr7lineconvert.h"
#include "kdr7publicinterface.h"
#include "kdr7utils.h"
#include "system/zukdebug.h"

namespace {
const char* const kSrcFile = "libzukcc/src/kdr7smpteancdata";
const std::string sAncChanSelStrs[4] = {"Y", "C", "Y+C", ""};

void AncLog(int severity, int line, const char* operation, const std::string& text) {
  ZUKDebug::Report(ZUK_DebugUnit_SMPTEAnc, severity, kSrcFile, line, std::string(operation) + ":\t" + text);
}
bool AncLogActive() { return ZUKDebug::IsActive(ZUK_DebugUnit_SMPTEAnc); }
// As AncLog, with the text made only when the log takes it: the packet checks report every
// bad word, which costs more than the check itself when nobody reads the log. (A group that
// is off still counts the message as ignored.)
template <typename MakeText>
void AncLogLazily(int severity, int line, const char* operation, MakeText makeText) {
  if (AncLogActive())
    AncLog(severity, line, operation, makeText());
  else
    ZUKDebug::Report(ZUK_DebugUnit_SMPTEAnc, severity, kSrcFile, line, std::string());
}

std::string Hex(unsigned value, int digits) {
  std::ostringstream oss;
  oss << std::hex << std::uppercase << std::setw(digits) << std::setfill('0') << value;
  return oss.str();
}

const std::string& ChannelText(KDR7_SMPTEAncChannelSelect channel) {
  return sAncChanSelStrs[uint32_t(channel) < 3 ? uint32_t(channel) : 3];
}

bool IsYCbCr(KDR7FrameBufferFormat format) { return format == KDR7_FBF_10BIT_YCBCR || format == KDR7_FBF_8BIT_YCBCR; }

// DID or SDID as compared: the parity form unless bits 8 or 9 are set already.
uint16_t CompareForm(uint16_t id) { return (id & 0x300) ? id : CKDR7SMPTEAncData::AddEvenParity(uint8_t(id)); }

// Whether any 10-bit sample of the first `count` 32-bit words of a v210 row is 0x3FF (a sample
// plus one reaches bit 10 only from 0x3FF).
bool HasAllOnesSample(const void* row, uint32_t count) {
  const uint8_t* bytes = static_cast<const uint8_t*>(row);
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t w;
    std::memcpy(&w, bytes + size_t(i) * 4, 4);
    if ((((w & 0x3FF) + 1) | (((w >> 10) & 0x3FF) + 1) | (((w >> 20) & 0x3FF) + 1)) & 0x400) return true;
  }
  return false;
}

// The 2N samples of one raster row into `samples` (at least 4N elements). False when the row
// cannot be unpacked (8-bit rows need a multiple of 12 pixels) or holds no packet: a 10-bit row
// without any 0x3FF sample, or an 8-bit row none of whose streams begins with the ancillary
// data flag (the expansion finds packets only from a stream's first sample on, so such a row
// widens to samples without any flag). Every search skips such rows anyway.
bool UnpackRow(const void* row, KDR7FrameBufferFormat format, uint32_t pixels, uint16_t* samples) {
  if (!row) return false;
  if (format == KDR7_FBF_10BIT_YCBCR) {
    if (pixels % 6 == 0 && !HasAllOnesSample(row, pixels / 6 * 4)) return false;
    UnpackLine_10BitYUVto16BitYUV(static_cast<const uint32_t*>(row), samples, pixels);
    return true;
  }
  if (pixels >= 12 && pixels % 12 == 0 && !ZUKAncillaryData::VANCLine8BitBeginsWithPacket(row, pixels)) return false;
  return UnPackAndShiftAnc8BitLineData(row, samples, pixels);
}

// What a line search needs to know about the raster, whichever form asked.
struct SearchRaster {
  const void* frame = nullptr;
  const KDR7FormatDescriptor* descriptor = nullptr;
  uint32_t frameBytes = 0;  // 0: the caller vouches for the whole raster
  KDR7FrameBufferFormat format = KDR7_FBF_10BIT_YCBCR;

  const void* Row(uint32_t row) const {
    const void* address = descriptor->GetRowAddress(frame, row, 0);
    if (!address || !frameBytes) return address;
    const uint64_t offset = uint64_t(static_cast<const uint8_t*>(address) - static_cast<const uint8_t*>(frame));
    return offset + descriptor->GetBytesPerRow(0) <= frameBytes ? address : nullptr;
  }
};

struct SearchHit {
  uint32_t position = 0;  // sample position of the first word
  uint32_t words = 0;     // words taken (cut to the limit)
  uint32_t dc = 0;
  bool cut = false;
};

// Scans one unpacked line for the first packet with the identifiers, from sample `first`.
bool ScanLine(const uint16_t* s, uint32_t samples, uint32_t first, uint32_t stride, uint16_t did, uint16_t sdid,
              uint32_t limit, SearchHit& hit) {
  if (samples <= 12) return false;
  for (uint64_t q = first; q < samples - 12; q += stride) {
    if (s[q] != 0x000 || s[q + stride] != 0x3FF || s[q + 2 * stride] != 0x3FF) continue;
    if (did != 0x2FF && s[q + 3 * stride] != did) continue;
    if (sdid != 0x2FF && s[q + 4 * stride] != sdid) continue;
    const uint32_t dc = s[q + 5 * stride] & 0xFF;
    uint32_t g = dc + 7;
    bool cut = false;
    if (limit && g > limit) {
      g = limit;
      cut = true;
    }
    if (g == 0 || q + uint64_t(stride) * (g - 1) + 1 >= samples) continue;
    hit.position = uint32_t(q);
    hit.words = g;
    hit.dc = dc;
    hit.cut = cut;
    return true;
  }
  return false;
}
}  // namespace

std::string KDR7SMPTEAncChannelSelectToString(KDR7_SMPTEAncChannelSelect channel, bool compact) {
  switch (channel) {
    case kKDR7SMPTEAncChannel_Y:
      return compact ? "Y" : "kKDR7SMPTEAncChannel_Y";
    case kKDR7SMPTEAncChannel_C:
      return compact ? "C" : "kKDR7SMPTEAncChannel_C";
    case kKDR7SMPTEAncChannel_Both:
      return compact ? "Y+C" : "kKDR7SMPTEAncChannel_Both";
    default:
      return "?";
  }
}

uint16_t CKDR7SMPTEAncData::AddEvenParity(uint8_t byte) { return ZUKAncillaryData::AddEvenParity(byte); }

bool CKDR7SMPTEAncData::MakeAncHeader(KDR7_SMPTEAncHeader* header, uint8_t did, uint8_t sdid, uint8_t dc) {
  if (!header) return false;
  header->ancDataFlag[0] = 0x000;
  header->ancDataFlag[1] = 0x3FF;
  header->ancDataFlag[2] = 0x3FF;
  header->DID = AddEvenParity(did);
  header->SDID = AddEvenParity(sdid);
  header->DC = AddEvenParity(dc);
  return true;
}

bool CKDR7SMPTEAncData::SetAncHeaderDataCount(KDR7_SMPTEAncHeader* header, uint8_t dc) {
  if (!header) return false;
  header->DC = AddEvenParity(dc);
  return true;
}

bool CKDR7SMPTEAncData::CalculateAncChecksum(KDR7_SMPTEAncHeader* header, uint8_t dc) {
  if (!header) return false;
  const uint32_t count = dc ? dc : (header->DC & 0xFF);
  uint16_t* words = reinterpret_cast<uint16_t*>(header);
  uint32_t sum = 0;
  for (uint32_t i = 3; i <= 5 + count; ++i) sum += words[i];
  return SetAncFooterChecksum(reinterpret_cast<KDR7_SMPTEAncFooter*>(words + 6 + count), uint16_t(sum));
}

bool CKDR7SMPTEAncData::SetAncFooterChecksum(KDR7_SMPTEAncFooter* footer, uint16_t sum) {
  if (!footer) return false;
  footer->checksum = uint16_t((sum & 0x1FF) | (~(sum << 1) & 0x200));
  return true;
}

namespace {
// The three tests of one packet's n words, read through `word(i)`; each failure is logged
// under `operation`, a parity error's word number followed by `afterNumber`. `mathFailed`
// tells a wrong sum apart from a wrong parity or checksum word.
template <typename Word>
bool PacketCheckFailed(Word word, size_t n, const char* operation, const char* afterNumber, bool& mathFailed) {
  bool failed = false;
  mathFailed = false;
  for (size_t i = 3; n > 4 && i + 2 <= n; ++i) {
    const uint16_t expected = CKDR7SMPTEAncData::AddEvenParity(uint8_t(word(i) & 0xFF));
    if (word(i) != expected) {
      AncLogLazily(3, __LINE__, operation, [&] {
        return "Parity error at word " + std::to_string(i) + afterNumber + "got 0x" + Hex(word(i), 2) +
               ", expected 0x" + Hex(expected, 2);
      });
      failed = true;
    }
  }
  const uint16_t checksum = word(n - 1);
  if (((checksum >> 8) & 1) == ((checksum >> 9) & 1)) {
    AncLogLazily(3, __LINE__, operation, [&] {
      return "Checksum word error:  got 0x" + Hex(checksum, 2) + ", expected 0x" + Hex(checksum ^ 0x200, 2);
    });
    failed = true;
  }
  uint32_t sum = 0;
  for (size_t i = 3; i + 2 <= n; ++i) sum += word(i) & 0x1FF;
  if ((sum & 0x1FF) != (checksum & 0x1FF)) {
    AncLogLazily(3, __LINE__, operation, [&] {
      return "Checksum math error:  got 0x" + Hex(checksum & 0x1FF, 2) + ", expected 0x" + Hex(sum & 0x1FF, 2);
    });
    failed = mathFailed = true;
  }
  return failed;
}
}  // namespace

bool AncParityOrChecksumFailed(const uint16_t* words, size_t n) {
  if (!words) return false;
  if (n == 0) return true;  // sounder: no checksum word to read (word -1), so no good packet
  bool mathFailed = false;
  return PacketCheckFailed([words](size_t i) { return words[i]; }, n, "AncParityOrChecksumFailed", ":\t",
                           mathFailed);
}

bool CKDR7SMPTEAncData::UnpackLine_8BitYUVtoUWordSequence(const void* line, std::vector<uint16_t>& words,
                                                         uint32_t pixels) {
  // Refused here, quietly: the shared unpacker would log the anc library's own error lines.
  if (!line || pixels < 12 || pixels % 4) {
    words.assign(size_t(pixels) * 2, 0);
    return false;
  }
  return ZUKAncillaryData::Unpack8BitYCbCrToU16sVANCLine(line, words, pixels);
}

bool UnPackAndShiftAnc8BitLineData(const void* line, uint16_t* output, uint32_t pixels) {
  // A width that is no multiple of 4 fails the unpacking too: refused here without its log lines.
  if (!line || !output || pixels < 12 || pixels % 6 || pixels % 4) return false;
  // Straight into the caller's row buffer: no per-row vector, fill or copy.
  return ZUKAncillaryData::Unpack8BitYCbCrToU16sVANCLine(line, output, pixels);
}

bool CKDR7SMPTEAncData::GetAncPacketsFromVANCLine(const std::vector<uint16_t>& line,
                                                  KDR7_SMPTEAncChannelSelect channel,
                                                  std::vector<std::vector<uint16_t>>& packets,
                                                  std::vector<uint16_t>& positions) {
  packets.clear();
  positions.clear();
  const uint64_t T = line.size();
  if (T <= 11) return false;
  const uint64_t s = channel == kKDR7SMPTEAncChannel_Both ? 1 : 2;
  for (uint64_t t = channel == kKDR7SMPTEAncChannel_Y ? 1 : 0; t + 12 < T; t += s) {
    if (line[t] != 0x000 || line[t + s] != 0x3FF || line[t + 2 * s] != 0x3FF) continue;
    const uint64_t u = uint64_t(line[t + 5 * s] & 0xFF) + 7;
    const uint64_t e = s * (u - 1) + 1;
    if (u > T) {
      AncLog(3, __LINE__, "GetAncPacketsFromVANCLine",
             "packet totalCount " + std::to_string(u) + " exceeds max " + std::to_string(T));
      return false;
    }
    if (t + e >= T) {
      if (AncLogActive())
        AncLog(7, __LINE__, "GetAncPacketsFromVANCLine",
               "past end of line: " + std::to_string(t) + " + " + std::to_string(e) + " >= " + std::to_string(T));
      return false;
    }
    bool mathFailed = false;
    if (PacketCheckFailed([&](size_t i) { return line[t + s * i]; }, size_t(u), "CheckAncParityAndChecksum", ":  ",
                          mathFailed))
      return false;
    std::vector<uint16_t> packet(u);
    for (uint64_t i = 0; i < u; ++i) packet[i] = line[t + s * i];
    packets.push_back(std::move(packet));
    positions.push_back(uint16_t(t));
    if (AncLogActive())
      AncLog(6, __LINE__, "GetAncPacketsFromVANCLine",
             "Found ANC packet in " + KDR7SMPTEAncChannelSelectToString(channel, true) + ": DID=0x" +
                 Hex(line[t + 3 * s], 4) + " SDID=0x" + Hex(line[t + 4 * s], 4) + " word=" + std::to_string(t) +
                 " DC=" + std::to_string(line[t + 5 * s]) + " pix=" + std::to_string(t / s));
  }
  return true;
}

// ------------------------------------------------------------------ searches

namespace {
void LogNotFound(uint16_t did, uint16_t sdid, KDR7_SMPTEAncChannelSelect channel, uint32_t increment, uint32_t line,
                 uint32_t V) {
  if (AncLogActive())
    AncLog(7, __LINE__, "FindAnc",
           "Packet with DID=0x" + Hex(did, 4) + " SID=0x" + Hex(sdid, 4) + " not found in " + ChannelText(channel) +
               " in every " + std::to_string(increment) + " lines " + std::to_string(line) + "-" +
               std::to_string(int64_t(V) - 1));
}

// Shared by every FindAnc form: scans the VANC rows from `line` on; on a hit, copies the packet
// (array with a limit, or vector without one) and fills the outputs.
bool SearchVanc(uint16_t did, uint16_t sdid, const SearchRaster& raster, KDR7_SMPTEAncChannelSelect channel,
                uint32_t increment, uint32_t& line, uint32_t& pixel, uint16_t* array, uint32_t limit,
                std::vector<uint16_t>* vector, uint32_t& wordCount, bool& error, bool bufferForm) {
  const KDR7FormatDescriptor& fd = *raster.descriptor;
  const uint32_t N = fd.GetRasterWidth();
  const uint32_t V = fd.GetFirstActiveLine();
  const uint16_t didC = CompareForm(did), sdidC = CompareForm(sdid);
  const uint32_t stride = channel == kKDR7SMPTEAncChannel_Both ? 1 : 2;
  // Nothing throws: without a scratch row no line can be searched (one row per walk, reused).
  const std::unique_ptr<uint16_t[]> samples(new (std::nothrow) uint16_t[size_t(N) * 4 + 8]);
  uint32_t startPixel = pixel;
  for (uint32_t row = line; row < V; row += increment, startPixel = 0) {
    if (vector) vector->clear();
    const void* address = samples ? raster.Row(row) : nullptr;
    if (!address) {
      if (bufferForm) AncLog(6, __LINE__, "FindAnc", "NULL line buffer");
      continue;
    }
    if (!UnpackRow(address, raster.format, N, samples.get())) continue;
    uint32_t first = 2 * startPixel;
    if (channel == kKDR7SMPTEAncChannel_Y)
      first = 2 * startPixel + 1;
    else if (channel == kKDR7SMPTEAncChannel_Both)
      first = startPixel;
    SearchHit hit;
    if (!ScanLine(samples.get(), 2 * N, first, stride, didC, sdidC, limit, hit)) continue;
    const uint16_t* s = samples.get() + hit.position;
    if (vector) {
      vector->resize(hit.words);
      for (uint32_t i = 0; i < hit.words; ++i) (*vector)[i] = s[size_t(i) * stride];
      error = AncParityOrChecksumFailed(vector->data(), vector->size());
    } else if (array) {
      for (uint32_t i = 0; i < hit.words; ++i) array[i] = s[size_t(i) * stride];
      error = AncParityOrChecksumFailed(array, hit.words);
    } else {
      error = hit.cut;
    }
    wordCount = hit.words;
    pixel = hit.position / stride;
    line = row;
    if (AncLogActive()) {
      const uint16_t shownDid = bufferForm ? s[3 * stride] : didC;
      const uint16_t shownSdid = bufferForm ? s[4 * stride] : sdidC;
      AncLog(6, __LINE__, "FindAnc",
             std::to_string(hit.dc) + "-byte packet with DID=0x" + Hex(shownDid, 4) + " SID=0x" + Hex(shownSdid, 4) +
                 " found at wordNum=" + std::to_string(hit.position) + " pixel=" + std::to_string(pixel));
      AncLog(5, __LINE__, "FindAnc",
             std::to_string(hit.words) + "-word packet with DID=0x" + Hex(did, 4) + " SID=0x" + Hex(sdid, 4) +
                 (bufferForm ? " found in " + ChannelText(channel) + " at" : " found at") +
                 " lineNum=" + std::to_string(row) + " pixel=" + std::to_string(pixel));
    }
    return true;
  }
  LogNotFound(did, sdid, channel, increment, line, V);
  return false;
}
}  // namespace

bool CKDR7SMPTEAncData::FindAnc(uint16_t did, uint16_t sdid, const uint32_t* frame,
                                KDR7_SMPTEAncChannelSelect channel, KDR7VideoFormat videoFormat,
                                KDR7FrameBufferFormat pixelFormat, uint16_t* packet, uint32_t& wordCount,
                                uint32_t maxWords, bool& error, uint32_t lineIncrement, uint32_t& startLine,
                                uint32_t& startPixel) {
  error = false;
  if (!frame) {
    AncLog(3, __LINE__, "FindAnc", "NULL frame buffer pointer");
    return false;
  }
  if (!lineIncrement) {
    AncLog(3, __LINE__, "FindAnc", "Zero line increment");
    return false;
  }
  if (!IsYCbCr(pixelFormat)) {
    AncLog(3, __LINE__, "FindAnc", "Unimplemented FB format '" + KDR7FrameBufferFormatToString(pixelFormat, false) + "'");
    return false;
  }
  const KDR7FormatDescriptor fd(GetKDR7StandardFromVideoFormat(videoFormat), pixelFormat, KDR7_VANCMODE_TALL);
  if (!fd.IsValid()) {
    // A format without a raster has no VANC line to search: not found.
    LogNotFound(did, sdid, channel, lineIncrement, startLine, fd.GetFirstActiveLine());
    return false;
  }
  SearchRaster raster;
  raster.frame = frame;
  raster.descriptor = &fd;
  raster.format = pixelFormat;
  if (packet && !maxWords) return false;  // no room for a single word
  uint32_t line = startLine, pixel = startPixel;
  // Without an output the limit only decides whether the packet counts as cut.
  if (!SearchVanc(did, sdid, raster, channel, lineIncrement, line, pixel, packet, maxWords ? maxWords : 0xFFFFFFFF,
                  nullptr, wordCount, error, false))
    return false;
  startLine = line;
  startPixel = pixel;
  return true;
}

bool CKDR7SMPTEAncData::FindAnc(uint16_t did, uint16_t sdid, const uint32_t* frame,
                                KDR7_SMPTEAncChannelSelect channel, KDR7VideoFormat videoFormat,
                                KDR7FrameBufferFormat pixelFormat, uint16_t* packet, uint32_t& wordCount,
                                uint32_t maxWords, bool& error) {
  uint32_t line = 0, pixel = 0;
  return FindAnc(did, sdid, frame, channel, videoFormat, pixelFormat, packet, wordCount, maxWords, error, 1, line,
                 pixel);
}

bool CKDR7SMPTEAncData::FindAnc(uint16_t did, uint16_t sdid, const uint32_t* frame,
                                KDR7_SMPTEAncChannelSelect channel, KDR7VideoFormat videoFormat,
                                KDR7FrameBufferFormat pixelFormat, uint16_t* packet, uint32_t& wordCount,
                                uint32_t maxWords) {
  bool error = false;
  return FindAnc(did, sdid, frame, channel, videoFormat, pixelFormat, packet, wordCount, maxWords, error);
}

bool CKDR7SMPTEAncData::FindAnc(uint16_t did, uint16_t sdid, const KDR7Buffer& frame,
                                const KDR7FormatDescriptor& descriptor, KDR7_SMPTEAncChannelSelect channel,
                                std::vector<uint16_t>& packet, bool& error, uint16_t lineIncrement, uint16_t& line,
                                uint16_t& pixel) {
  error = false;
  if (frame.IsNULL()) {
    AncLog(3, __LINE__, "FindAnc", "NULL frame buffer pointer");
    return false;
  }
  if (!descriptor.GetRasterHeight() || !descriptor.GetRasterWidth() || !descriptor.GetNumPlanes() ||
      !descriptor.GetBytesPerRow(0)) {
    AncLog(3, __LINE__, "FindAnc", "Invalid format descriptor");
    return false;
  }
  if (line >= descriptor.GetFirstActiveLine()) {
    std::ostringstream oss;
    oss << "Start line " << line << " is in active video -- ";
    descriptor.Print(oss, true);
    AncLog(3, __LINE__, "FindAnc", oss.str());
    return false;
  }
  if (!lineIncrement) {
    AncLog(3, __LINE__, "FindAnc", "Zero line increment");
    return false;
  }
  if (uint32_t(channel) > 2) {
    AncLog(3, __LINE__, "FindAnc", "Bad channel select value " + std::to_string(int(channel)));
    return false;
  }
  if (!IsYCbCr(descriptor.GetPixelFormat())) {
    AncLog(3, __LINE__, "FindAnc",
           "Unimplemented FB format '" + KDR7FrameBufferFormatToString(descriptor.GetPixelFormat(), false) + "'");
    return false;
  }
  SearchRaster raster;
  raster.frame = frame.GetHostPointer();
  raster.descriptor = &descriptor;
  raster.frameBytes = frame.GetByteCount();
  raster.format = descriptor.GetPixelFormat();
  uint32_t foundLine = line, foundPixel = pixel, words = 0;
  if (!SearchVanc(did, sdid, raster, channel, lineIncrement, foundLine, foundPixel, nullptr, 0, &packet, words, error,
                  true))
    return false;
  line = uint16_t(foundLine);
  pixel = uint16_t(foundPixel);
  return true;
}

// ------------------------------------------------------------------ writing

bool CKDR7SMPTEAncData::InsertAnc(const uint16_t* words, uint64_t wordCount, uint32_t rasterLine,
                                  uint32_t firstSample, void* frame, KDR7VideoFormat videoFormat,
                                  KDR7FrameBufferFormat pixelFormat) {
  if (!words || !frame || !IsYCbCr(pixelFormat)) return false;
  const KDR7FormatDescriptor fd(GetKDR7StandardFromVideoFormat(videoFormat), pixelFormat, KDR7_VANCMODE_TALL);
  void* row = fd.IsValid() ? fd.GetWriteableRowAddress(frame, rasterLine, 0) : nullptr;
  if (!row) return false;
  const uint64_t samples = 2ull * fd.GetRasterWidth();
  // Nothing to write, or a packet the line cannot hold, is a failure the caller must see: a
  // true here would tell the encoder its captions went out when the frame holds none.
  if (!wordCount || uint64_t(firstSample) + 2 * wordCount >= samples) return false;
  if (pixelFormat == KDR7_FBF_8BIT_YCBCR) {
    uint8_t* bytes = static_cast<uint8_t*>(row);
    for (uint64_t i = 0; i < wordCount; ++i) bytes[firstSample + 2 * i] = uint8_t(words[i] & 0xFF);
    return true;
  }
  // Sounder than unpacking and packing the whole line: each packet sample is set in its own v210
  // field (sample s in word s / 3, bits 10 * (s % 3)), so every other bit of the row keeps its value;
  // the repack zeroed the fields after a line that ends inside a word (1280 or 2048 pixels).
  // Nothing is allocated, so nothing throws.
  uint32_t* rowWords = static_cast<uint32_t*>(row);
  for (uint64_t i = 0; i < wordCount; ++i) {
    const uint64_t sample = firstSample + 2 * i;
    const unsigned shift = unsigned(sample % 3) * 10;
    uint32_t& word = rowWords[sample / 3];
    word = (word & ~(0x3FFu << shift)) | (uint32_t(words[i] & 0x3FF) << shift);
  }
  return true;
}

uint32_t CKDR7SMPTEAncData::GetCaptionAncLineNumber(KDR7VideoFormat videoFormat, bool field1) {
  const uint32_t f = uint32_t(videoFormat);
  if (f >= 1 && f <= 3) return field1 ? 9 : 572;
  if (f == 4 || f == 5 || f == 17 || f == 21 || f == 22) return 9;
  if ((f >= 6 && f <= 12) || (f >= 18 && f <= 20) || (f >= 23 && f <= 25) || (f >= 28 && f <= 30)) return 10;
  if ((f >= 13 && f <= 16) || f == 26 || f == 27 || f == 37 || f == 112 || f == 113) return 8;
  if (f == 32 || f == 34 || f == 35) return field1 ? 11 : 274;
  if (f == 33) return field1 ? 8 : 321;
  if (f == 36) return 14;
  if (f >= 64 && f <= 68) return field1 ? 8 : 998;
  if ((f >= 80 && f <= 109) || (f >= 200 && f <= 212) || (f >= 250 && f <= 266)) return 10;
  return 0;
}

// ------------------------------------------------------------------ VANC walk

namespace {
struct Numbering {
  uint32_t V, H, F1, F2;
  bool top, progressive;
  Numbering(const KDR7FormatDescriptor& fd, const KDR7SmpteLineNumber& ln)
      : V(fd.GetFirstActiveLine()),
        H(fd.GetFirstActiveLine() / 2),
        F1(ln.GetField1FirstLine()),
        F2(ln.GetField2FirstLine()),
        top(ln.IsField1Top()),
        progressive(ln.GetField2FirstLine() == ln.GetField1FirstLine() + 1) {}
  bool InField1(uint32_t L) const { return F1 >= H && L + H >= F1 && L < F1; }
  bool InField2(uint32_t L) const { return F2 >= H && L + H >= F2 && L < F2; }
  bool InProgressive(uint32_t L) const { return F1 >= V && L + V >= F1 && L < F1; }
};
}  // namespace

uint32_t CKDR7SMPTEAncData::GetVancLineOffset(const KDR7FormatDescriptor& descriptor,
                                              const KDR7SmpteLineNumber& numbering, uint32_t smpteLine) {
  const Numbering n(descriptor, numbering);
  const uint32_t L = smpteLine;
  if (n.progressive) return n.InProgressive(L) ? L + n.V - n.F1 : 0;
  if (n.InField1(L)) return 2 * (L + n.H - n.F1) + (n.top ? 0 : 1);
  if (n.InField2(L)) return 2 * (L + n.H - n.F2) + (n.top ? 1 : 0);
  return 0;
}

bool CKDR7SMPTEAncData::FirstVancLineAndChannel(const KDR7FormatDescriptor& descriptor,
                                                const KDR7SmpteLineNumber& numbering,
                                                KDR7_SMPTEAncChannelSelect& channel, uint32_t& smpteLine,
                                                uint32_t& rasterLine) {
  const Numbering n(descriptor, numbering);
  channel = kKDR7SMPTEAncChannel_Y;
  if (n.progressive) {
    smpteLine = n.F1 >= n.V ? n.F1 - n.V : 0;
    rasterLine = 0;
  } else {
    smpteLine = n.F1 >= n.H ? n.F1 - n.H : 0;
    rasterLine = n.top ? 0 : 1;
  }
  return true;
}

bool CKDR7SMPTEAncData::NextVancLineAndChannel(const KDR7FormatDescriptor& descriptor,
                                               const KDR7SmpteLineNumber& numbering,
                                               KDR7_SMPTEAncChannelSelect& channel, uint32_t& smpteLine,
                                               uint32_t& rasterLine) {
  if (channel == kKDR7SMPTEAncChannel_Y) {
    channel = kKDR7SMPTEAncChannel_C;
    return true;
  }
  channel = kKDR7SMPTEAncChannel_Y;
  const Numbering n(descriptor, numbering);
  const uint32_t L = smpteLine;
  if (n.progressive) {
    if (!n.InProgressive(L) || L + 1 >= n.F1) return false;
    smpteLine = L + 1;
    rasterLine = L + 1 + n.V - n.F1;
    return true;
  }
  if (n.InField1(L)) {
    if (L + 1 == n.F1) {
      if (n.F2 < n.H) return false;
      smpteLine = n.F2 - n.H;
      rasterLine = n.top ? 1 : 0;
    } else {
      smpteLine = L + 1;
      rasterLine = 2 * (L + 1 + n.H - n.F1) + (n.top ? 0 : 1);
    }
    return true;
  }
  if (n.InField2(L) && L + 1 < n.F2) {
    smpteLine = L + 1;
    rasterLine = 2 * (L + 1 + n.H - n.F2) + (n.top ? 1 : 0);
    return true;
  }
  return false;
}

bool CKDR7SMPTEAncData::InsertAncAtSmpteLine(const uint16_t* words, uint32_t wordCount, uint32_t smpteLine,
                                             uint32_t firstSample, uint32_t* frame, KDR7VideoFormat videoFormat,
                                             KDR7FrameBufferFormat pixelFormat) {
  const KDR7Standard standard = GetKDR7StandardFromVideoFormat(videoFormat);
  const KDR7FormatDescriptor fd(standard, pixelFormat, KDR7_VANCMODE_TALL);
  const KDR7SmpteLineNumber numbering(standard);
  const uint32_t row = GetVancLineOffset(fd, numbering, smpteLine);
  return InsertAnc(words, wordCount, row, firstSample, frame, videoFormat, pixelFormat);
}

// ------------------------------------------------------------------ compressed packets

bool CKDR7SMPTEAncData::CompressAncPacket(const uint16_t* words, uint8_t* output, uint32_t capacity,
                                          uint32_t& written, KDR7_SMPTEAncChannelSelect channel, uint16_t smpteLine) {
  written = 0;
  if (!words || !output) return false;
  const uint32_t dc = words[5] & 0xFF;
  if (capacity < dc + 7) return false;
  output[0] = uint8_t(0x80 | (smpteLine & 0x7F));
  output[1] = uint8_t(((smpteLine >> 7) & 0x0F) | (channel == kKDR7SMPTEAncChannel_Y ? 0x40 : 0));
  output[2] = uint8_t((words[6 + dc] >> 8) & 1);
  for (uint32_t i = 3; i < dc + 7; ++i) output[i] = uint8_t(words[i] & 0xFF);
  written = dc + 7;
  return true;
}

void CKDR7SMPTEAncData::DecompressAncPacket(const uint8_t* bytes, uint16_t* words, uint32_t& wordCount,
                                            bool& locationValid, KDR7_SMPTEAncChannelSelect& channel,
                                            uint32_t& smpteLine) {
  if (!bytes || !words) return;
  const uint32_t dc = bytes[5];
  MakeAncHeader(reinterpret_cast<KDR7_SMPTEAncHeader*>(words), bytes[3], bytes[4], bytes[5]);
  for (uint32_t i = 0; i < dc; ++i) words[6 + i] = AddEvenParity(bytes[6 + i]);
  words[6 + dc] = uint16_t(bytes[6 + dc] | ((bytes[2] & 1) ? 0x100 : 0x200));
  wordCount = dc + 7;
  locationValid = (bytes[0] & 0x80) != 0;
  if (locationValid) {
    channel = (bytes[1] & 0x40) ? kKDR7SMPTEAncChannel_Y : kKDR7SMPTEAncChannel_C;
    smpteLine = (uint32_t(bytes[1] & 0x0F) << 7) | (bytes[0] & 0x7F);
  }
}

bool CKDR7SMPTEAncData::FindCompressedAnc(uint8_t did, uint8_t sdid, const uint8_t* run, uint32_t length,
                                          const uint8_t*& packetStart, uint32_t& packetSize) {
  packetStart = nullptr;
  packetSize = 0;
  if (!run) return false;
  for (uint64_t at = 0; at + 6 < length;) {
    const uint64_t size = uint64_t(run[at + 5]) + 7;
    // A packet cut by the end of the run is not taken: its caller would read past the run.
    if (at + size > length) return false;
    if (run[at + 3] == did && run[at + 4] == sdid) {
      packetStart = run + at;
      packetSize = uint32_t(size);
      return true;
    }
    at += size;
  }
  return false;
}

bool CKDR7SMPTEAncData::EmbedCompressedAnc(const void* run, void* frame, uint32_t length, KDR7VideoFormat videoFormat,
                                           KDR7FrameBufferFormat pixelFormat) {
  const KDR7Standard standard = GetKDR7StandardFromVideoFormat(videoFormat);
  const KDR7FormatDescriptor fd(standard, pixelFormat, KDR7_VANCMODE_TALL);
  const KDR7SmpteLineNumber numbering(standard);
  KDR7_SMPTEAncChannelSelect channel = kKDR7SMPTEAncChannel_Y;
  uint32_t smpteLine = 0, rasterLine = 0;
  FirstVancLineAndChannel(fd, numbering, channel, smpteLine, rasterLine);
  // Safer: a raster without VANC lines (every UHD/4K standard) or an invalid descriptor embeds nothing,
  // since walking it from raster line 0 would write packets into the picture's first line.
  if (!run || !frame || !length || !IsYCbCr(pixelFormat) || !fd.IsValid() || !fd.GetFirstActiveLine()) return false;
  const uint8_t* bytes = static_cast<const uint8_t*>(run);
  uint16_t words[kMaxPacketWords];
  bool any = false;
  for (uint64_t at = 0; at + 6 < length;) {
    // Only whole packets are taken: decompressing a cut one would read past the run.
    if (at + uint64_t(bytes[at + 5]) + 7 > length) break;
    uint32_t count = 0;
    bool located = false;
    DecompressAncPacket(bytes + at, words, count, located, channel, smpteLine);
    if (located) rasterLine = GetVancLineOffset(fd, numbering, smpteLine);
    if (InsertAnc(words, count, rasterLine, channel == kKDR7SMPTEAncChannel_Y ? 1 : 0, frame, videoFormat,
                  pixelFormat))
      any = true;
    if (!NextVancLineAndChannel(fd, numbering, channel, smpteLine, rasterLine)) break;
    at += count;
  }
  return any;
}

bool CKDR7SMPTEAncData::ExtractCompressedAnc(const void* frame, void* output, uint32_t capacity, uint32_t& written,
                                             KDR7VideoFormat videoFormat, KDR7FrameBufferFormat pixelFormat) {
  const KDR7Standard standard = GetKDR7StandardFromVideoFormat(videoFormat);
  const KDR7FormatDescriptor fd(standard, pixelFormat, KDR7_VANCMODE_TALL);
  const KDR7SmpteLineNumber numbering(standard);
  // Safer: a raster without VANC lines (every UHD/4K standard) or an invalid descriptor yields nothing,
  // since walking it from raster line 0 would take picture samples for packets.
  if (!frame || !output || !IsYCbCr(pixelFormat) || !fd.IsValid() || !fd.GetFirstActiveLine()) return written != 0;
  const uint32_t N = fd.GetRasterWidth();
  // Nothing throws: without its scratch rows the walk reads nothing.
  const std::unique_ptr<uint16_t[]> line(new (std::nothrow) uint16_t[size_t(N) * 4 + 8]);
  const std::unique_ptr<uint16_t[]> packet(
      new (std::nothrow) uint16_t[std::max<size_t>(size_t(N) * 4, kMaxPacketWords)]);
  if (!line || !packet) return written != 0;
  uint8_t* out = static_cast<uint8_t*>(output);
  KDR7_SMPTEAncChannelSelect channel = kKDR7SMPTEAncChannel_Y;
  uint32_t smpteLine = 0, rasterLine = 0;
  bool more = FirstVancLineAndChannel(fd, numbering, channel, smpteLine, rasterLine);
  // The walk visits a line once per channel: its row is unpacked once.
  uint32_t unpackedRow = UINT32_MAX;
  bool unpacked = false;
  for (; more; more = NextVancLineAndChannel(fd, numbering, channel, smpteLine, rasterLine)) {
    if (rasterLine >= fd.GetFirstActiveLine()) continue;  // safer: a position in the picture is no VANC
    if (rasterLine != unpackedRow) {
      unpacked = UnpackRow(fd.GetRowAddress(frame, rasterLine, 0), pixelFormat, N, line.get());
      unpackedRow = rasterLine;
    }
    if (!unpacked) continue;
    const uint64_t samples = 2ull * N;
    for (uint64_t q = channel == kKDR7SMPTEAncChannel_Y ? 1 : 0; q + 12 < samples;) {
      const uint16_t* s = line.get() + q;
      if (s[0] != 0x000 || s[2] != 0x3FF || s[4] != 0x3FF) {
        q += 2;
        continue;
      }
      const uint64_t g = std::min<uint64_t>((s[10] & 0xFF) + 7, 4ull * N);
      if (q + 2 * (g - 1) + 1 >= samples) {
        q += 2;
        continue;
      }
      for (uint64_t i = 0; i < g; ++i) packet[i] = s[2 * i];
      AncParityOrChecksumFailed(packet.get(), g);
      if (AncLogActive())
        AncLog(6, __LINE__, "FindAncInLine",
               std::to_string(s[10] & 0xFF) + "-byte packet with DID=0x" + Hex(0x2FF, 4) + " SID=0x" + Hex(0x2FF, 4) +
                   " found at wordNum=" + std::to_string(q) + " pixel=" + std::to_string(q / 2));
      if (written < capacity && g < capacity - written) {
        uint32_t size = 0;
        if (CompressAncPacket(packet.get(), out + written, capacity - written, size, channel, uint16_t(smpteLine)))
          written += size;
      }
      // A packet that no longer fits is passed over; the scan always moves on behind it.
      q += 2 * g;
    }
  }
  return written != 0;
}
