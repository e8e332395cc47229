// XDS decoder: packet assembly per type and the packet reports.
#include "kdr7xdsdecodechannel608.h"
#include "kdr7cctextformat.h"

#include <cstring>
#include <iomanip>
#include <new>
#include <ostream>
#include <sstream>

namespace {

uint32_t gXDSInstanceTally = 0;
// Bit of the log mask that switches on all XDS output; with it off, packets are still collected
// but not printed.
const uint64_t kXDSLogBit = 0x2;

enum CollectorKind { kNone, kBytes, kText };
// Tests on the number of collected bytes that ReportPacket applies before it reads the payload;
// kAlways accepts any count.
enum CountTest { kAlways, kEqual, kAtLeast, kFourOrSix };

// Describes one packet type: how it is recognised, how its payload is stored and when it is
// complete enough to print.
struct TypeInfo {
  const char* name;
  KDR7_CC608_XDSClass xdsClass;
  uint8_t code;
  CollectorKind kind;
  // Limits byte collectors only; text collectors are bounded by the length test in ClassData.
  int32_t capacity;
  CountTest test;
  int32_t testValue;
  // Message logged instead of the report when the count test fails.
  const char* incomplete;
};

// The position in this table is the type number, and the cases in ReportPacket use the same
// numbers, so an entry inserted in the middle would shift every later report. Entry 0 stands for
// an unrecognised type. For types whose report reads fixed positions, the test value must cover
// the highest index used: Composite Packet #2 reads up to b[13] and therefore demands 14 bytes.
const TypeInfo kTypes[kKDR7XDSNumTypes] = {
    {"Unknown Type", KDR7_CC608_XDSClass_Unknown, 0, kNone, 0, kAlways, 0, ""},
    {"Program ID Number", KDR7_CC608_XDSClass_Current, 0x01, kBytes, 4, kEqual, 4, "Program ID data is incomplete"},
    {"Length/Time-in-Show", KDR7_CC608_XDSClass_Current, 0x02, kBytes, 6, kAtLeast, 2,
     "Length/Time-in-Show data is incomplete"},
    {"Program Name", KDR7_CC608_XDSClass_Current, 0x03, kText, 32, kAlways, 0, ""},
    {"Program Type", KDR7_CC608_XDSClass_Current, 0x04, kBytes, 32, kAtLeast, 1, "Program Type data is incomplete"},
    {"Content Advisory", KDR7_CC608_XDSClass_Current, 0x05, kBytes, 2, kEqual, 2,
     "Content Advisory data is incomplete"},
    {"Audio Services", KDR7_CC608_XDSClass_Current, 0x06, kBytes, 2, kEqual, 2, "Audio Services data is incomplete"},
    {"Caption Services", KDR7_CC608_XDSClass_Current, 0x07, kBytes, 8, kAtLeast, 1,
     "Captioning Services data is incomplete"},
    {"Copy and Redistribution Control", KDR7_CC608_XDSClass_Current, 0x08, kBytes, 2, kEqual, 2,
     "Copy and Redistribution data is incomplete"},
    {"Composite Packet #1", KDR7_CC608_XDSClass_Current, 0x0C, kBytes, 32, kAtLeast, 10,
     "Composite Packet #1 data is incomplete"},
    {"Composite Packet #2", KDR7_CC608_XDSClass_Current, 0x0D, kBytes, 32, kAtLeast, 14,
     "Composite Packet #2 data is incomplete"},
    {"Program Description Row 1", KDR7_CC608_XDSClass_Current, 0x10, kText, 32, kAlways, 0, ""},
    {"Program Description Row 2", KDR7_CC608_XDSClass_Current, 0x11, kText, 32, kAlways, 0, ""},
    {"Program Description Row 3", KDR7_CC608_XDSClass_Current, 0x12, kText, 32, kAlways, 0, ""},
    {"Program Description Row 4", KDR7_CC608_XDSClass_Current, 0x13, kText, 32, kAlways, 0, ""},
    {"Program Description Row 5", KDR7_CC608_XDSClass_Current, 0x14, kText, 32, kAlways, 0, ""},
    {"Program Description Row 6", KDR7_CC608_XDSClass_Current, 0x15, kText, 32, kAlways, 0, ""},
    {"Program Description Row 7", KDR7_CC608_XDSClass_Current, 0x16, kText, 32, kAlways, 0, ""},
    {"Program Description Row 8", KDR7_CC608_XDSClass_Current, 0x17, kText, 32, kAlways, 0, ""},
    {"Network Name", KDR7_CC608_XDSClass_Channel, 0x01, kText, 32, kAlways, 0, ""},
    {"Call Letters", KDR7_CC608_XDSClass_Channel, 0x02, kBytes, 6, kFourOrSix, 0, "Call Letters data is incomplete"},
    {"Tape Delay", KDR7_CC608_XDSClass_Channel, 0x03, kBytes, 6, kEqual, 2, "Tape Delay data is incomplete"},
    {"Transmission Signal ID", KDR7_CC608_XDSClass_Channel, 0x04, kBytes, 4, kEqual, 4,
     "Transmission Signal ID data is incomplete"},
    {"Time of Day", KDR7_CC608_XDSClass_Misc, 0x01, kBytes, 6, kEqual, 6, "Time of Day data is incomplete"},
    {"Impulse Capture ID", KDR7_CC608_XDSClass_Misc, 0x02, kBytes, 6, kEqual, 6,
     "Impulse Capture ID data is incomplete"},
    {"Supplemental Data Location", KDR7_CC608_XDSClass_Misc, 0x03, kBytes, 32, kAtLeast, 1,
     "Supplemental Data Location data is incomplete"},
    {"Local Time Zone", KDR7_CC608_XDSClass_Misc, 0x04, kBytes, 2, kEqual, 2, "Local Time Zone data is incomplete"},
    {"Out of Band Channel", KDR7_CC608_XDSClass_Misc, 0x40, kBytes, 2, kEqual, 2,
     "Out of Band Channel data is incomplete"},
    {"Channel Map Pointer", KDR7_CC608_XDSClass_Misc, 0x41, kBytes, 2, kEqual, 2,
     "Channel Map Pointer data is incomplete"},
    {"Channel Map Header", KDR7_CC608_XDSClass_Misc, 0x42, kBytes, 4, kEqual, 4,
     "Channel Map Header data is incomplete"},
    {"Channel Map", KDR7_CC608_XDSClass_Misc, 0x43, kBytes, 10, kAtLeast, 2, "Channel Map data is incomplete"},
    {"National Weather Service Code", KDR7_CC608_XDSClass_PublicService, 0x01, kText, 32, kAlways, 0, ""},
    {"National Weather Service Message", KDR7_CC608_XDSClass_PublicService, 0x02, kText, 32, kAlways, 0, ""},
};

using kdr7cctext::Dec2;
using kdr7cctext::Hex2;

// Stops at the first null, which may be padding, at `to`, or once maxChars characters have been
// taken.
std::string BytesAsText(const uint8_t* bytes, int32_t from, int32_t to, int32_t maxChars = 33) {
  std::string text;
  for (int32_t i = from; i < to && bytes[i] && int32_t(text.size()) < maxChars; ++i) text += char(bytes[i]);
  return text;
}

std::string ContentAdvisory(uint8_t b0, uint8_t b1) {
  // Combines bits 3 to 5 of the first byte with bit 3 of the second into a number that selects the
  // rating system. For 0x48 0x44 the key is 1, so the low three bits of the second byte pick
  // TV-PG.
  const unsigned key = ((b0 >> 3) & 0x07) | (b1 & 0x08);
  // An even key means bit 3 of the first byte is clear; the film rating then lies in the low bits
  // of that same byte, so 0x43 yields PG-13.
  if (key % 2 == 0) {
    static const char* const mpa[8] = {"N/A", "G", "PG", "PG-13", "R", "NC-17", "X", "Not Rated"};
    return std::string("MPA: ") + mpa[b0 & 0x07];
  }
  // These are the keys whose lowest two bits are 01; the two higher bits do not affect the choice
  // of system.
  if (key == 1 || key == 5 || key == 9 || key == 13) {
    static const char* const tv[8] = {"None", "TV-Y", "TV-Y7", "TV-G", "TV-PG", "TV-14", "TV-MA", "None"};
    return std::string("US TV Parental Guidelines: ") + tv[b1 & 0x07] + " ()";
  }
  if (key == 3) {
    static const char* const en[8] = {"E - Exempt",
                                      "C - Children",
                                      "C8+ - Children 8 years and older",
                                      "G - General",
                                      "PG - Parental Guidance",
                                      "14+ - Viewers 14 years and older",
                                      "18+ - Adult Programming",
                                      "Undefined"};
    return std::string("Canadian English Language Rating: ") + en[b1 & 0x07];
  }
  if (key == 7) {
    static const char* const fr[8] = {"E", "G", "8 ans+", "13 ans+", "16 ans+", "18 ans+", "Undefined", "Undefined"};
    return std::string("Canadian French Language Rating: ") + fr[b1 & 0x07];
  }
  // Reached by keys 11 and 15, the only ones left.
  return "Reserved: Not defined";
}

}  // namespace

