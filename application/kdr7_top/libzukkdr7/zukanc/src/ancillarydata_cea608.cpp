// CEA-608 packets: the byte pair, its SMPTE 334 VANC form and the analog line-21 waveform.
#include "ancillarydata_cea608.h"

#include <iomanip>
#include <new>
#include <ostream>
#include <sstream>

namespace {
// One cycle of the clock run-in, 27 samples.
const u8 cc_clock[27] = {0x10, 0x11, 0x16, 0x1D, 0x26, 0x31, 0x3D, 0x4A, 0x56, 0x62, 0x6C, 0x74, 0x7A, 0x7D,
                         0x7D, 0x7A, 0x74, 0x6C, 0x62, 0x56, 0x4A, 0x3D, 0x31, 0x26, 0x1D, 0x16, 0x11};
// Three samples bridge neighbouring bits, the first level in each name being the one left and the
// second the one entered. A rise from 0x10 to 0x7E goes through 0x24, 0x47 and 0x6A, and a fall
// takes the same values backwards. Equal levels give a flat run, so a bit cell keeps its length
// whatever the data.
const u8 cc_trans_lo_lo[3] = {0x10, 0x10, 0x10};
const u8 cc_trans_lo_hi[3] = {0x24, 0x47, 0x6A};
const u8 cc_trans_hi_lo[3] = {0x6A, 0x47, 0x24};
const u8 cc_trans_hi_hi[3] = {0x7E, 0x7E, 0x7E};

// One bit cell is 24 level samples plus a 3-sample transition, the same length as one clock cycle.
// The decoder relies on this when it steps from bit to bit.
const u32 kSamplesPerBit = 27;
const u32 kLevelSamples = 24;
// Each 213 is one character: 8 levels of 24 samples and the 7 transitions of 3 between them. The
// three separate 3s lead in from the start bit, join the two characters and return to low.
const u32 kEncodeLineSamples = 435;  // 3 + 213 + 3 + 213 + 3
const u8 kClockThreshold = 70;       // above: high
// The middle sample of an edge is 0x47, which is 71, so it counts as 0 here but as high against
// the clock threshold of 70. Changing either value shifts where an edge is seen.
const u8 kDataThreshold = 71;        // above: a 1

// The cast to unsigned matters: a u8 streamed directly would come out as a character, not as hex
// digits.
std::string Hex2Lower(u8 value) {
  std::ostringstream oss;
  oss << std::hex << std::nouppercase << std::setw(2) << std::setfill('0') << unsigned(value);
  return oss.str();
}

void PrintByte(std::ostream& out, const char* label, u8 value) {
  out << label << Hex2Lower(value);
  // Parity is stripped only for the quoted character, while the hex shows the stored byte: 0xC1
  // prints as c1 ('A'). Control codes and 0x7F get no quoted form.
  const u8 ch = value & 0x7F;
  if (ch >= 0x20 && ch <= 0x7E) out << " ('" << char(ch) << "')";
}
}  // namespace

//---------------------------------------------------------------------------------------------
// ZUKAncillaryData_Cea608

ZUKAncillaryData_Cea608::ZUKAncillaryData_Cea608() { Init(); }

ZUKAncillaryData_Cea608::ZUKAncillaryData_Cea608(const ZUKAncillaryData_Cea608& other) : ZUKAncillaryData() {
  Init();
  ZUKAncillaryData_Cea608::operator=(other);
}

// Clone uses this overload. A null pointer is allowed and leaves the default pair from Init.
ZUKAncillaryData_Cea608::ZUKAncillaryData_Cea608(const ZUKAncillaryData_Cea608* other) {
  Init();
  if (other) ZUKAncillaryData_Cea608::operator=(*other);
}

// The pair starts as the default nulls even when the source holds caption data; it is filled from
// the payload when a derived class runs ParsePayloadData.
ZUKAncillaryData_Cea608::ZUKAncillaryData_Cea608(const ZUKAncillaryData* other) : ZUKAncillaryData(other) { Init(); }

ZUKAncillaryData_Cea608::~ZUKAncillaryData_Cea608() {}

// 0x80 is the null character with odd parity: seven zero bits, and bit 7 set to make the count of
// ones odd. Init is not virtual, so each class's constructors and Clear call their own version.
void ZUKAncillaryData_Cea608::Init() {
  m_char1 = 0x80;
  m_char2 = 0x80;
}

