// Timecode packets: the SMPTE 12-1 time address, ATC payloads and VITC lines.
#include "ancillarydata_timecode.h"

#include <iomanip>
#include <new>
#include <ostream>
#include <sstream>

namespace {

// Width masks of the eight time digits (frame units first).
const u8 kDigitMask[ZUKAncillaryData_Timecode::kNumTimeDigits] = {0xF, 0x3, 0xF, 0x7, 0xF, 0x7, 0xF, 0x3};

// Names one flag's place: an index into m_timeDigits and a bit within that nibble. Flags live in
// the bits that the tens digits do not need.
struct FlagPos {
  u8 digit;
  u8 bit;
};

enum FlagKind { kFlagDropFrame, kFlagColorFrame, kFlagFieldId, kFlagBG0, kFlagBG1, kFlagBG2 };

// Digit and bit of each flag: the 25/50 frame layouts (formats 2 and 5) move the
// field ID and two binary group flags.
bool FlagPosition(FlagKind flag, u32 format, FlagPos& pos) {
  // Format 0, unknown, passes and gets the 24/30 frame layout; Print depends on this, since a
  // packet does not store its format.
  if (format > 6) return false;
  const bool family25 = (format == kTCFormat50fps || format == kTCFormat25fps);
  switch (flag) {
    case kFlagDropFrame:
      // Drop frame and colour frame share the frame tens nibble, whose digit needs just bits 0 and
      // 1; their places are the same in every accepted format.
      pos = {1, 2};
      break;
    case kFlagColorFrame:
      pos = {1, 3};
      break;
    case kFlagFieldId:
      // The field ID is the top bit of the hour tens in the 25/50 layout and of the second tens
      // otherwise. Reading with the wrong family would return a binary group flag instead.
      pos = family25 ? FlagPos{7, 3} : FlagPos{3, 3};
      break;
    case kFlagBG0:
      pos = family25 ? FlagPos{3, 3} : FlagPos{5, 3};
      break;
    case kFlagBG1:
      pos = {7, 2};
      break;
    case kFlagBG2:
      pos = family25 ? FlagPos{5, 3} : FlagPos{7, 3};
      break;
  }
  return true;
}

// Indexed by format number: 1 is 60, 2 is 50, down to 6 for 24. The result 0 for unknown formats
// makes a frame number test against it fail.
u32 FramesPerSecond(u32 format) {
  static const u32 fps[7] = {0, 60, 50, 48, 30, 25, 24};
  return format <= 6 ? fps[format] : 0;
}

// Formats 1 to 3 (60, 50 and 48) run too fast for the frame digits, whose two-bit tens reach 39 at
// most. They count frame pairs and keep the odd frame in the field ID flag. The test relies on the
// numeric order of the formats.
bool HasFieldPairs(u32 format) { return format >= kTCFormat60fps && format <= kTCFormat48fps; }

// Digit and bit of the three binary group flags (BG0, BG1, BG2) of a format.
bool BinaryGroupFlagPositions(u32 format, FlagPos (&pos)[3]) {
  // The three lookups fail on the same format check, so a false result means that the format is
  // out of range and not that one flag is missing.
  return FlagPosition(kFlagBG0, format, pos[0]) && FlagPosition(kFlagBG1, format, pos[1]) &&
         FlagPosition(kFlagBG2, format, pos[2]);
}

// The masked bits of nibble `index` of a digit array set to those of `value`.
template <size_t N>
ZUKStatus SetMaskedValue(u8 (&values)[N], u8 index, u8 value, u8 mask) {
  // Bits outside the mask keep their old value. Writing 0x8 with mask 0x8 over 0x5 gives 0xD: the
  // flag is set and the digit stays 5.
  if (index >= N) return ZUK_STATUS_RANGE;
  values[index] = u8((value & mask) | (values[index] & ~mask));
  return ZUK_STATUS_SUCCESS;
}

// The masked bits of nibble `index` of a digit array.
template <size_t N>
ZUKStatus GetMaskedValue(const u8 (&values)[N], u8 index, u8& value, u8 mask) {
  // On a bad index `value` is left as it was, so callers that ignore the status must preset it.
  if (index >= N) return ZUK_STATUS_RANGE;
  value = values[index] & mask;
  return ZUK_STATUS_SUCCESS;
}

}  // namespace

//---------------------------------------------------------------------------------------------
// ZUKAncillaryData_Timecode

ZUKAncillaryData_Timecode::ZUKAncillaryData_Timecode() { Init(); }

// The base part is default-constructed on purpose: the assignment below copies the packet part
// together with the digits and binary groups.
ZUKAncillaryData_Timecode::ZUKAncillaryData_Timecode(const ZUKAncillaryData_Timecode& other) : ZUKAncillaryData() {
  Init();
  ZUKAncillaryData_Timecode::operator=(other);
}

// A null pointer is accepted and gives an empty timecode.
ZUKAncillaryData_Timecode::ZUKAncillaryData_Timecode(const ZUKAncillaryData_Timecode* other) {
  Init();
  if (other) ZUKAncillaryData_Timecode::operator=(*other);
}

// Takes over a generic packet but not a time: digits and groups stay zero until ParsePayloadData
// of a derived class decodes the payload.
ZUKAncillaryData_Timecode::ZUKAncillaryData_Timecode(const ZUKAncillaryData* other) : ZUKAncillaryData(other) {
  Init();
}

ZUKAncillaryData_Timecode::~ZUKAncillaryData_Timecode() {}