bool CKDR7XDSDecodeChannel608::Create(ZUKRefPtr<CKDR7XDSDecodeChannel608>& holder) {
  holder = static_cast<CKDR7XDSDecodeChannel608*>(nullptr);
  // The nothrow form yields null when memory runs out, which the return value passes on to the
  // caller.
  holder = new (std::nothrow) CKDR7XDSDecodeChannel608();
  return holder.Get() != nullptr;
}

CKDR7XDSDecodeChannel608::CKDR7XDSDecodeChannel608()
    : CKDR7CaptionLogConfig(""), mCallback(nullptr), mCallbackUserData(nullptr) {
  // The running number gives each decoder its own label, so that log lines of several instances
  // can be told apart.
  SetLogLabel("XDSDecodeChannel608-" + std::to_string(++gXDSInstanceTally));
  CKDR7XDSDecodeChannel608::Init();
}

CKDR7XDSDecodeChannel608::~CKDR7XDSDecodeChannel608() {}

// Forgets the current class and type and empties every collector, but leaves the subscription
// alone, so a callback survives Reset. Collector must remain plain data, because it is cleared
// with memset here and in ClassData.
void CKDR7XDSDecodeChannel608::Init() {
  mClass = KDR7_CC608_XDSClass_Unknown;
  mType = 0;
  std::memset(mCollectors, 0, sizeof mCollectors);
}