void ZUKAncillaryData_Cea608::Clear() {
  ZUKAncillaryData::Clear();
  Init();
}

// Returns null when memory for the object cannot be had, so the result must be checked. The caller
// owns the copy.
ZUKAncillaryData* ZUKAncillaryData_Cea608::Clone() const { return new (std::nothrow) ZUKAncillaryData_Cea608(this); }

ZUKAncillaryData_Cea608& ZUKAncillaryData_Cea608::operator=(const ZUKAncillaryData_Cea608& other) {
  if (this != &other) {
    ZUKAncillaryData::operator=(other);
    m_char1 = other.m_char1;
    m_char2 = other.m_char2;
  }
  return *this;
}

// Stores the bytes as they are, so the caller must already have put parity in bit 7.
// SetCEA608Characters is the variant that adds it.
ZUKStatus ZUKAncillaryData_Cea608::SetCEA608Bytes(u8 byte1, u8 byte2) {
  m_char1 = byte1;
  m_char2 = byte2;
  return ZUK_STATUS_SUCCESS;
}

ZUKStatus ZUKAncillaryData_Cea608::GetCEA608Bytes(u8& byte1, u8& byte2, bool& gotData) const {
  byte1 = m_char1;
  byte2 = m_char2;
  gotData = GotValidReceiveData();
  return ZUK_STATUS_SUCCESS;
}

ZUKStatus ZUKAncillaryData_Cea608::SetCEA608Characters(u8 char1, u8 char2) {
  m_char1 = AddOddParity(char1);
  m_char2 = AddOddParity(char2);
  return ZUK_STATUS_SUCCESS;
}

// Bit 7 is dropped without being checked, so a parity error does not show here; GetCEA608Bytes
// gives the byte with its parity bit. The characters are filled in even when gotData is false.
ZUKStatus ZUKAncillaryData_Cea608::GetCEA608Characters(u8& char1, u8& char2, bool& gotData) const {
  char1 = m_char1 & 0x7F;
  char2 = m_char2 & 0x7F;
  gotData = GotValidReceiveData();
  return ZUK_STATUS_SUCCESS;
}

// Counts ones in the low seven bits and ignores the incoming bit 7, so applying it twice changes
// nothing. 0x41 has two ones and becomes 0xC1; 0x43 has three and stays 0x43.
u8 ZUKAncillaryData_Cea608::AddOddParity(u8 ch) {
  unsigned ones = 0;
  for (unsigned b = ch & 0x7F; b; b >>= 1) ones += b & 1;
  return (ones & 1) ? u8(ch & 0x7F) : u8(ch | 0x80);
}

// The plain byte pair has no packet form of its own, so recognition is left to the VANC and
// line-21 classes.
ZUKAncDataType ZUKAncillaryData_Cea608::RecognizeThisAncillaryData(const ZUKAncillaryData*) {
  return ZUKAncDataType_Unknown;
}

std::ostream& ZUKAncillaryData_Cea608::Print(std::ostream& out, bool detailed) const {
  ZUKAncillaryData::Print(out, detailed);
  out << std::endl;
  PrintByte(out, "Byte1=0x", m_char1);
  PrintByte(out, " Byte2=0x", m_char2);
  return out;
}

//---------------------------------------------------------------------------------------------
// ZUKAncillaryData_Cea608_Vanc

ZUKAncillaryData_Cea608_Vanc::ZUKAncillaryData_Cea608_Vanc() { Init(); }

ZUKAncillaryData_Cea608_Vanc::ZUKAncillaryData_Cea608_Vanc(const ZUKAncillaryData_Cea608_Vanc& other)
    : ZUKAncillaryData_Cea608() {
  Init();
  ZUKAncillaryData_Cea608_Vanc::operator=(other);
}

ZUKAncillaryData_Cea608_Vanc::ZUKAncillaryData_Cea608_Vanc(const ZUKAncillaryData_Cea608_Vanc* other) {
  Init();
  if (other) ZUKAncillaryData_Cea608_Vanc::operator=(*other);
}

ZUKAncillaryData_Cea608_Vanc::ZUKAncillaryData_Cea608_Vanc(const ZUKAncillaryData* other)
    : ZUKAncillaryData_Cea608(other) {
  Init();
}