void ZUKAncillaryData_Timecode::Init() {
  for (u8& digit : m_timeDigits) digit = 0;
  for (u8& group : m_binaryGroup) group = 0;
}

void ZUKAncillaryData_Timecode::Clear() {
  ZUKAncillaryData::Clear();
  Init();
}

// The pointer constructor chosen here is the one for this class, so the digits are copied too. The
// caller owns the result, which is null when memory runs out.
ZUKAncillaryData* ZUKAncillaryData_Timecode::Clone() const { return new (std::nothrow) ZUKAncillaryData_Timecode(this); }

ZUKAncillaryData_Timecode& ZUKAncillaryData_Timecode::operator=(const ZUKAncillaryData_Timecode& other) {
  if (this != &other) {
    ZUKAncillaryData::operator=(other);
    for (int i = 0; i < kNumTimeDigits; ++i) m_timeDigits[i] = other.m_timeDigits[i];
    for (int i = 0; i < kNumBinaryGroups; ++i) m_binaryGroup[i] = other.m_binaryGroup[i];
  }
  return *this;
}

// The base class knows no payload layout, so it marks the data as not valid yet reports success.
// ATC and VITC supply the real decoding.
ZUKStatus ZUKAncillaryData_Timecode::ParsePayloadData() {
  SetReceivedDataValid(false);
  return ZUK_STATUS_SUCCESS;
}

ZUKStatus ZUKAncillaryData_Timecode::GeneratePayloadData() { return ZUK_STATUS_SUCCESS; }

ZUKAncDataType ZUKAncillaryData_Timecode::RecognizeThisAncillaryData(const ZUKAncillaryData*) {
  return ZUKAncDataType_Unknown;
}

ZUKStatus ZUKAncillaryData_Timecode::SetTimeHexValue(u8 digitIndex, u8 value, u8 mask) {
  return SetMaskedValue(m_timeDigits, digitIndex, value, mask);
}

ZUKStatus ZUKAncillaryData_Timecode::GetTimeHexValue(u8 digitIndex, u8& value, u8 mask) const {
  return GetMaskedValue(m_timeDigits, digitIndex, value, mask);
}

ZUKStatus ZUKAncillaryData_Timecode::SetBinaryGroupHexValue(u8 groupIndex, u8 value, u8 mask) {
  return SetMaskedValue(m_binaryGroup, groupIndex, value, mask);
}

ZUKStatus ZUKAncillaryData_Timecode::GetBinaryGroupHexValue(u8 groupIndex, u8& value, u8 mask) const {
  return GetMaskedValue(m_binaryGroup, groupIndex, value, mask);
}

// Parameters run from hours down while the array starts at the frame units, hence the reversed
// list. Digits too large for their mask are cut without an error: an hour tens of 5 is stored as
// 1.
ZUKStatus ZUKAncillaryData_Timecode::SetTimeDigits(u8 hourTens, u8 hourUnits, u8 minuteTens, u8 minuteUnits,
                                                   u8 secondTens, u8 secondUnits, u8 frameTens, u8 frameUnits) {
  const u8 digits[kNumTimeDigits] = {frameUnits, frameTens,  secondUnits, secondTens,
                                     minuteUnits, minuteTens, hourUnits,   hourTens};
  // The decrement sits inside the test, so the unsigned index runs from 7 to 0 and stops there.
  // The masks spare the flag bits that share the tens nibbles, which lets flags be set before or
  // after the time.
  for (u8 i = kNumTimeDigits; i-- > 0;) SetTimeHexValue(i, digits[i], kDigitMask[i]);
  return ZUK_STATUS_SUCCESS;
}

ZUKStatus ZUKAncillaryData_Timecode::GetTimeDigits(u8& hourTens, u8& hourUnits, u8& minuteTens, u8& minuteUnits,
                                                   u8& secondTens, u8& secondUnits, u8& frameTens,
                                                   u8& frameUnits) const {
  u8* digits[kNumTimeDigits] = {&frameUnits,  &frameTens,  &secondUnits, &secondTens,
                                &minuteUnits, &minuteTens, &hourUnits,   &hourTens};
  // The same masks strip the flags, so an hour tens nibble of 0xE reads as 2.
  for (u8 i = kNumTimeDigits; i-- > 0;) GetTimeHexValue(i, *digits[i], kDigitMask[i]);
  return ZUK_STATUS_SUCCESS;
}

// Group 1 goes to index 0 although it is the last parameter. The low four bits of each argument
// are kept.
ZUKStatus ZUKAncillaryData_Timecode::SetBinaryGroups(u8 bg8, u8 bg7, u8 bg6, u8 bg5, u8 bg4, u8 bg3, u8 bg2,
                                                     u8 bg1) {
  const u8 groups[kNumBinaryGroups] = {bg1, bg2, bg3, bg4, bg5, bg6, bg7, bg8};
  for (u8 i = kNumBinaryGroups; i-- > 0;) SetBinaryGroupHexValue(i, groups[i], 0x0F);
  return ZUK_STATUS_SUCCESS;
}

ZUKStatus ZUKAncillaryData_Timecode::GetBinaryGroups(u8& bg8, u8& bg7, u8& bg6, u8& bg5, u8& bg4, u8& bg3, u8& bg2,
                                                     u8& bg1) const {
  u8* groups[kNumBinaryGroups] = {&bg1, &bg2, &bg3, &bg4, &bg5, &bg6, &bg7, &bg8};
  for (u8 i = kNumBinaryGroups; i-- > 0;) GetBinaryGroupHexValue(i, *groups[i], 0x0F);
  return ZUK_STATUS_SUCCESS;
}