void CKDR7XDSDecodeChannel608::Reset() { Init(); }

std::string CKDR7XDSDecodeChannel608::GetClassString(KDR7_CC608_XDSClass xdsClass) {
  static const char* const names[8] = {"Unknown", "Current",        "Future",   "Channel",
                                       "Misc",    "Public Service", "Reserved", "Private Data"};
  return xdsClass < 8 ? names[xdsClass] : "Unknown";
}

std::string CKDR7XDSDecodeChannel608::GetTypeString(KDR7_CC608_XDSType xdsType) {
  return xdsType < kKDR7XDSNumTypes ? kTypes[xdsType].name : "Unknown Type";
}

// Tells from a control pair which caption, text or XDS channel it addresses. The bytes must be
// free of parity, and any field value other than field 1 counts as field 2.
KDR7Line21Channel CKDR7XDSDecodeChannel608::GetCurrentChannel(uint8_t char1, uint8_t char2, KDR7Line21Field field) {
  const bool field1 = field == KDR7_CC608_Field1;
  // Text Restart (0x2A) and Resume Text Display (0x2B) switch to a text channel. This test has to
  // come first, because 0x14, 0x15, 0x1C and 0x1D also lie within the caption ranges below.
  if ((char1 == 0x14 || char1 == 0x15 || char1 == 0x1C || char1 == 0x1D) && (char2 == 0x2A || char2 == 0x2B)) {
    if (char1 <= 0x15) return field1 ? KDR7_CC608_Text1 : KDR7_CC608_Text3;
    return field1 ? KDR7_CC608_Text2 : KDR7_CC608_Text4;
  }
  if (char1 >= 0x10 && char1 <= 0x17) return field1 ? KDR7_CC608_CC1 : KDR7_CC608_CC3;
  if (char1 >= 0x18 && char1 <= 0x1F) return field1 ? KDR7_CC608_CC2 : KDR7_CC608_CC4;
  return KDR7_CC608_XDS;
}

// There is one slot, so a second subscription replaces the first.
bool CKDR7XDSDecodeChannel608::SubscribeChangeNotification(ChangeNotifier callback, void* userData) {
  mCallback = callback;
  mCallbackUserData = userData;
  return true;
}

bool CKDR7XDSDecodeChannel608::UnsubscribeChangeNotification(ChangeNotifier callback, void* userData) {
  // Callback and user data must both match the stored pair; otherwise the subscription stays in
  // place.
  if (callback != mCallback || userData != mCallbackUserData) return false;
  mCallback = nullptr;
  mCallbackUserData = nullptr;
  return true;
}

