// Line-21 waveform codec.
#include "kdr7line21captioner.h"

#include <cstring>
#include <iomanip>
#include <ostream>
#include <sstream>

#include "system/zukatomic.h"
#include "system/zukdebug.h"

namespace {
// Converts between a pair of caption bytes and the luma samples of one video line. Encoding lays
// out the fixed clock and start bits once in the object's line buffer, then overwrites the same
// data pixels for each pair. Decoding keeps no object state: it finds a clock edge, confirms seven
// cycles and the start bits, and samples 16 bits at a spacing of 27 pixels. Both directions rely
// on that bit length, so the level and transition lengths, the clock table and the search offsets
// must change together.
const char* const kSrcFile = "libzukcc/src/kdr7line21captioner";
volatile uint32_t gInstanceTally = 0;

const uint8_t kBlank = 0x10;
const uint8_t kHigh = 0x7E;
const uint8_t kChroma = 0x80;
// The table holds one full cycle and must keep kSamplesPerBit entries, because InitEncodeBuffer
// indexes it by that count and repeats it end to end.
const uint8_t kClockCycle[27] = {0x10, 0x11, 0x16, 0x1D, 0x26, 0x31, 0x3D, 0x4A, 0x56, 0x62, 0x6C, 0x74, 0x7A, 0x7D,
                                 0x7D, 0x7A, 0x74, 0x6C, 0x62, 0x56, 0x4A, 0x3D, 0x31, 0x26, 0x1D, 0x16, 0x11};
const uint8_t cc_trans_lo_lo[3] = {0x10, 0x10, 0x10};
const uint8_t cc_trans_lo_hi[3] = {0x24, 0x47, 0x6A};
const uint8_t cc_trans_hi_lo[3] = {0x6A, 0x47, 0x24};
const uint8_t cc_trans_hi_hi[3] = {0x7E, 0x7E, 0x7E};
const uint32_t kSamplesPerBit = 27;
// A bit is 24 level samples plus the 3 of a transition, which makes up kSamplesPerBit.
const uint32_t kLevelSamples = 24;
// The two thresholds differ by one: a luma of exactly 0x47 is high for the clock search but a 0
// for the data.
const uint8_t kClockThreshold = 0x46;  // above: high
const uint8_t kDataThreshold = 0x47;   // above: a 1
const uint64_t kNoteMask = 0x100;
const uint64_t kWarnMask = 0x200;

const uint8_t* Transition(bool from, bool to) {
  return from ? (to ? cc_trans_hi_hi : cc_trans_hi_lo) : (to ? cc_trans_lo_hi : cc_trans_lo_lo);
}

// Writes one pixel (chroma 0x80 and the luma) and returns the next.
uint8_t* Put(uint8_t* out, uint8_t luma) {
  out[0] = kChroma;
  out[1] = luma;
  return out + 2;
}

uint8_t* PutTransition(uint8_t* out, const uint8_t* trans) {
  for (int i = 0; i < 3; ++i) out = Put(out, trans[i]);
  return out;
}

std::string Hex2(unsigned v) {
  std::ostringstream oss;
  oss << "0x" << std::hex << std::uppercase << std::setw(2) << std::setfill('0') << (v & 0xFF);
  return oss.str();
}

bool Notes() { return (GetDefaultCaptionLogMask() & kNoteMask) != 0; }
bool Warnings() { return (GetDefaultCaptionLogMask() & kWarnMask) != 0; }

// The search on the luma of a whole line; `luma(i)` reads pixel i. Returns the pixel s of
// data bit 0, or -1. `dump(from, to, mark1, mark2)` writes a luma dump.
template <typename Luma, typename Dump>
long FindFirstBit(Luma luma, Dump dump) {
  std::ostream& log = GetDefaultCaptionLogOutputStream();
  auto high = [&](uint32_t i) { return luma(i) > kClockThreshold; };
  uint32_t e = 0;
  bool found = false;
  // The edge is a low pixel directly followed by a high one, so a line already high at pixel 10
  // must first drop. With e at most 29, r is at most 198, s at most 306 and the last data sample
  // at most pixel 306 + 15 * 27 = 711, inside the line.
  for (uint32_t i = 10; i <= 29; ++i) {
    if (!high(i) && high(i + 1)) {
      e = i;
      found = true;
      break;
    }
  }
  if (!found) {
    if (Warnings()) {
      dump(0, 50, 10, 30);
      log << "## WARNING:  FindFirstDataBit_NTSC:  Missing initial clock edge, luma transition from < " << Hex2(0x47)
          << " to >= " << Hex2(0x47) << " from pixels 10 thru 30" << std::endl;
    }
    return -1;
  }
  if (Notes()) {
    dump(0, 50, e, e + 1);
    log << "## NOTE:  FindFirstDataBit_NTSC:  Found first clock edge at pixel " << e << std::endl;
  }
  for (uint32_t g = 0; g < 7; ++g) {
    // Crest and trough are looked for 7 and 20 pixels after the edge, once per 27-pixel cycle. The
    // last pair, for g = 6, is at e + 169 and e + 182.
    const uint32_t c = 7 + 27 * g, t = 20 + 27 * g;
    const bool crestOK = high(e + c);
    if (!crestOK || high(e + t)) {
      if (Warnings()) {
        dump(uint32_t(27 * g - 20), 27 * g + 47, c, t);
        if (!crestOK)
          log << "## ERROR:  FindFirstDataBit_NTSC:  Missing clock sine crest at cycle " << g << " (pixel " << c
              << "), expected at least " << Hex2(0x47) << ", instead got " << Hex2(luma(e + c)) << std::endl;
        else
          log << "## ERROR:  FindFirstDataBit_NTSC:  Missing clock sine trough at cycle " << g << " (pixel " << t
              << "), expected less than " << Hex2(0x47) << ", instead got " << Hex2(luma(e + t)) << std::endl;
      }
      return -1;
    }
  }
  if (Notes()) log << "## NOTE:  FindFirstDataBit_NTSC:  Confirmed " << 7 << " cycles of clock run-in" << std::endl;
  // Pixel e + 169 is the crest already confirmed for g = 6, so the loop below always ends on a
  // high pixel. Timing the data from this last edge rather than from e keeps drift over the
  // earlier cycles out of the sample points.
  uint32_t r = e + 169;
  for (uint32_t i = e + 156; i <= e + 169; ++i) {
    if (high(i)) {
      r = i;
      break;
    }
  }
  if (Notes())
    log << "## NOTE:  FindFirstDataBit_NTSC:  The leading edge of the last clock cycle is at pixel " << r << std::endl;
  // The three start bits are sampled one bit length apart from r, and must read 0, 0, 1.
  const bool b0 = high(r + 27), b1 = high(r + 54), b2 = high(r + 81);
  if (b0 || b1 || !b2) {
    if (Warnings()) {
      dump(r + 27 - 20, r + 81 + 20, r + 27, r + 81);
      log << "## ERROR:  FindFirstDataBit_NTSC:  Bad start bits, expected 0, 0, 1 sequence, instead got: " << b0 << ", "
          << b1 << ", " << b2 << std::endl;
    }
    return -1;
  }
  const uint32_t s = r + 108;
  if (Notes()) {
    dump(s, s + 40, s, s);
    log << "## NOTE:  FindFirstDataBit_NTSC:  Start bits are correct, first data bit is at pixel " << s << std::endl;
  }
  return long(s);
}

bool DecodeCCBytes_NTSC(const uint8_t* firstBit, uint8_t& char1, uint8_t& char2) {
  if (!firstBit) return false;
  char1 = 0;
  char2 = 0;
  for (uint32_t k = 0; k < 16; ++k) {
    // Bits arrive lowest first, 27 pixels or 54 bytes apart, from luma byte to luma byte. The top
    // bit of each byte is kept as received; parity is not checked here.
    if (firstBit[54 * k] > kDataThreshold) {
      if (k < 8)
        char1 |= uint8_t(1u << k);
      else
        char2 |= uint8_t(1u << (k - 8));
    }
  }
  if (!ZUKDebug::IsActive(ZUK_DebugUnit_CCLine21Decode)) return true;
  std::string text = "DecodeCCBytes_NTSC: ";
  int severity = 6;
  // 0x80 is a zero byte with odd parity, the usual filler, so it is reported at a different
  // severity from real data.
  if (char1 == 0x80 && char2 == 0x80) {
    text += "Returned NULL ccData";
    severity = 7;
  } else if (char1 != 0x80 && (char1 & 0x60) && (char2 & 0x60)) {
    text += "Returned ccData " + Hex2(char1) + " ('" + char(char1 & 0x7F) + "'), " + Hex2(char2) + " ('" +
            char(char2 & 0x7F) + "')";
  } else {
    text += "Returned ccData " + Hex2(char1) + ", " + Hex2(char2);
  }
  ZUKDebug::Report(ZUK_DebugUnit_CCLine21Decode, severity, kSrcFile, __LINE__, text);
  return true;
}

void ReportNoClock() {
  ZUKDebug::Report(ZUK_DebugUnit_CCLine21Decode, 7, kSrcFile, __LINE__,
                   "DecodeLine: No valid clock found -- returned ccData 0xFF 0xFF");
}
}  // namespace