ZUKStatus ZUKAncillaryData_Timecode::SetFlagBit(u8 digit, u8 bit, bool value) {
  u8 current = 0;
  // This read serves as the check of the digit index; the masked write below keeps the
  // neighbouring bits by itself.
  ZUKStatus status = GetTimeHexValue(digit, current, 0xFF);
  if (status < 0) return status;
  const u8 mask = u8(1u << bit);
  return SetTimeHexValue(digit, value ? mask : 0, mask);
}

// A digit index out of range leaves the preset 0 in place, so the answer is then false.
bool ZUKAncillaryData_Timecode::GetFlagBit(u8 digit, u8 bit) const {
  u8 value = 0;
  GetTimeHexValue(digit, value, u8(1u << bit));
  return value != 0;
}

// Defines a setter and getter pair for a single-bit flag. Both look up the flag's place for the
// given format; on an unknown format number they return a range error, and the getter leaves its
// output unchanged.
#define ZUKANC_TC_FLAG_ACCESSORS(Name, Kind)                                                         \
  ZUKStatus ZUKAncillaryData_Timecode::Set##Name(bool flag, ZUKAncillaryData_Timecode_Format format) { \
    FlagPos pos;                                                                                     \
    if (!FlagPosition(Kind, format, pos)) return ZUK_STATUS_RANGE;                                   \
    return SetFlagBit(pos.digit, pos.bit, flag);                                                     \
  }                                                                                                  \
  ZUKStatus ZUKAncillaryData_Timecode::Get##Name(bool& flag, ZUKAncillaryData_Timecode_Format format) \
      const {                                                                                        \
    FlagPos pos;                                                                                     \
    if (!FlagPosition(Kind, format, pos)) return ZUK_STATUS_RANGE;                                   \
    flag = GetFlagBit(pos.digit, pos.bit);                                                           \
    return ZUK_STATUS_SUCCESS;                                                                       \
  }

ZUKANC_TC_FLAG_ACCESSORS(FieldIdFlag, kFlagFieldId)
ZUKANC_TC_FLAG_ACCESSORS(DropFrameFlag, kFlagDropFrame)
ZUKANC_TC_FLAG_ACCESSORS(ColorFrameFlag, kFlagColorFrame)
#undef ZUKANC_TC_FLAG_ACCESSORS

ZUKStatus ZUKAncillaryData_Timecode::SetBinaryGroupFlag(u8 flags, ZUKAncillaryData_Timecode_Format format) {
  FlagPos pos[3];
  if (!BinaryGroupFlagPositions(format, pos)) return ZUK_STATUS_RANGE;
  // Bit 0 of `flags` is BG0, bit 1 BG1 and bit 2 BG2. A value of 5 sets BG0 and BG2 and clears
  // BG1; higher bits are ignored.
  for (u8 i = 0; i < 3; ++i) SetFlagBit(pos[i].digit, pos[i].bit, (flags >> i) & 1);
  return ZUK_STATUS_SUCCESS;
}

ZUKStatus ZUKAncillaryData_Timecode::GetBinaryGroupFlag(u8& flags, ZUKAncillaryData_Timecode_Format format) const {
  FlagPos pos[3];
  if (!BinaryGroupFlagPositions(format, pos)) return ZUK_STATUS_RANGE;
  // Collected in a local value, so the caller's variable changes only once the format has been
  // accepted.
  u8 bits = 0;
  for (u8 i = 0; i < 3; ++i) bits = u8(bits | (GetFlagBit(pos[i].digit, pos[i].bit) ? 1u << i : 0u));
  flags = bits;
  return ZUK_STATUS_SUCCESS;
}

ZUKStatus ZUKAncillaryData_Timecode::SetTime(ZUKAncillaryData_Timecode_Format format, u32 hours, u32 minutes,
                                             u32 seconds, u32 frames) {
  const u32 fmt = u32(format);
  // The whole time is checked before the first write, so a refused time leaves the old digits and
  // field flag intact. Format 0 is refused here although the flag functions accept it.
  if (minutes >= 60 || seconds >= 60 || hours > 23 || fmt < 1 || fmt > 6 || frames >= FramesPerSecond(fmt))
    return ZUK_STATUS_RANGE;
  // At 60 frames, frame 37 sets the field ID flag and is stored as 37 / 2 = 18, digits 1 and 8.
  // For the slower formats the flag is not touched.
  if (HasFieldPairs(fmt)) {
    SetFieldIdFlag((frames & 1) != 0, format);
    frames /= 2;
  }
  return SetTimeDigits(u8(hours / 10), u8(hours % 10), u8(minutes / 10), u8(minutes % 10), u8(seconds / 10),
                       u8(seconds % 10), u8(frames / 10), u8(frames % 10));
}

ZUKStatus ZUKAncillaryData_Timecode::GetTime(ZUKAncillaryData_Timecode_Format format, u32& hours, u32& minutes,
                                             u32& seconds, u32& frames) const {
  u8 ht = 0, hu = 0, mt = 0, mu = 0, st = 0, su = 0, ft = 0, fu = 0;
  GetTimeDigits(ht, hu, mt, mu, st, su, ft, fu);
  hours = ht * 10u + hu;
  minutes = mt * 10u + mu;
  seconds = st * 10u + su;
  frames = ft * 10u + fu;
  // Reverses the pairing of SetTime: stored frame 18 with the field ID flag set gives 18 x 2 + 1 =
  // 37. The format must be the one used for writing, as the digits alone do not reveal it.
  if (HasFieldPairs(u32(format))) {
    bool fieldId = false;
    GetFieldIdFlag(fieldId, format);
    frames = frames * 2 + (fieldId ? 1 : 0);
  }
  return ZUK_STATUS_SUCCESS;
}