void CKDR7XDSDecodeChannel608::Report(const std::string& text) const {
  if (!TestLogMask(kXDSLogBit, false)) return;
  Log() << "## " << GetLogLabel() << ":      " << text << std::endl;
}

// Routes one byte pair and always returns true; the handlers' results are not used.
bool CKDR7XDSDecodeChannel608::NewData(uint8_t char1, uint8_t char2, KDR7Line21Field field) {
  const bool logging = TestLogMask(kXDSLogBit, false);
  // Maps a class to its handler; an unknown class is simply ignored.
  auto callHandler = [&](KDR7_CC608_XDSClass xdsClass) {
    switch (xdsClass) {
      case KDR7_CC608_XDSClass_Current: return NewCurrentClassData(char1, char2, field);
      case KDR7_CC608_XDSClass_Future: return NewFutureClassData(char1, char2, field);
      case KDR7_CC608_XDSClass_Channel: return NewChannelClassData(char1, char2, field);
      case KDR7_CC608_XDSClass_Misc: return NewMiscClassData(char1, char2, field);
      case KDR7_CC608_XDSClass_PublicService: return NewPublicServiceClassData(char1, char2, field);
      case KDR7_CC608_XDSClass_Reserved: return NewReservedClassData(char1, char2, field);
      case KDR7_CC608_XDSClass_PrivateData: return NewPrivateDataClassData(char1, char2, field);
      default: return true;
    }
  };
  const std::string pairHead = ":   Field " + std::to_string(unsigned(field)) + " [XDS]: 0x" + Hex2(char1) +
                               "  0x" + Hex2(char2);
  if (char1 >= 0x01 && char1 <= 0x0E) {
    // Each class owns two control codes, an odd one for start and an even one for continue: 0x05
    // and 0x06 both give 3, the Channel class.
    mClass = KDR7_CC608_XDSClass((char1 + 1) / 2);
    // The handler runs before the log line because it is what sets mType from the second byte.
    callHandler(mClass);
    if (logging)
      Log() << "## " << GetLogLabel() << pairHead << " - " << GetClassString(mClass) << " Class "
            << ((char1 & 1) ? "Start" : "Continue") << ", Type = " << GetTypeString(mType) << std::endl;
    return true;
  }
  // At the end pair the order is reversed: the handler sets mType to 0, so the type name has to be
  // logged first.
  if (char1 == 0x0F) {
    if (logging)
      Log() << GetLogLabel() << pairHead << " - " << GetClassString(mClass)
            << " Class End, Type = " << GetTypeString(mType) << std::endl;
    if (mClass >= 1 && mClass <= 7) callHandler(mClass);
    return true;
  }
  // Anything else is payload for the class selected last; before a first class byte it is dropped.
  if (mClass >= 1 && mClass <= 7) callHandler(mClass);
  // Pairs of two nulls are left out of the log, and the characters are shown only from 0x20
  // upwards.
  if (logging && (char1 || char2)) {
    Log() << "## " << GetLogLabel() << pairHead;
    if (char1 >= 0x20 && char2 >= 0x20)
      Log() << " : " << char(char1) << " " << char(char2);
    else if (char1 >= 0x20 && char2 == 0)
      Log() << " : " << char(char1);
    Log() << std::endl;
  }
  return true;
}