CKDR7Line21Captioner::CKDR7Line21Captioner()
    : CKDR7CaptionLogConfig(""), mEncodeBufferReady(false), mLineStartOffset(0), mDataStartIndex(0) {
  std::memset(mLine, 0, sizeof(mLine));
  const uint32_t number = ZUKAtomic::Increment(&gInstanceTally);
  SetLogLabel("CKDR7Line21Captioner-" + std::to_string(number));
}

CKDR7Line21Captioner::~CKDR7Line21Captioner() {}

// Resulting pixels: 0 to 13 blank, 14 to 202 clock, 203 to 247 low, 248 to 250 rising, 251 to 276
// high, the rest blank. mDataStartIndex becomes 277.
void CKDR7Line21Captioner::InitEncodeBuffer() {
  uint8_t* out = mLine;
  for (uint32_t i = 0; i < 14; ++i) out = Put(out, kBlank);
  for (int cycle = 0; cycle < 7; ++cycle)
    for (uint32_t i = 0; i < kSamplesPerBit; ++i) out = Put(out, kClockCycle[i]);
  for (uint32_t i = 203; i <= 247; ++i) out = Put(out, kBlank);  // two 0 start bits
  out = PutTransition(out, cc_trans_lo_hi);
  for (uint32_t i = 251; i <= 276; ++i) out = Put(out, kHigh);  // the 1 start bit
  for (uint32_t i = 277; i < kPixelsPerLine; ++i) out = Put(out, kBlank);
  mLineStartOffset = 7;
  mDataStartIndex = mLineStartOffset + 270;
  mEncodeBufferReady = true;
}