ZUKAncillaryData_Timecode_Format ZUKAncillaryData_Timecode::GetTimecodeFormatFromFrameRate(int64 timeScale,
                                                                                          int64 duration) {
  // A zero duration is not divided by; the rate becomes 0 and falls into the 24 frame format.
  const double rate = duration ? double(timeScale) / double(duration) : 0.0;
  // The limits lie between the nominal rates, so fractional ones land with their neighbours:
  // 30000/1001 is about 29.97 and gives the 30 frame format. Rates of 55 and above, 120 included,
  // give the 60 frame format.
  if (rate < 24.5) return kTCFormat24fps;
  if (rate < 28.0) return kTCFormat25fps;
  if (rate < 35.0) return kTCFormat30fps;
  if (rate < 49.0) return kTCFormat48fps;
  if (rate < 55.0) return kTCFormat50fps;
  return kTCFormat60fps;
}

// Shows the digits as stored. For the paired formats this is the pair number, so frame 37 at 60
// frames ends in ":18".
std::string ZUKAncillaryData_Timecode::TimecodeString() const {
  u8 ht = 0, hu = 0, mt = 0, mu = 0, st = 0, su = 0, ft = 0, fu = 0;
  GetTimeDigits(ht, hu, mt, mu, st, su, ft, fu);
  std::ostringstream oss;
  oss << unsigned(ht) << unsigned(hu) << ":" << unsigned(mt) << unsigned(mu) << ":" << unsigned(st) << unsigned(su)
      << ":" << unsigned(ft) << unsigned(fu);
  return oss.str();
}

std::ostream& ZUKAncillaryData_Timecode::Print(std::ostream& out, bool detailed) const {
  out << IDAsString() << "(" << ZUKAncDataCodingToString(GetDataCoding(), true) << ")" << std::endl;
  ZUKAncillaryData::Print(out, detailed);
  bool fieldId = false, dropFrame = false, colorFrame = false;
  u8 bgFlags = 0;
  // With no format at hand the flags are read in the 24/30 layout. For a 25 or 50 frame timecode
  // the field ID and two of the group flags printed here come from other positions.
  GetFieldIdFlag(fieldId, kTCFormatUnknown);
  GetDropFrameFlag(dropFrame, kTCFormatUnknown);
  GetColorFrameFlag(colorFrame, kTCFormatUnknown);
  GetBinaryGroupFlag(bgFlags, kTCFormatUnknown);
  u8 bg8 = 0, bg7 = 0, bg6 = 0, bg5 = 0, bg4 = 0, bg3 = 0, bg2 = 0, bg1 = 0;
  GetBinaryGroups(bg8, bg7, bg6, bg5, bg4, bg3, bg2, bg1);
  out << std::endl << "Base Timecode Info:";
  out << std::endl << "Time: " << TimecodeString();
  out << std::endl << "Field ID Flag: " << (fieldId ? "f1" : "f0");
  out << std::endl << "Drop Frame Flag: " << (dropFrame ? "Drop" : "Non-drop");
  out << std::endl << "Color Frame: " << (colorFrame ? "On" : "Off");
  out << std::endl
      << "Binary Group: " << unsigned(bg8) << unsigned(bg7) << ":" << unsigned(bg6) << unsigned(bg5) << ":"
      << unsigned(bg4) << unsigned(bg3) << ":" << unsigned(bg2) << unsigned(bg1);
  out << std::endl << "BG Flag: " << unsigned(bgFlags);
  return out;
}

//---------------------------------------------------------------------------------------------
// ZUKAncillaryData_Timecode_ATC

ZUKAncillaryData_Timecode_ATC::ZUKAncillaryData_Timecode_ATC() { Init(); }

ZUKAncillaryData_Timecode_ATC::ZUKAncillaryData_Timecode_ATC(const ZUKAncillaryData_Timecode_ATC& other)
    : ZUKAncillaryData_Timecode() {
  Init();
  ZUKAncillaryData_Timecode_ATC::operator=(other);
}

ZUKAncillaryData_Timecode_ATC::ZUKAncillaryData_Timecode_ATC(const ZUKAncillaryData_Timecode_ATC* other) {
  Init();
  if (other) ZUKAncillaryData_Timecode_ATC::operator=(*other);
}

// The received payload is kept, but digits and DBB bytes start at zero, so ParsePayloadData must
// run before a time is read.
ZUKAncillaryData_Timecode_ATC::ZUKAncillaryData_Timecode_ATC(const ZUKAncillaryData* other)
    : ZUKAncillaryData_Timecode(other) {
  Init();
}

ZUKAncillaryData_Timecode_ATC::~ZUKAncillaryData_Timecode_ATC() {}

// Sets the packet's identity as well as the DBB bytes. The constructors, Clear and a failed parse
// all go through it; it leaves the time digits alone.
void ZUKAncillaryData_Timecode_ATC::Init() {
  SetAncillaryDataType(ZUKAncDataType_Timecode_ATC);
  SetDataCoding(ZUKAncDataCoding_Digital);
  SetDID(0x60);
  SetSID(0x60);
  m_dbb1 = 0;
  m_dbb2 = 0;
}

void ZUKAncillaryData_Timecode_ATC::Clear() {
  // The base class is cleared first; Init then puts the ATC type and IDs back.
  ZUKAncillaryData_Timecode::Clear();
  Init();
}

