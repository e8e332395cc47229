// CEA-608 caption value types: one frame's byte pairs (CaptionData), the line-21
// enumerations with their texts and parsers, caption cell attributes and colours.
#ifndef ZUKCC_KDR7CAPTION608TYPES_H
#define ZUKCC_KDR7CAPTION608TYPES_H

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>

// One frame's CEA-608 bytes: nine bytes in this fixed order (other components copy them as such).
// A byte of 0xFF means no byte.
struct CaptionData {
  bool f1Present;        // field 1 carries a byte pair
  uint8_t f1Byte1;       // field 1, first byte (with its parity bit)
  uint8_t f1Byte2;       // field 1, second byte
  bool f2Present;        // field 2 carries a byte pair
  uint8_t f2Byte1;       // field 2, first byte
  uint8_t f2Byte2;       // field 2, second byte
  bool f3024Present;     // a third pair ("30/24fps")
  uint8_t f3024Byte1;
  uint8_t f3024Byte2;

  // An empty record: every flag false, every byte 0.
  CaptionData() { Clear(); }
  // Field 1 gets the pair (present unless a byte is 0xFF); the other pairs are absent.
  CaptionData(uint8_t byte1, uint8_t byte2);
  CaptionData(uint8_t f1Byte1In, uint8_t f1Byte2In, uint8_t f2Byte1In, uint8_t f2Byte2In);

  void Clear();
  // Equal when the present flags agree and every present pair has the same bytes.
  bool operator==(const CaptionData& other) const;
  bool operator!=(const CaptionData& other) const { return !(*this == other); }
  // A record without any non-zero byte in a present pair is less than one with such a byte.
  bool operator<(const CaptionData& other) const;
  // True when some present pair has a non-zero byte.
  bool HasData() const;
};
static_assert(sizeof(CaptionData) == 9, "CaptionData is nine bytes");

std::ostream& operator<<(std::ostream& out, const CaptionData& data);

enum KDR7Line21Field : uint32_t {
  KDR7_CC608_Field_Invalid = 0,
  KDR7_CC608_Field1 = 1,
  KDR7_CC608_Field2 = 2,
};

enum KDR7Line21Channel : uint32_t {
  KDR7_CC608_CC1 = 0,
  KDR7_CC608_CC2 = 1,
  KDR7_CC608_CC3 = 2,
  KDR7_CC608_CC4 = 3,
  KDR7_CC608_Text1 = 4,
  KDR7_CC608_Text2 = 5,
  KDR7_CC608_Text3 = 6,
  KDR7_CC608_Text4 = 7,
  KDR7_CC608_XDS = 8,
  KDR7_CC608_ChannelInvalid = 9,
};

enum KDR7Line21Mode : uint32_t {
  KDR7_CC608_CapModeUnknown = 0,
  KDR7_CC608_CapModePopOn = 1,
  KDR7_CC608_CapModeRollUp2 = 2,
  KDR7_CC608_CapModeRollUp3 = 3,
  KDR7_CC608_CapModeRollUp4 = 4,
  KDR7_CC608_CapModePaintOn = 5,
};

enum KDR7Line21Color : uint32_t {
  KDR7_CC608_White = 0,
  KDR7_CC608_Green = 1,
  KDR7_CC608_Blue = 2,
  KDR7_CC608_Cyan = 3,
  KDR7_CC608_Red = 4,
  KDR7_CC608_Yellow = 5,
  KDR7_CC608_Magenta = 6,
  KDR7_CC608_Black = 7,
  KDR7_CC608_NumColors = 8,  // invalid
};

enum KDR7Line21Opacity : uint32_t {
  KDR7_CC608_Opaque = 0,
  KDR7_CC608_SemiTransparent = 1,
  KDR7_CC608_Transparent = 2,
  KDR7_CC608_NumOpacities = 3,  // invalid
};

enum KDR7Line21CharacterSet : uint32_t {
  KDR7_CC608_DefaultCharacterSet = 0,
  KDR7_CC608_DoubleSizeCharacterSet = 1,
  KDR7_CC608_PrivateCharacterSet1 = 2,
  KDR7_CC608_PrivateCharacterSet2 = 3,
  KDR7_CC608_PRChinaCharacterSet = 4,
  KDR7_CC608_KoreanCharacterSet = 5,
  KDR7_CC608_RegisteredCharacterSet1 = 6,
  KDR7_CC608_NumCharacterSets = 7,  // invalid
};

inline bool IsValidLine21Field(KDR7Line21Field f) { return f == KDR7_CC608_Field1 || f == KDR7_CC608_Field2; }
inline bool IsValidLine21Channel(KDR7Line21Channel c) { return c < KDR7_CC608_ChannelInvalid; }
inline bool IsLine21CaptionChannel(KDR7Line21Channel c) { return c <= KDR7_CC608_CC4; }
inline bool IsLine21TextChannel(KDR7Line21Channel c) { return c >= KDR7_CC608_Text1 && c <= KDR7_CC608_Text4; }
inline bool IsValidLine21Color(KDR7Line21Color c) { return c < KDR7_CC608_NumColors; }
inline bool IsValidLine21Opacity(KDR7Line21Opacity o) { return o < KDR7_CC608_NumOpacities; }