// Shared state machine of the classes that have entries in kTypes: a start or continue pair
// selects the type, payload pairs fill its collector, and 0x0F closes the packet.
bool CKDR7XDSDecodeChannel608::ClassData(KDR7_CC608_XDSClass xdsClass, uint8_t char1, uint8_t char2) {
  // The reverse of the class calculation in NewData: class 3 has start 0x05 and continue 0x06.
  const uint8_t start = uint8_t(2 * xdsClass - 1), cont = uint8_t(2 * xdsClass);
  if (char1 == start || char1 == cont) {
    mClass = xdsClass;
    mType = 0;
    // Class and code must both match, as codes repeat between classes: 0x01 is Program ID Number
    // in Current and Network Name in Channel. With no match mType stays 0 and the payload is
    // ignored.
    for (KDR7_CC608_XDSType t = 1; t < kKDR7XDSNumTypes; ++t)
      if (kTypes[t].xdsClass == xdsClass && kTypes[t].code == char2) mType = t;
    // Only a start empties the collector. Since each type has its own, a packet interrupted by
    // another one keeps its bytes and a continue pair adds to them.
    if (char1 == start && mType) std::memset(&mCollectors[mType], 0, sizeof(Collector));
    return true;
  }
  if (char1 == 0x0F) {
    if (mType && kTypes[mType].xdsClass == xdsClass)
      ReportPacket(mType);
    else
      Report("Unknown Type!");
    // Payload that follows the end pair is ignored until another start or continue pair selects a
    // type.
    mType = 0;
    return true;
  }
  if (!mType || kTypes[mType].xdsClass != xdsClass) return true;
  Collector& c = mCollectors[mType];
  const TypeInfo& info = kTypes[mType];
  if (info.kind == kBytes) {
    // Room is checked before each byte, and bytes beyond the capacity are dropped. Nulls are
    // stored and counted too, so a one-byte payload padded to a pair has count 2.
    if (c.count < info.capacity) c.bytes[c.count++] = char1;
    if (c.count < info.capacity) c.bytes[c.count++] = char2;
  } else if (info.kind == kText) {
    size_t length = std::strlen(c.text);
    // A pair is appended only up to length 30: its characters then take positions 30 and 31 and
    // the terminator position 32. At length 31 nothing more is added.
    if (length <= 30) {
      // A null first byte adds nothing; a null second byte is the padding of an odd-length text.
      if (char1) {
        c.text[length++] = char(char1);
        if (char2) c.text[length++] = char(char2);
      }
      c.text[length] = 0;
    }
  }
  return true;
}

// Counterpart of ClassData for the classes without entries in kTypes. It keeps mType at 0, so a
// type left from an earlier packet cannot be picked up again, and ignores payload.
bool CKDR7XDSDecodeChannel608::TypelessClassData(KDR7_CC608_XDSClass xdsClass, uint8_t char1) {
  if (char1 == 2 * xdsClass - 1 || char1 == 2 * xdsClass) {
    mClass = xdsClass;
    mType = 0;
  } else if (char1 == 0x0F) {
    Report("Unknown Type!");
    mType = 0;
  }
  return true;
}

bool CKDR7XDSDecodeChannel608::NewCurrentClassData(uint8_t char1, uint8_t char2, KDR7Line21Field) {
  return ClassData(KDR7_CC608_XDSClass_Current, char1, char2);
}
bool CKDR7XDSDecodeChannel608::NewChannelClassData(uint8_t char1, uint8_t char2, KDR7Line21Field) {
  return ClassData(KDR7_CC608_XDSClass_Channel, char1, char2);
}
bool CKDR7XDSDecodeChannel608::NewMiscClassData(uint8_t char1, uint8_t char2, KDR7Line21Field) {
  return ClassData(KDR7_CC608_XDSClass_Misc, char1, char2);
}
bool CKDR7XDSDecodeChannel608::NewPublicServiceClassData(uint8_t char1, uint8_t char2, KDR7Line21Field) {
  return ClassData(KDR7_CC608_XDSClass_PublicService, char1, char2);
}
bool CKDR7XDSDecodeChannel608::NewFutureClassData(uint8_t char1, uint8_t, KDR7Line21Field) {
  return TypelessClassData(KDR7_CC608_XDSClass_Future, char1);
}
bool CKDR7XDSDecodeChannel608::NewReservedClassData(uint8_t char1, uint8_t, KDR7Line21Field) {
  return TypelessClassData(KDR7_CC608_XDSClass_Reserved, char1);
}
bool CKDR7XDSDecodeChannel608::NewPrivateDataClassData(uint8_t char1, uint8_t, KDR7Line21Field) {
  return TypelessClassData(KDR7_CC608_XDSClass_PrivateData, char1);
}