ZUKAncillaryData* ZUKAncillaryData_Timecode_ATC::Clone() const {
  return new (std::nothrow) ZUKAncillaryData_Timecode_ATC(this);
}

ZUKAncillaryData_Timecode_ATC& ZUKAncillaryData_Timecode_ATC::operator=(const ZUKAncillaryData_Timecode_ATC& other) {
  if (this != &other) {
    // Copies the packet, digits and binary groups in one step; the two DBB bytes are what this
    // class adds.
    ZUKAncillaryData_Timecode::operator=(other);
    m_dbb1 = other.m_dbb1;
    m_dbb2 = other.m_dbb2;
  }
  return *this;
}

ZUKStatus ZUKAncillaryData_Timecode_ATC::SetDBB1(u8 dbb1) {
  m_dbb1 = dbb1;
  return ZUK_STATUS_SUCCESS;
}

ZUKStatus ZUKAncillaryData_Timecode_ATC::GetDBB1(u8& dbb1) const {
  dbb1 = m_dbb1;
  return ZUK_STATUS_SUCCESS;
}

ZUKStatus ZUKAncillaryData_Timecode_ATC::SetDBB2(u8 dbb2) {
  m_dbb2 = dbb2;
  return ZUK_STATUS_SUCCESS;
}

ZUKStatus ZUKAncillaryData_Timecode_ATC::GetDBB2(u8& dbb2) const {
  dbb2 = m_dbb2;
  return ZUK_STATUS_SUCCESS;
}

ZUKStatus ZUKAncillaryData_Timecode_ATC::SetDBB(u8 dbb1, u8 dbb2) {
  SetDBB1(dbb1);
  return SetDBB2(dbb2);
}

ZUKStatus ZUKAncillaryData_Timecode_ATC::GetDBB(u8& dbb1, u8& dbb2) const {
  GetDBB1(dbb1);
  return GetDBB2(dbb2);
}

ZUKStatus ZUKAncillaryData_Timecode_ATC::SetDBB1PayloadType(ZUKAncillaryData_Timecode_ATC_DBB1PayloadType type) {
  if (type != ZUKAncillaryData_Timecode_ATC_DBB1PayloadType_VITC2) SetLocationLineNumber(9);
  return SetDBB1(u8(type));
}

ZUKStatus ZUKAncillaryData_Timecode_ATC::GetDBB1PayloadType(ZUKAncillaryData_Timecode_ATC_DBB1PayloadType& type) const {
  u8 dbb1 = 0;
  GetDBB1(dbb1);
  // Just the listed codes are passed through; other DBB1 values are reported as Unknown. The
  // status is success in both cases, so callers must look at the type.
  switch (dbb1) {
    case 0x00:
    case 0x01:
    case 0x02:
    case 0x06:
    case 0x07:
    case 0x7D:
    case 0x7E:
    case 0x7F:
      type = ZUKAncillaryData_Timecode_ATC_DBB1PayloadType(dbb1);
      break;
    default:
      type = ZUKAncillaryData_Timecode_ATC_DBB1PayloadType_Unknown;
      break;
  }
  return ZUK_STATUS_SUCCESS;
}

// Encodes the digits, binary groups and DBB bytes into the payload. The members are the source, so
// call it again after changing one of them.
ZUKStatus ZUKAncillaryData_Timecode_ATC::GeneratePayloadData() {
  SetDID(0x60);
  SetSID(0x60);
  SetLocationHorizOffset(ZUKAncHorizOffset_AnyHanc);
  // The buffer must have its size before the loops write bytes 0 to 15; on failure the status is
  // returned before the payload is touched.
  const ZUKStatus status = AllocDataMemory(kPayloadSize);
  if (status < 0) return status;
  u8 dbb1 = 0, dbb2 = 0;
  GetDBB(dbb1, dbb2);
  ZUKAncByteVector& payload = PayloadBytes();
  for (u8 i = 0; i < 8; ++i) {
    u8 digit = 0, group = 0;
    // The full nibble is taken, so the flag bits that share it travel with the digit.
    GetTimeHexValue(i, digit, 0x0F);
    GetBinaryGroupHexValue(i, group, 0x0F);
    // Time digits fill the high nibbles of the even bytes and binary groups those of the odd
    // bytes. Digit 8 with group 3 at index 0 gives 0x80, 0x30.
    payload[2 * i] = u8(digit << 4);
    payload[2 * i + 1] = u8(group << 4);
  }
  for (u8 k = 0; k < 8; ++k) {
    // Bit 3 of a byte carries one DBB bit, lowest first: DBB1 across bytes 0-7, DBB2 across bytes
    // 8-15. With DBB1 = 0x01 just byte 0 is changed, from 0x80 to 0x88.
    if ((dbb1 >> k) & 1) payload[k] |= 0x08;
    if ((dbb2 >> k) & 1) payload[8 + k] |= 0x08;
  }
  // Done last, after the ID and payload bytes have their final values.
  SetChecksum(Calculate8BitChecksum());
  return ZUK_STATUS_SUCCESS;
}