ZUKAncillaryData_Cea608_Vanc::~ZUKAncillaryData_Cea608_Vanc() {}

// Resets the identity, field and line but not the byte pair. Clear therefore runs the base Clear
// first, which resets the pair, and then this to put the type and IDs back.
void ZUKAncillaryData_Cea608_Vanc::Init() {
  SetAncillaryDataType(ZUKAncDataType_Cea608_Vanc);
  SetDataCoding(ZUKAncDataCoding_Digital);
  SetDID(0x61);
  SetSID(0x02);
  m_isF2 = false;
  m_lineNum = 12;
}

void ZUKAncillaryData_Cea608_Vanc::Clear() {
  ZUKAncillaryData_Cea608::Clear();
  Init();
}

ZUKAncillaryData* ZUKAncillaryData_Cea608_Vanc::Clone() const {
  return new (std::nothrow) ZUKAncillaryData_Cea608_Vanc(this);
}

ZUKAncillaryData_Cea608_Vanc& ZUKAncillaryData_Cea608_Vanc::operator=(const ZUKAncillaryData_Cea608_Vanc& other) {
  if (this != &other) {
    ZUKAncillaryData_Cea608::operator=(other);
    m_isF2 = other.m_isF2;
    m_lineNum = other.m_lineNum;
  }
  return *this;
}

// The line shares a byte with the field flag and has only 5 bits there, so higher bits are dropped
// without an error: 37 is stored as 5.
ZUKStatus ZUKAncillaryData_Cea608_Vanc::SetLine(bool isField2, u8 line) {
  m_isF2 = isField2;
  m_lineNum = line & 0x1F;
  return ZUK_STATUS_SUCCESS;
}

ZUKStatus ZUKAncillaryData_Cea608_Vanc::GetLine(u8& isField2, u8& line) const {
  isField2 = IsField2() ? 1 : 0;
  line = GetLineNumber();
  return ZUK_STATUS_SUCCESS;
}

ZUKStatus ZUKAncillaryData_Cea608_Vanc::GeneratePayloadData() {
  SetDID(0x61);
  SetSID(0x02);
  const ZUKStatus status = AllocDataMemory(3);
  if (status >= 0) {
    ZUKAncByteVector& payload = PayloadBytes();
    payload[0] = u8((m_isF2 ? 0x00 : 0x80) | (m_lineNum & 0x1F));
    payload[1] = m_char1;
    payload[2] = m_char2;
  }
  // Comes after the IDs and payload are written, since the checksum has to match the finished
  // packet.
  SetChecksum(Calculate8BitChecksum());
  return status;
}

ZUKStatus ZUKAncillaryData_Cea608_Vanc::ParsePayloadData() {
  const ZUKAncByteVector& payload = PayloadBytes();
  // Both the declared data count and the bytes really held must reach 3 before any are read. On
  // failure the field and line return to their defaults, while the byte pair keeps its earlier
  // values.
  if (GetDC() < 3 || payload.size() < 3) {
    Init();
    SetReceivedDataValid(false);
    return ZUK_STATUS_FAIL;
  }
  m_isF2 = (payload[0] & 0x80) == 0;
  m_lineNum = payload[0] & 0x1F;
  m_char1 = payload[1];
  m_char2 = payload[2];
  SetReceivedDataValid(true);
  return ZUK_STATUS_SUCCESS;
}

ZUKAncDataType ZUKAncillaryData_Cea608_Vanc::RecognizeThisAncillaryData(const ZUKAncillaryData* packet) {
  return IsDigitalPacket(packet, 0x61, 0x02, 3) ? ZUKAncDataType_Cea608_Vanc : ZUKAncDataType_Unknown;
}

std::ostream& ZUKAncillaryData_Cea608_Vanc::Print(std::ostream& out, bool detailed) const {
  out << IDAsString() << "(" << ZUKAncDataCodingToString(GetDataCoding(), true) << ")" << std::endl;
  ZUKAncillaryData_Cea608::Print(out, detailed);
  out << std::endl << "Field: " << (IsField2() ? "F2" : "F1");
  out << std::endl << "Line: " << unsigned(GetLineNumber());
  return out;
}

//---------------------------------------------------------------------------------------------
// ZUKAncillaryData_Cea608_Line21