// Prints the collected packet of one type, and only reads the collector. The masks strip the
// marker bits from the data bytes: 0x5E & 0x3F is 30.
void CKDR7XDSDecodeChannel608::ReportPacket(KDR7_CC608_XDSType type) const {
  if (!TestLogMask(kXDSLogBit, false)) return;
  const TypeInfo& info = kTypes[type];
  const Collector& c = mCollectors[type];
  const uint8_t* b = c.bytes;
  const int32_t n = c.count;
  bool complete = true;
  switch (info.test) {
    case kAlways: break;
    case kEqual: complete = n == info.testValue; break;
    case kAtLeast: complete = n >= info.testValue; break;
    case kFourOrSix: complete = n == 4 || n == 6; break;
  }
  // Stops short packets before the cases below index into the bytes.
  if (!complete) {
    Report(info.incomplete);
    return;
  }
  std::ostream& out = Log();
  // Writes a continuation line without the label. It needs no mask test of its own because the
  // function has already returned when logging is off.
  auto plain = [&out](const std::string& text) { out << text << std::endl; };
  switch (type) {
    case 1:
      Report("Program ID = " + std::to_string(b[3] & 0x0F) + "/" + std::to_string(b[2] & 0x1F) + " " +
             Hex2(b[1] & 0x1F) + ":" + Hex2(b[0] & 0x3F));
      break;
    case 2:
      Report("Program Length = " + Dec2(b[1] & 0x3F) + ":" + Dec2(b[0] & 0x3F));
      // Bytes arrive in pairs and the capacity is even, so a count of 5 or more is really 6: the
      // elapsed seconds and one filler. With only two bytes there is no elapsed time to print.
      if (n >= 5)
        plain("      Elapsed Time = " + Dec2(b[3] & 0x3F) + ":" + Dec2(b[2] & 0x3F) + ":" + Dec2(b[4] & 0x3F));
      else if (n == 4)
        plain("      Elapsed Time = " + Dec2(b[3] & 0x3F) + ":" + Dec2(b[2] & 0x3F));
      break;
    case 3: Report(std::string("Program Name = ") + c.text); break;
    case 4:
      for (int32_t i = 0; i < n; ++i)
        if (b[i]) Report("Program Type[" + std::to_string(i) + "] = 0x" + Hex2(b[i]));
      break;
    case 5: Report("Content Advisory = " + ContentAdvisory(b[0], b[1])); break;
    case 6: Report("Audio Services = 0x" + Hex2(b[0] & 0x3F) + " 0x" + Hex2(b[1] & 0x3F)); break;
    case 7:
      for (int32_t i = 0; i < n; ++i)
        Report("Captioning Service[" + std::to_string(i) + "] = 0x" + Hex2(b[i] & 0x3F));
      break;
    case 8: Report("Copy and Redistribution = 0x" + Hex2(b[0] & 0x3F) + " 0x" + Hex2(b[1] & 0x3F)); break;
    case 9:
      Report("Composite Packet #1 = ");
      plain("      Program Type:     0x" + Hex2(b[0] & 0x3F) + " " + Hex2(b[1] & 0x3F) + " " + Hex2(b[2] & 0x3F) +
            " " + Hex2(b[3] & 0x3F) + " " + Hex2(b[4] & 0x3F));
      plain("      Content Advisory: 0x" + Hex2(b[5] & 0x3F));
      plain("      Length:  " + std::to_string(b[7] & 0x3F) + ":" + std::to_string(b[6] & 0x3F));
      plain("      Elapsed: " + std::to_string(b[9] & 0x3F) + ":" + std::to_string(b[8] & 0x3F));
      // The test guarantees the ten fixed bytes; with exactly ten the title is empty.
      plain("      Title: " + BytesAsText(b, 10, n));
      break;
    case 10:
      Report("Composite Packet #2 = ");
      plain("      Program Start:    " + std::to_string(b[3] & 0x3F) + "/" + std::to_string(b[2] & 0x3F) + "  " +
            std::to_string(b[1] & 0x3F) + ":" + std::to_string(b[0] & 0x3F));
      plain("      Audio Services:   0x" + Hex2(b[4] & 0x3F) + " " + Hex2(b[5] & 0x3F));
      plain("      Caption Services: 0x" + Hex2(b[6] & 0x3F) + " " + Hex2(b[7] & 0x3F));
      plain(std::string("      Call Letters:     ") + char(b[8]) + char(b[9]) + char(b[10]) + char(b[11]));
      plain("      Native Channel:   0x" + Hex2(b[12] & 0x3F) + " " + Hex2(b[13] & 0x3F));
      plain("      Network Name:     " + BytesAsText(b, 14, n));
      break;
    case 11: case 12: case 13: case 14: case 15: case 16: case 17: case 18:
      // Types 11 to 18 are rows 1 to 8.
      Report("Program Desription Row #" + std::to_string(type - 10) + " = " + c.text);
      break;
    case 19: Report(std::string("Network Name = ") + c.text); break;
    case 20: {
      std::string text = "Call Letters = ";
      for (int i = 0; i < 4; ++i) text += char(b[i]);
      // Six bytes carry a two-character suffix after the four letters; nulls in it are printed as
      // spaces.
      if (n == 6) {
        text += "-";
        text += b[4] ? char(b[4]) : ' ';
        text += b[5] ? char(b[5]) : ' ';
      }
      Report(text);
      break;
    }
    case 21: Report("Tape Delay = " + std::to_string(b[1] & 0x3F) + ":" + std::to_string(b[0] & 0x3F)); break;
    case 22:
      // One hexadecimal digit per byte, the least significant sent first, hence the descending
      // index.
      Report("Transmission Signal ID = 0x" + Hex2(b[3] & 0x0F) + " " + Hex2(b[2] & 0x0F) + " " + Hex2(b[1] & 0x0F) +
             " " + Hex2(b[0] & 0x0F));
      break;
    case 23:
      // The year is sent as an offset from 1990: 0x62 & 0x3F is 34, giving 2024.
      Report("Time of Day = " + std::to_string((b[5] & 0x3F) + 1990) + "/" + std::to_string(b[4] & 0x07) + "/" +
             std::to_string(b[3] & 0x0F) + " (" + std::to_string(b[2] & 0x1F) + ") " + Dec2(b[1] & 0x1F) + ":" +
             Dec2(b[0] & 0x3F));
      break;
    case 24:
      Report("Impulse Capture ID = " + std::to_string(b[3] & 0x0F) + "/" + std::to_string(b[2] & 0x1F) + " " +
             Dec2(b[1] & 0x1F) + ":" + Dec2(b[0] & 0x3F) + "  Length = " + Dec2(b[5] & 0x3F) + ":" +
             Dec2(b[4] & 0x3F));
      break;
    case 25:
      for (int32_t i = 0; i < n; ++i)
        Report("Supplemental Data Location " + std::to_string(i) + " = Field " + ((b[i] & 0x20) ? "2" : "1") +
               ", Line " + std::to_string(b[i] & 0x1F));
      break;
    case 26:
      // The low five bits hold the hours and bit 5 the daylight saving flag.
      Report("Local Time Zone = " + Dec2(b[0] & 0x1F) + ":00 " + ((b[0] & 0x20) ? "(DST)" : ""));
      break;
    case 27:
      // Twelve-bit number with the low six bits first: 0x45 0x42 gives 5 + 128 = 133.
      Report("Out of Band Channel = " + std::to_string(((b[1] << 6) & 0xFC0) | (b[0] & 0x3F)));
      break;
    case 28:
      // Only four bits of the second byte count here, which makes a ten-bit number.
      Report("Channel Map Pointer = " + std::to_string(((b[1] << 6) & 0x3C0) | (b[0] & 0x3F)));
      break;
    case 29:
      Report("Channel = " + std::to_string(((b[1] << 6) & 0x3C0) | (b[0] & 0x3F)) + ", Version = " +
             std::to_string(b[2] & 0x3F));
      break;
    case 30: {
      // Bit 5 of the second byte flags a remapped channel, and the 0x3C0 mask keeps it out of the
      // number: 0x47 0x61 is user channel 71, remapped.
      const bool remapped = (b[1] & 0x20) != 0;
      Report("User Channel = " + std::to_string(((b[1] << 6) & 0x3C0) | (b[0] & 0x3F)) + "  " +
             (remapped ? "(Remapped)" : ""));
      int32_t idStart = 2;
      // A remapped entry has the tuning channel in bytes 2 and 3, which moves the channel ID to
      // byte 4. Without those bytes the ID would start at 2, and the test below skips it when
      // nothing is there.
      if (remapped && n >= 4) {
        Report("Tune Channel = " + std::to_string(((b[3] << 6) & 0x3C0) | (b[2] & 0x3F)));
        idStart = 4;
      }
      if (idStart < n) Report("Channel ID = " + BytesAsText(b, idStart, n, 6));
      break;
    }
    case 31: Report(std::string("National Weather Service Code = ") + c.text); break;
    case 32: Report(std::string("National Weather Service Message = ") + c.text); break;
    default: Report("Unknown Type!"); break;
  }
}