ZUKStatus ZUKAncillaryData_Timecode_ATC::ParsePayloadData() {
  const ZUKAncByteVector& payload = PayloadBytes();
  // Both the data count and the real vector size are tested, because the loops below read up to
  // byte 15.
  if (GetDC() < kPayloadSize || payload.size() < kPayloadSize) {
    Init();
    SetReceivedDataValid(false);
    return ZUK_STATUS_FAIL;
  }
  u8 dbb1 = 0, dbb2 = 0;
  for (u8 i = 0; i < 8; ++i) {
    // The high nibble holds digit and flags together, so this single write restores both. The DBB
    // bit in the low nibble is dropped by the shift.
    SetTimeHexValue(i, u8(payload[2 * i] >> 4), 0x0F);
    SetBinaryGroupHexValue(i, u8(payload[2 * i + 1] >> 4), 0x0F);
  }
  for (u8 k = 0; k < 8; ++k) {
    // Reverses the spreading done when encoding: bit 3 of byte k becomes bit k of DBB1, and that
    // of byte 8 + k becomes bit k of DBB2.
    if (payload[k] & 0x08) dbb1 |= u8(1u << k);
    if (payload[8 + k] & 0x08) dbb2 |= u8(1u << k);
  }
  SetDBB(dbb1, dbb2);
  SetReceivedDataValid(true);
  return ZUK_STATUS_SUCCESS;
}

ZUKAncDataType ZUKAncillaryData_Timecode_ATC::RecognizeThisAncillaryData(const ZUKAncillaryData* packet) {
  return IsDigitalPacket(packet, 0x60, 0x60, kPayloadSize) ? ZUKAncDataType_Timecode_ATC : ZUKAncDataType_Unknown;
}

std::ostream& ZUKAncillaryData_Timecode_ATC::Print(std::ostream& out, bool detailed) const {
  ZUKAncillaryData_Timecode::Print(out, detailed);
  u8 dbb1 = 0, dbb2 = 0;
  GetDBB(dbb1, dbb2);
  out << std::endl
      << "DBB1: 0x" << std::hex << std::uppercase << std::setw(2) << std::setfill('0') << unsigned(dbb1);
  // The field width applies to one output and must be repeated, while hex, capitals and the zero
  // fill carry over from the line above. They are reset at the end so the caller's later output is
  // not affected.
  out << std::endl << "DBB2: 0x" << std::setw(2) << unsigned(dbb2) << std::dec << std::nouppercase << std::setfill(' ');
  return out;
}

//---------------------------------------------------------------------------------------------
// ZUKAncillaryData_Timecode_VITC

namespace {
const u8 kVitcLow = 0x10;
const u8 kVitcHigh = 0xC0;
const u8 kVitcThreshold = 102;  // above: high
// Sample values for an edge between two bits, ending at the full high or low level. Against the
// threshold of 102 the second rise sample (0x68, 104) already counts as high.
const u8 kRise4[4] = {0x2A, 0x68, 0xA6, 0xC0};
const u8 kFall4[4] = {0xA6, 0x68, 0x2A, 0x10};
const u8 kRise3[3] = {0x3C, 0x94, 0xC0};
const u8 kFall3[3] = {0x94, 0x3C, 0x10};
// Blank samples before the first group. Nine groups of five bit pairs at 15 samples follow, so the
// signal ends at 26 + 9 x 75 = 701.
const u32 kVitcFirstGroup = 26;
// Eight groups with a time digit and a binary group each, plus the CRC group.
const u32 kVitcGroups = 9;

class VitcCrc {
 public:
  // Rotates the register left and adds the bit at the bottom. Feeding the register's own value
  // back, highest bit first, cancels it to 0, which is what DecodeLine tests for.
  void Add(bool bit) { m_reg = u8(u8((m_reg << 1) | (m_reg >> 7)) ^ (bit ? 1 : 0)); }
  u8 Value() const { return m_reg; }

 private:
  u8 m_reg = 0;
};

// Writes the samples that lead into a bit and moves `pos` on. Equal bits give a flat level;
// otherwise a rising or falling ramp of three or four samples is used.
void WriteTransition(u8* samples, u32& pos, bool from, bool to, bool fourSamples) {
  const u32 n = fourSamples ? 4 : 3;
  for (u32 i = 0; i < n; ++i) {
    u8 value;
    if (from == to)
      value = from ? kVitcHigh : kVitcLow;
    else if (to)
      value = fourSamples ? kRise4[i] : kRise3[i];
    else
      value = fourSamples ? kFall4[i] : kFall3[i];
    samples[pos++] = value;
  }
}

// One pair of VITC bits: 8 samples for the first, 7 for the second.
void DoVITCBitPair(u8* samples, u32& pos, bool previousBit, bool firstBit, bool secondBit) {
  // The level before the pair decides the first ramp, so pairs must be written in line order with
  // the true last bit. The counts are 4 + 4 for the first bit and 3 + 4 for the second.
  WriteTransition(samples, pos, previousBit, firstBit, true);
  for (int i = 0; i < 4; ++i) samples[pos++] = firstBit ? kVitcHigh : kVitcLow;
  WriteTransition(samples, pos, firstBit, secondBit, false);
  for (int i = 0; i < 4; ++i) samples[pos++] = secondBit ? kVitcHigh : kVitcLow;
}
}  // namespace

ZUKAncillaryData_Timecode_VITC::ZUKAncillaryData_Timecode_VITC() {
  Init();
  SetLocationLineNumber(kDefaultLine);
}

ZUKAncillaryData_Timecode_VITC::ZUKAncillaryData_Timecode_VITC(const ZUKAncillaryData_Timecode_VITC& other)
    : ZUKAncillaryData_Timecode() {
  Init();
  ZUKAncillaryData_Timecode_VITC::operator=(other);
}