// A line-21 packet made for output sits on line 21. One made from a received packet keeps the
// line it arrived on (a field-2 packet on line 284 stays there).
ZUKAncillaryData_Cea608_Line21::ZUKAncillaryData_Cea608_Line21() {
  Init();
  SetLocationLineNumber(kDefaultLine);
}

ZUKAncillaryData_Cea608_Line21::ZUKAncillaryData_Cea608_Line21(const ZUKAncillaryData_Cea608_Line21& other)
    : ZUKAncillaryData_Cea608() {
  Init();
  ZUKAncillaryData_Cea608_Line21::operator=(other);
}

ZUKAncillaryData_Cea608_Line21::ZUKAncillaryData_Cea608_Line21(const ZUKAncillaryData_Cea608_Line21* other) {
  Init();
  if (other)
    ZUKAncillaryData_Cea608_Line21::operator=(*other);
  else
    SetLocationLineNumber(kDefaultLine);
}

ZUKAncillaryData_Cea608_Line21::ZUKAncillaryData_Cea608_Line21(const ZUKAncillaryData* other)
    : ZUKAncillaryData_Cea608(other) {
  // The received line is kept, not set to 21: a waveform found on line 284
  // is field 2's (CC3/CC4), and moving it to 21 would send it out in field 1.
  Init();
}

ZUKAncillaryData_Cea608_Line21::~ZUKAncillaryData_Cea608_Line21() {}

// The line is set to 21 by the constructors and Clear, not here, so that a
// packet made from a received one keeps its line (see the constructor above).
void ZUKAncillaryData_Cea608_Line21::Init() {
  SetAncillaryDataType(ZUKAncDataType_Cea608_Line21);
  SetDataCoding(ZUKAncDataCoding_Raw);
  SetDID(0x00);
  SetSID(0x00);
  // Dropping the flag and index makes the next GeneratePayloadData draw the whole line afresh,
  // even over a received waveform, instead of patching bits into samples this class did not lay
  // out.
  m_encodeBufferReady = false;
  m_dataStartIndex = 0;
}

void ZUKAncillaryData_Cea608_Line21::Clear() {
  ZUKAncillaryData_Cea608::Clear();
  Init();
  SetLocationLineNumber(kDefaultLine);
}

ZUKAncillaryData* ZUKAncillaryData_Cea608_Line21::Clone() const {
  return new (std::nothrow) ZUKAncillaryData_Cea608_Line21(this);
}

ZUKAncillaryData_Cea608_Line21& ZUKAncillaryData_Cea608_Line21::operator=(
    const ZUKAncillaryData_Cea608_Line21& other) {
  if (this != &other) {
    ZUKAncillaryData_Cea608::operator=(other);
    // These two describe the layout of the samples, so they must travel with the packet contents.
    m_encodeBufferReady = other.m_encodeBufferReady;
    m_dataStartIndex = other.m_dataStartIndex;
  }
  return *this;
}

// Prepares the part of the line that does not depend on the captions. The ready flag is set only
// after both steps succeed, so a failed attempt is repeated on the next call.
ZUKStatus ZUKAncillaryData_Cea608_Line21::AllocEncodeBuffer() {
  ZUKStatus status = AllocDataMemory(kSamplesPerLine);
  if (status < 0) return status;
  status = InitEncodeBuffer(7, m_dataStartIndex);
  if (status >= 0) m_encodeBufferReady = true;
  return status;
}

ZUKStatus ZUKAncillaryData_Cea608_Line21::InitEncodeBuffer(u32 lineStartOffset, u32& dataStartIndex) {
  ZUKAncByteVector& samples = PayloadBytes();
  const u32 count = u32(samples.size());
  // The fixed part reaches C + 263 = lineStartOffset + 270 samples; the caption bits need 435 more.
  if (count < kSamplesPerLine || u64(lineStartOffset) + 270 + kEncodeLineSamples - 1 > count) return ZUK_STATUS_FAIL;
  // With the offset of 7 used by AllocEncodeBuffer, the clock starts at sample 14, its seven
  // cycles end at 202, the start bit rises at 248 and dataStartIndex becomes 277.
  const u32 c = lineStartOffset + 7;
  for (u32 i = 0; i < c; ++i) samples[i] = kLevelLow;
  u8* out = samples.data() + c;
  for (int cycle = 0; cycle < 7; ++cycle)
    for (u32 i = 0; i < kSamplesPerBit; ++i) *out++ = cc_clock[i];
  // Two 0 start bits.
  for (u32 i = 0; i < 2 * kSamplesPerBit - 9; ++i) *out++ = kLevelLow;
  out = EncodeTransition(out, 0, 1);
  for (u32 i = 0; i < 26; ++i) *out++ = kLevelHigh;  // the 1 start bit
  for (u32 i = c + 263; i < count; ++i) samples[i] = kLevelLow;
  dataStartIndex = lineStartOffset + 270;
  return ZUK_STATUS_SUCCESS;
}