// Eight levels of 24 pixels and seven transitions of 3 make the 213 pixels. None follows bit 7,
// because its shape depends on what comes next; EncodeLine adds it.
uint8_t* CKDR7Line21Captioner::EncodeCharacter(uint8_t* out, uint8_t ch) {
  for (int bit = 0; bit < 8; ++bit) {
    const bool level = (ch >> bit) & 1;
    for (uint32_t i = 0; i < kLevelSamples; ++i) out = Put(out, level ? kHigh : kBlank);
    if (bit < 7) out = PutTransition(out, Transition(level, (ch >> (bit + 1)) & 1));
  }
  return out;
}

uint8_t* CKDR7Line21Captioner::EncodeLine(uint8_t char1, uint8_t char2) {
  if (!mEncodeBufferReady) InitEncodeBuffer();
  const bool report = ZUKDebug::IsActive(ZUK_DebugUnit_CCLine21Encode);
  auto dump = [this](const char* when) {
    std::string text = "EncodeLine: " + GetLogLabel() + ": " + when;
    static const char digits[] = "0123456789ABCDEF";
    for (uint8_t b : mLine) {
      text += digits[b >> 4];
      text += digits[b & 0xF];
    }
    ZUKDebug::Report(ZUK_DebugUnit_CCLine21Encode, 6, kSrcFile, __LINE__, text);
  };
  if (report) dump("BEFORE:  ");
  // Starts at pixel 276, the last one of the high start bit, so the first transition leaves from
  // high. The writes below always cover the same 435 pixels, 276 to 710, so nothing of the
  // previous pair remains.
  uint8_t* out = mLine + 2 * (mDataStartIndex - 1);
  out = PutTransition(out, Transition(true, char1 & 0x01));
  out = EncodeCharacter(out, char1);
  out = PutTransition(out, Transition(char1 & 0x80, char2 & 0x01));
  out = EncodeCharacter(out, char2);
  // Brings the level back down to meet the blank pixels that InitEncodeBuffer left at the end of
  // the line.
  PutTransition(out, Transition(char2 & 0x80, false));
  if (report) dump("AFTER:  ");
  return mLine;
}

const uint8_t* CKDR7Line21Captioner::FindFirstDataBit_NTSC(const void* line) {
  if (!line) return nullptr;
  const uint8_t* bytes = static_cast<const uint8_t*>(line);
  auto luma = [bytes](uint32_t i) { return bytes[2 * i + 1]; };
  auto dump = [bytes](uint32_t from, uint32_t to, uint32_t m1, uint32_t m2) {
    if (to >= kPixelsPerLine) to = kPixelsPerLine - 1;
    CKDR7CaptionLogConfig::DumpYBytes_2vuy(bytes, GetDefaultCaptionLogOutputStream(), from, to, true, m1, m2);
  };
  const long s = FindFirstBit(luma, dump);
  // Pixel s becomes the address of its luma byte, which follows the chroma byte: pixel 291 gives
  // byte 583.
  return s < 0 ? nullptr : bytes + 2 * s + 1;
}

size_t CKDR7Line21Captioner::FindFirstDataBit_NTSC(const std::vector<uint8_t>& line) {
  // Every pixel the search and the data samples can read lies inside a whole line.
  if (line.size() < kBytesPerLine) return kNotFound;
  const uint8_t* s = FindFirstDataBit_NTSC(line.data());
  return s ? size_t(s - line.data()) : kNotFound;
}

bool CKDR7Line21Captioner::DecodeLine(const void* line, uint8_t& char1, uint8_t& char2) {
  const uint8_t* s = FindFirstDataBit_NTSC(line);
  if (s) return DecodeCCBytes_NTSC(s, char1, char2);
  ReportNoClock();
  char1 = 0xFF;
  char2 = 0xFF;
  return false;
}

bool CKDR7Line21Captioner::DecodeLine(const std::vector<uint8_t>& line, std::vector<uint8_t>& bytes) {
  // Sized and filled before the search, so a failure returns two 0xFF bytes and the decoder has
  // two elements to write to.
  bytes.assign(2, 0xFF);
  const size_t index = FindFirstDataBit_NTSC(line);
  if (index == kNotFound) {
    ReportNoClock();
    return false;
  }
  return DecodeCCBytes_NTSC(line.data() + index, bytes[0], bytes[1]);
}