// A copy takes the line from its source; just the null case needs the default line.
ZUKAncillaryData_Timecode_VITC::ZUKAncillaryData_Timecode_VITC(const ZUKAncillaryData_Timecode_VITC* other) {
  Init();
  if (other)
    ZUKAncillaryData_Timecode_VITC::operator=(*other);
  else
    SetLocationLineNumber(kDefaultLine);
}

// A VITC packet made from a received packet keeps the line it arrived on (277 stays 277).
ZUKAncillaryData_Timecode_VITC::ZUKAncillaryData_Timecode_VITC(const ZUKAncillaryData* other)
    : ZUKAncillaryData_Timecode(other) {
  Init();
}

ZUKAncillaryData_Timecode_VITC::~ZUKAncillaryData_Timecode_VITC() {}

// Leaves the line number alone, so that the constructor taking a received packet can use it.
// Default construction and Clear set the line themselves.
void ZUKAncillaryData_Timecode_VITC::Init() {
  SetAncillaryDataType(ZUKAncDataType_Timecode_VITC);
  SetDataCoding(ZUKAncDataCoding_Raw);
  SetDID(0);
  SetSID(0);
  m_vitcType = ZUKAncillaryData_Timecode_VITC_Type_Unknown;
}

void ZUKAncillaryData_Timecode_VITC::Clear() {
  ZUKAncillaryData_Timecode::Clear();
  Init();
  SetLocationLineNumber(kDefaultLine);
}

ZUKAncillaryData* ZUKAncillaryData_Timecode_VITC::Clone() const {
  return new (std::nothrow) ZUKAncillaryData_Timecode_VITC(this);
}

ZUKAncillaryData_Timecode_VITC& ZUKAncillaryData_Timecode_VITC::operator=(const ZUKAncillaryData_Timecode_VITC& other) {
  if (this != &other) {
    ZUKAncillaryData_Timecode::operator=(other);
    m_vitcType = other.m_vitcType;
  }
  return *this;
}

ZUKStatus ZUKAncillaryData_Timecode_VITC::SetVITCDataType(ZUKAncillaryData_Timecode_VITC_Type type) {
  // The unknown type cannot be set through this call; it results from Init or from a failed CRC
  // match in DecodeLine.
  if (u32(type) < 1 || u32(type) > 3) return ZUK_STATUS_RANGE;
  m_vitcType = type;
  return ZUK_STATUS_SUCCESS;
}

std::string ZUKAncillaryData_Timecode_VITC::VITCTypeToString(ZUKAncillaryData_Timecode_VITC_Type type) {
  switch (type) {
    case ZUKAncillaryData_Timecode_VITC_Type_Timecode:
      return "timecode (CRC=0x00)";
    case ZUKAncillaryData_Timecode_VITC_Type_FilmData:
      return "RP-201 Film Data (CRC=0xFF)";
    case ZUKAncillaryData_Timecode_VITC_Type_ProdData:
      return "RP-201 Prod Data (CRC=0x0F)";
    default:
      return "??";
  }
}

// Draws the line as 8-bit samples: blank lead, eight data groups, CRC group, then blank to the
// end. A null pointer is ignored; otherwise the array must hold kSamplesPerLine bytes.
void ZUKAncillaryData_Timecode_VITC::EncodeLine(u8* samples) const {
  if (!samples) return;
  for (u32 i = 0; i < kVitcFirstGroup; ++i) samples[i] = kVitcLow;
  u32 pos = kVitcFirstGroup;
  VitcCrc crc;
  bool previous = false;
  // Keeps waveform and CRC in step: the pair is drawn, both bits enter the CRC, and the last bit
  // is kept as the starting level of the next pair.
  auto writePair = [&](bool first, bool second) {
    DoVITCBitPair(samples, pos, previous, first, second);
    crc.Add(first);
    crc.Add(second);
    previous = second;
  };
  for (u8 g = 0; g < 8; ++g) {
    u8 digit = 0, group = 0;
    GetTimeHexValue(g, digit, 0x0F);
    GetBinaryGroupHexValue(g, group, 0x0F);
    // The digit with its flags forms the low half and the binary group the high half. Digit 5 and
    // group 0xA give 0xA5, sent lowest bit first as 1 0 1 0 0 1 0 1.
    const u8 byte = u8(digit | (group << 4));
    // A high and a low bit open the group; the falling edge between them is what DecodeLine locks
    // on to.
    writePair(true, false);
    for (int b = 0; b < 8; b += 2) writePair((byte >> b) & 1, (byte >> (b + 1)) & 1);
  }
  writePair(true, false);  // synchronising pair of the CRC group
  // Read after the CRC group's synchronising pair, because the decoder counts that pair too, and
  // before the CRC bits themselves enter the register.
  u8 crcByte = crc.Value();
  switch (GetVITCDataType()) {
    case ZUKAncillaryData_Timecode_VITC_Type_FilmData:
      // Inverting the CRC makes the decoder's remainder 0xFF instead of 0, which marks film data.
      // Production data flips the low four bits and leaves 0x0F.
      crcByte = u8(~crcByte);
      break;
    case ZUKAncillaryData_Timecode_VITC_Type_ProdData:
      crcByte ^= 0x0F;
      break;
    default:
      break;
  }
  // Highest bit first, unlike the data bytes, so that the bits cancel the rotating register in the
  // decoder.
  for (int b = 7; b > 0; b -= 2) writePair((crcByte >> b) & 1, (crcByte >> (b - 1)) & 1);
  // pos is now 701.
  for (u32 i = 0; i < 4; ++i) samples[pos++] = previous ? kFall4[i] : kVitcLow;
  while (pos < kSamplesPerLine) samples[pos++] = kVitcLow;
}