ZUKStatus ZUKAncillaryData_Cea608_Line21::EncodeLine(u8 byte1, u8 byte2, u32 dataStartIndex) {
  ZUKAncByteVector& samples = PayloadBytes();
  // Samples dataStartIndex-1 .. dataStartIndex+433 are written: refuse an index that leaves the line.
  if (dataStartIndex == 0 || u64(dataStartIndex) - 1 + kEncodeLineSamples > samples.size()) return ZUK_STATUS_FAIL;
  // Begins one sample early, over the last high sample of the start bit, so that the falling or
  // flat edge fits the 27-sample grid. With index 277 it writes samples 276 to 710.
  u8* out = samples.data() + dataStartIndex - 1;
  out = EncodeTransition(out, 1, byte1 & 0x01);
  out = EncodeCharacter(out, byte1);
  out = EncodeTransition(out, byte1 & 0x80, byte2 & 0x01);
  out = EncodeCharacter(out, byte2);
  EncodeTransition(out, byte2 & 0x80, 0);
  return ZUK_STATUS_SUCCESS;
}

// Sends bit 0 first and the parity bit last, and writes 213 samples. The edges before and after
// the character belong to EncodeLine, which knows the neighbouring bits.
u8* ZUKAncillaryData_Cea608_Line21::EncodeCharacter(u8* out, u8 ch) {
  for (int bit = 0; bit < 8; ++bit) {
    const bool level = (ch >> bit) & 1;
    for (u32 i = 0; i < kLevelSamples; ++i) *out++ = level ? kLevelHigh : kLevelLow;
    if (bit < 7) out = EncodeTransition(out, level, (ch >> (bit + 1)) & 1);
  }
  return out;
}

// Levels are tested for non-zero only, so callers may pass a masked bit such as byte1 & 0x80
// unshifted.
u8* ZUKAncillaryData_Cea608_Line21::EncodeTransition(u8* out, u8 fromLevel, u8 toLevel) {
  const u8* trans = fromLevel ? (toLevel ? cc_trans_hi_hi : cc_trans_hi_lo) : (toLevel ? cc_trans_lo_hi : cc_trans_lo_lo);
  out[0] = trans[0];
  out[1] = trans[1];
  out[2] = trans[2];
  return out + 3;
}

const u8* ZUKAncillaryData_Cea608_Line21::CheckDecodeClock(const u8* samples, bool& ok, u32 sampleCount) {
  ok = false;
  if (!samples || sampleCount < kSamplesPerLine) return samples;
  // With a rising edge at p <= 29 every sample read below (at most p + 169 + 108 + 405) lies
  // inside the 720-sample line.
  u32 p = 0;
  bool found = false;
  // Looks for the first upward crossing of the clock. On a line drawn by this class, sample 20 is
  // 0x3D and sample 21 is 0x4A, so p is 20.
  for (u32 i = 10; i <= 29; ++i) {
    if (samples[i] <= kClockThreshold && samples[i + 1] > kClockThreshold) {
      p = i;
      found = true;
      break;
    }
  }
  if (!found) return samples;
  for (u32 k = 0; k < 7; ++k) {
    // Checks each of the seven cycles near its peak, 7 samples after the crossing, and near its
    // trough, 20 after. For p = 20 the first pair is samples 27 and 40, holding 0x7D and 0x11.
    if (samples[p + 7 + 27 * k] <= kClockThreshold) return samples;
    if (samples[p + 20 + 27 * k] > kClockThreshold) return samples;
  }
  // Finds the seventh cycle's own rising edge, so timing drift over the run-in is not carried into
  // the data. If no sample in the window is high, p + 169 is used.
  u32 r = p + 169;
  for (u32 i = p + 156; i <= p + 168; ++i) {
    if (samples[i] > kClockThreshold) {
      r = i;
      break;
    }
  }
  // One, two and three cells after that edge must read 0, 0, 1, the start bits. One cell further
  // is the first data bit: with r = 183 that is sample 291, the middle of the levels at 279 to
  // 302.
  if (samples[r + 27] > kClockThreshold || samples[r + 54] > kClockThreshold || samples[r + 81] <= kClockThreshold)
    return samples;
  ok = true;
  return samples + r + 108;
}