// Text forms: references to constant strings; an out-of-range value gives the empty string.
const std::string& KDR7Line21FieldToStr(KDR7Line21Field field);
const std::string& KDR7Line21ChannelToStr(KDR7Line21Channel channel, bool compact = true);
const std::string& KDR7Line21ModeToStr(KDR7Line21Mode mode);
const std::string& KDR7Line21ColorToStr(KDR7Line21Color color, bool compact = true);
const std::string& KDR7Line21OpacityToStr(KDR7Line21Opacity opacity, bool compact = true);
const std::string& KDR7Line21CharacterSetToStr(KDR7Line21CharacterSet charSet);

// Parsers (case-insensitive on the whole text); unknown text gives the invalid value.
KDR7Line21Field StrToKDR7Line21Field(const std::string& text);
KDR7Line21Channel StrToKDR7Line21Channel(const std::string& text);
KDR7Line21Mode StrToKDR7Line21Mode(const std::string& text);
KDR7Line21Color StrToKDR7Line21Color(const std::string& text);
KDR7Line21Opacity StrToKDR7Line21Opacity(const std::string& text);
KDR7Line21CharacterSet StrToKDR7Line21CharacterSet(const std::string& text);

// Caption colours in 8-bit YCbCr and RGB; false (outputs untouched) for a colour above 7.
bool KDR7Line21ColorToYUV8(KDR7Line21Color color, uint8_t& y, uint8_t& cb, uint8_t& cr);
bool KDR7Line21ColorToRGB8(KDR7Line21Color color, uint8_t& r, uint8_t& g, uint8_t& b, bool isHD = false);

// Display attributes of one caption cell.
class KDR7Line21Attributes {
 public:
  KDR7Line21Attributes();
  KDR7Line21Attributes(KDR7Line21Color fgColor, KDR7Line21Color bgColor, KDR7Line21Opacity opacity,
                       bool italic = false, bool underline = false, bool flash = false);

  KDR7Line21Color GetFGColor() const { return KDR7Line21Color(mFGColor); }
  KDR7Line21Color GetBGColor() const { return KDR7Line21Color(mBGColor); }
  KDR7Line21Opacity GetOpacity() const { return KDR7Line21Opacity(mOpacity); }
  bool IsItalic() const { return mItalic; }
  bool IsUnderlined() const { return mUnderline; }
  bool IsFlashing() const { return mFlash; }
  void SetFGColor(KDR7Line21Color color) { mFGColor = color & 0x7; }
  void SetBGColor(KDR7Line21Color color) { mBGColor = color & 0x7; }
  void SetOpacity(KDR7Line21Opacity opacity) { mOpacity = opacity & 0x3; }
  void SetItalic(bool on = true) { mItalic = on; }
  void SetUnderline(bool on = true) { mUnderline = on; }
  void SetFlash(bool on = true) { mFlash = on; }

  // 12 bits: fg 0-2, italic 3, bg 4-6, underline 7, opacity 8-9, flash 11.
  uint16_t GetHashKey() const;
  // Three hex digits of the hash key with a black background left out; three spaces for the defaults.
  std::string GetHexString() const;

  bool operator==(const KDR7Line21Attributes& other) const { return GetHashKey() == other.GetHashKey(); }
  bool operator!=(const KDR7Line21Attributes& other) const { return !(*this == other); }

 private:
  uint16_t mFlash : 1;
  uint16_t mItalic : 1;
  uint16_t mUnderline : 1;
  uint16_t mFGColor : 3;
  uint16_t mBGColor : 3;
  uint16_t mOpacity : 2;
};

std::ostream& operator<<(std::ostream& out, const KDR7Line21Attributes& attributes);
std::string KDR7Line21AttributesToStr(const KDR7Line21Attributes& attributes);
// Reads exactly the text operator<< writes, e.g. "(red-blu-tsl-fIU)"; other text gives the defaults.
KDR7Line21Attributes StrToKDR7Line21Attributes(const std::string& text);

// Every attribute combination with flash off, entry i having hash key i.
class KDR7Line21AttributePermutations {
 public:
  static constexpr size_t kNumPermutations = 768;
  KDR7Line21AttributePermutations();
  const KDR7Line21Attributes& GetPermutation(size_t index) const;
  static uint16_t GetIndexFromAttribute(const KDR7Line21Attributes& attributes);

 private:
  KDR7Line21Attributes mPermutations[kNumPermutations];
};

extern const KDR7Line21AttributePermutations gAllAttributePermutations;

#endif  // ZUKCC_KDR7CAPTION608TYPES_H