// Finds the first edge, samples nine groups and accepts the line when the CRC remainder is one of
// three known values. Digits and groups are stored only after that, so a rejected line leaves the
// old time in place.
bool ZUKAncillaryData_Timecode_VITC::DecodeLine(const u8* samples) {
  if (!samples) return false;
  // Every position below is checked against the line before it is read.
  auto high = [samples](u32 index) { return samples[index] > kVitcThreshold; };
  // Sample 10 must still be blank, and the first high sample must then come by sample 29. On a
  // line from EncodeLine it is found at 27, the second sample of the first ramp.
  if (high(10)) return false;
  u32 start = 0;
  for (u32 i = 11; i <= 29; ++i) {
    if (high(i)) {
      start = i;
      break;
    }
  }
  // Three more high samples are required, so a short spike is not taken for the first
  // synchronising bit.
  if (!start || !high(start + 1) || !high(start + 2) || !high(start + 3)) return false;
  // Distances from the synchronising edge to a point in the flat part of the eight data bits. With
  // the edge at 35, bit 0 is read at 46, inside its flat run of 45 to 48.
  static const u32 kBitOffsets[8] = {11, 18, 26, 33, 41, 48, 56, 63};
  VitcCrc crc;
  u8 bytes[kVitcGroups] = {0};
  u32 pos = start + 3;
  for (u32 g = 0; g < kVitcGroups; ++g) {
    u32 sync0 = 0;
    // Looks for the falling edge in the next seven samples. Finding it anew for each group keeps
    // small timing errors from adding up along the line.
    for (u32 i = pos + 1; i <= pos + 7 && i < kSamplesPerLine; ++i) {
      if (!high(i)) {
        sync0 = i;
        break;
      }
    }
    // Zero means that no edge was found, as a real one lies beyond the start. The second test
    // covers the farthest sample, that of bit 7 at offset 63.
    if (!sync0 || sync0 + 63 >= kSamplesPerLine) return false;
    // The synchronising pair enters the CRC as a fixed 1 and 0, matching what the encoder counted.
    crc.Add(true);
    crc.Add(false);
    u8 byte = 0;
    for (u32 b = 0; b < 8; ++b) {
      const bool bit = high(sync0 + kBitOffsets[b]);
      crc.Add(bit);
      if (bit) byte |= u8(1u << b);
    }
    bytes[g] = byte;
    // Lands a few samples before the next falling edge. With the edge at 35 this gives 106, and
    // the next edge of an encoded line is at 110, within the search window.
    pos = sync0 + 71;
  }
  // The remainder tells the kind of data as well as its integrity, mirroring the changes
  // EncodeLine makes to the CRC byte.
  switch (crc.Value()) {
    case 0x00:
      m_vitcType = ZUKAncillaryData_Timecode_VITC_Type_Timecode;
      break;
    case 0xFF:
      m_vitcType = ZUKAncillaryData_Timecode_VITC_Type_FilmData;
      break;
    case 0x0F:
      m_vitcType = ZUKAncillaryData_Timecode_VITC_Type_ProdData;
      break;
    default:
      m_vitcType = ZUKAncillaryData_Timecode_VITC_Type_Unknown;
      return false;
  }
  // Eight of the nine bytes carry data; the last is the CRC and is not stored.
  for (u8 g = 0; g < 8; ++g) {
    SetTimeHexValue(g, bytes[g] & 0x0F, 0x0F);
    SetBinaryGroupHexValue(g, u8(bytes[g] >> 4), 0x0F);
  }
  return true;
}

ZUKStatus ZUKAncillaryData_Timecode_VITC::GeneratePayloadData() {
  SetDID(0);
  SetSID(0);
  // The samples need the full line length in place before EncodeLine writes through the raw
  // pointer.
  const ZUKStatus status = AllocDataMemory(kSamplesPerLine);
  if (status < 0) return status;
  EncodeLine(PayloadBytes().data());
  SetChecksum(Calculate8BitChecksum());
  return ZUK_STATUS_SUCCESS;
}

ZUKStatus ZUKAncillaryData_Timecode_VITC::ParsePayloadData() {
  // DecodeLine gets a bare pointer and assumes a full line, so both the data count and the vector
  // size are tested first.
  if (GetDC() < kSamplesPerLine || PayloadBytes().size() < kSamplesPerLine) {
    Init();
    SetReceivedDataValid(false);
    return ZUK_STATUS_FAIL;
  }
  // A line that cannot be decoded still returns success; the failure shows in the
  // received-data-valid flag, which callers have to check.
  SetReceivedDataValid(DecodeLine(PayloadBytes().data()));
  return ZUK_STATUS_SUCCESS;
}

ZUKAncDataType ZUKAncillaryData_Timecode_VITC::RecognizeThisAncillaryData(const ZUKAncillaryData* packet) {
  if (!packet || packet->GetDataCoding() != ZUKAncDataCoding_Raw) return ZUKAncDataType_Unknown;
  const u16 line = packet->GetLocationLineNumber();
  return (line == 14 || line == 277) ? ZUKAncDataType_Timecode_VITC : ZUKAncDataType_Unknown;
}

std::ostream& ZUKAncillaryData_Timecode_VITC::Print(std::ostream& out, bool detailed) const {
  out << IDAsString() << "(" << ZUKAncDataCodingToString(GetDataCoding(), true) << ")" << std::endl;
  ZUKAncillaryData_Timecode::Print(out, detailed);
  out << std::endl << "VITC Type: " << VITCTypeToString(GetVITCDataType());
  return out;
}