// Takes one sample per bit, 27 apart and lowest bit first, 16 in all. A non-null pointer must have
// 406 readable samples from firstBit on; parity is left in bit 7 unchecked.
ZUKStatus ZUKAncillaryData_Cea608_Line21::DecodeCharacters(const u8* firstBit, u8& byte1, u8& byte2) {
  byte1 = 0;
  byte2 = 0;
  if (!firstBit) return ZUK_STATUS_SUCCESS;
  for (u32 bit = 0; bit < 8; ++bit) {
    if (firstBit[bit * kSamplesPerBit] > kDataThreshold) byte1 |= u8(1u << bit);
    if (firstBit[(bit + 8) * kSamplesPerBit] > kDataThreshold) byte2 |= u8(1u << bit);
  }
  return ZUK_STATUS_SUCCESS;
}

// Success means the line was long enough to examine; ok tells whether captions were found. Without
// them both bytes stay 0xFF.
ZUKStatus ZUKAncillaryData_Cea608_Line21::DecodeLine(u8& byte1, u8& byte2, bool& ok) const {
  byte1 = 0xFF;
  byte2 = 0xFF;
  ok = false;
  const u8* samples = GetPayloadData();
  const u32 count = GetDC() < PayloadBytes().size() ? GetDC() : u32(PayloadBytes().size());
  if (count < kSamplesPerLine) return ZUK_STATUS_FAIL;
  const u8* firstBit = CheckDecodeClock(samples, ok, count);
  if (ok) DecodeCharacters(firstBit, byte1, byte2);
  return ZUK_STATUS_SUCCESS;
}

ZUKStatus ZUKAncillaryData_Cea608_Line21::GeneratePayloadData() {
  SetDID(0);
  SetSID(0);
  // A line already laid out is reused: EncodeLine overwrites just the 435 caption samples, and the
  // clock and start bits stay. Otherwise the buffer is built first.
  if (m_encodeBufferReady && GetDC() == kSamplesPerLine && m_dataStartIndex != 0)
    return EncodeLine(m_char1, m_char2, m_dataStartIndex);
  const ZUKStatus status = AllocEncodeBuffer();
  if (status < 0) return status;
  return EncodeLine(m_char1, m_char2, m_dataStartIndex);
}

ZUKStatus ZUKAncillaryData_Cea608_Line21::ParsePayloadData() {
  if (IsEmpty()) {
    Init();
    return ZUK_STATUS_FAIL;
  }
  SetReceivedDataValid(false);
  u8 b1 = 0, b2 = 0;
  bool ok = false;
  const ZUKStatus status = DecodeLine(b1, b2, ok);
  if (status < 0) return status;
  // A line without a valid clock is not an error. The pair keeps its former values, and the
  // cleared valid flag tells the caller that nothing was received.
  if (!ok) return ZUK_STATUS_SUCCESS;
  m_char1 = b1;
  m_char2 = b2;
  SetReceivedDataValid(true);
  return ZUK_STATUS_SUCCESS;
}

ZUKAncDataType ZUKAncillaryData_Cea608_Line21::RecognizeThisAncillaryData(const ZUKAncillaryData* packet) {
  if (!packet) return ZUKAncDataType_Unknown;
  if (packet->GetDataCoding() != ZUKAncDataCoding_Raw) return ZUKAncDataType_Unknown;
  const u16 line = packet->GetLocationLineNumber();
  return (line == 21 || line == 284) ? ZUKAncDataType_Cea608_Line21 : ZUKAncDataType_Unknown;
}

std::ostream& ZUKAncillaryData_Cea608_Line21::Print(std::ostream& out, bool detailed) const {
  out << IDAsString() << "(" << ZUKAncDataCodingToString(GetDataCoding(), true) << ")" << std::endl;
  return ZUKAncillaryData_Cea608::Print(out, detailed);
}
