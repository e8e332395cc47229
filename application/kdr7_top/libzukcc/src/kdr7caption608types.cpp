// CEA-608 caption value types: texts, parsers, colours and cell attributes.
#include "kdr7caption608types.h"
#include "kdr7colourtables.h"
#include "kdr7cctextformat.h"

#include <algorithm>
#include <cctype>
#include <iomanip>
#include <map>
#include <mutex>
#include <ostream>
#include <sstream>

namespace {

const std::string& EmptyString() {
  static const std::string empty;
  return empty;
}

const std::string& TableText(const std::string* table, size_t count, uint32_t value) {
  return value < count ? table[value] : EmptyString();
}

std::string Lower(const std::string& text) {
  std::string result(text);
  std::transform(result.begin(), result.end(), result.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return result;
}

const std::string kFieldTexts[3] = {"", "F1", "F2"};
const std::string kChannelCompact[9] = {"CC1", "CC2", "CC3", "CC4", "Tx1", "Tx2", "Tx3", "Tx4", "XDS"};
const std::string kChannelLong[9] = {"KDR7_CC608_CC1",   "KDR7_CC608_CC2",   "KDR7_CC608_CC3",
                                     "KDR7_CC608_CC4",   "KDR7_CC608_Text1", "KDR7_CC608_Text2",
                                     "KDR7_CC608_Text3", "KDR7_CC608_Text4", "KDR7_CC608_XDS"};
const std::string kModeTexts[6] = {"", "PopOn", "RollUp2", "RollUp3", "RollUp4", "PaintOn"};
const std::string kColorCompact[8] = {"wht", "grn", "blu", "cyn", "red", "yel", "mag", "blk"};
const std::string kColorLong[8] = {"White", "Green", "Blue", "Cyan", "Red", "Yellow", "Magenta", "Black"};
const std::string kOpacityCompact[3] = {"opq", "tsl", "tsp"};
const std::string kOpacityLong[3] = {"Opaque", "Translucent", "Transparent"};
const std::string kCharSetTexts[7] = {"Default",  "DoubleSize", "Private1",   "Private2",
                                      "PRChina",  "Korean",     "Registered1"};

// A lower-case text to value map, built once on first use.
class Parser {
 public:
  Parser(const std::string* texts, size_t count, uint32_t invalid, bool withEmpty = false)
      : mTexts(texts), mCount(count), mInvalid(invalid), mWithEmpty(withEmpty) {}
  uint32_t Parse(const std::string& text) const {
    std::call_once(mOnce, [this] {
      for (size_t i = 0; i < mCount; ++i)
        if (!mTexts[i].empty() || mWithEmpty) mMap[Lower(mTexts[i])] = uint32_t(i);
    });
    const auto it = mMap.find(Lower(text));
    return it == mMap.end() ? mInvalid : it->second;
  }

 private:
  const std::string* mTexts;
  size_t mCount;
  uint32_t mInvalid;
  bool mWithEmpty;
  mutable std::once_flag mOnce;
  mutable std::map<std::string, uint32_t> mMap;
};

struct YUV {
  uint8_t y, cb, cr;
};
const YUV kColorYUV[8] = {{180, 128, 128}, {112, 72, 58},   {41, 240, 110}, {131, 156, 44},
                          {81, 90, 240},   {162, 44, 142},  {84, 184, 198}, {10, 128, 128}};

using kdr7cctext::Hex2;

void PrintPair(std::ostream& out, const std::string& label, uint8_t b1, uint8_t b2) {
  out << label << Hex2(b1) << "|x" << Hex2(b2) << "(x" << Hex2(b1 & 0x7F) << "|x" << Hex2(b2 & 0x7F) << ")";
}

}  // namespace

//---------------------------------------------------------------------------------------------
// CaptionData

CaptionData::CaptionData(uint8_t byte1, uint8_t byte2) {
  f1Present = byte1 != 0xFF && byte2 != 0xFF;
  f1Byte1 = byte1;
  f1Byte2 = byte2;
  f2Present = false;
  f2Byte1 = f2Byte2 = 0xFF;
  f3024Present = false;
  f3024Byte1 = f3024Byte2 = 0xFF;
}

CaptionData::CaptionData(uint8_t f1Byte1In, uint8_t f1Byte2In, uint8_t f2Byte1In, uint8_t f2Byte2In) {
  f1Present = f1Byte1In != 0xFF && f1Byte2In != 0xFF;
  f1Byte1 = f1Byte1In;
  f1Byte2 = f1Byte2In;
  f2Present = f2Byte1In != 0xFF && f2Byte2In != 0xFF;
  f2Byte1 = f2Byte1In;
  f2Byte2 = f2Byte2In;
  f3024Present = false;
  f3024Byte1 = f3024Byte2 = 0xFF;
}

void CaptionData::Clear() {
  f1Present = f2Present = f3024Present = false;
  f1Byte1 = f1Byte2 = f2Byte1 = f2Byte2 = f3024Byte1 = f3024Byte2 = 0;
}

bool CaptionData::operator==(const CaptionData& other) const {
  if (f1Present != other.f1Present || f2Present != other.f2Present || f3024Present != other.f3024Present)
    return false;
  if (f1Present && (f1Byte1 != other.f1Byte1 || f1Byte2 != other.f1Byte2)) return false;
  if (f2Present && (f2Byte1 != other.f2Byte1 || f2Byte2 != other.f2Byte2)) return false;
  if (f3024Present && (f3024Byte1 != other.f3024Byte1 || f3024Byte2 != other.f3024Byte2)) return false;
  return true;
}

bool CaptionData::HasData() const {
  return (f1Present && (f1Byte1 || f1Byte2)) || (f2Present && (f2Byte1 || f2Byte2)) ||
         (f3024Present && (f3024Byte1 || f3024Byte2));
}

bool CaptionData::operator<(const CaptionData& other) const { return !HasData() && other.HasData(); }

std::ostream& operator<<(std::ostream& out, const CaptionData& data) {
  out << "CapDat[";
  bool first = true;
  auto separator = [&]() {
    if (!first) out << " ";
    first = false;
  };
  if (data.f1Present) {
    separator();
    PrintPair(out, "F1:x", data.f1Byte1, data.f1Byte2);
  }
  if (data.f2Present) {
    separator();
    PrintPair(out, "F2:x", data.f2Byte1, data.f2Byte2);
  }
  if (data.f3024Present) {
    separator();
    PrintPair(out, "30/24fps x", data.f3024Byte1, data.f3024Byte2);
  }
  out << "]";
  return out;
}

//---------------------------------------------------------------------------------------------
// Texts and parsers

const std::string& KDR7Line21FieldToStr(KDR7Line21Field field) {
  return field == 0 ? EmptyString() : TableText(kFieldTexts, 3, field);
}

const std::string& KDR7Line21ChannelToStr(KDR7Line21Channel channel, bool compact) {
  return TableText(compact ? kChannelCompact : kChannelLong, 9, channel);
}

const std::string& KDR7Line21ModeToStr(KDR7Line21Mode mode) { return TableText(kModeTexts, 6, mode); }

const std::string& KDR7Line21ColorToStr(KDR7Line21Color color, bool compact) {
  return TableText(compact ? kColorCompact : kColorLong, 8, color);
}

const std::string& KDR7Line21OpacityToStr(KDR7Line21Opacity opacity, bool compact) {
  return TableText(compact ? kOpacityCompact : kOpacityLong, 3, opacity);
}

const std::string& KDR7Line21CharacterSetToStr(KDR7Line21CharacterSet charSet) {
  return TableText(kCharSetTexts, 7, charSet);
}

KDR7Line21Field StrToKDR7Line21Field(const std::string& text) {
  static const Parser parser(kFieldTexts, 3, KDR7_CC608_Field_Invalid);
  return KDR7Line21Field(parser.Parse(text));
}

KDR7Line21Channel StrToKDR7Line21Channel(const std::string& text) {
  static const Parser parser(kChannelCompact, 9, KDR7_CC608_ChannelInvalid);
  return KDR7Line21Channel(parser.Parse(text));
}

KDR7Line21Mode StrToKDR7Line21Mode(const std::string& text) {
  static const Parser parser(kModeTexts, 6, KDR7_CC608_CapModeUnknown, true);
  return KDR7Line21Mode(parser.Parse(text));
}

KDR7Line21Color StrToKDR7Line21Color(const std::string& text) {
  static const Parser parser(kColorCompact, 8, KDR7_CC608_NumColors);
  return KDR7Line21Color(parser.Parse(text));
}

KDR7Line21Opacity StrToKDR7Line21Opacity(const std::string& text) {
  static const Parser parser(kOpacityCompact, 3, KDR7_CC608_NumOpacities);
  return KDR7Line21Opacity(parser.Parse(text));
}

KDR7Line21CharacterSet StrToKDR7Line21CharacterSet(const std::string& text) {
  static const Parser parser(kCharSetTexts, 7, KDR7_CC608_NumCharacterSets);
  return KDR7Line21CharacterSet(parser.Parse(text));
}

//---------------------------------------------------------------------------------------------
// Colours

bool KDR7Line21ColorToYUV8(KDR7Line21Color color, uint8_t& y, uint8_t& cb, uint8_t& cr) {
  if (color > KDR7_CC608_Black) return false;
  y = kColorYUV[color].y;
  cb = kColorYUV[color].cb;
  cr = kColorYUV[color].cr;
  return true;
}

bool KDR7Line21ColorToRGB8(KDR7Line21Color color, uint8_t& r, uint8_t& g, uint8_t& b, bool isHD) {
  if (color > KDR7_CC608_Black) return false;
  const int32_t y = int32_t(kColorYUV[color].y) - 16;
  const int32_t cb = int32_t(kColorYUV[color].cb) - 128;
  const int32_t cr = int32_t(kColorYUV[color].cr) - 128;
  // The standard studio-range set of the line converters: 16 + the rounded sum, clamped to 0-255.
  const KDR7RGBValues v = KDR7YCbCrToRGB(kKDR7YCbCrToRGBSameDepth[isHD ? 1 : 0][1], y, cb, cr, 16, 255);
  r = uint8_t(v.r);
  g = uint8_t(v.g);
  b = uint8_t(v.b);
  return true;
}

//---------------------------------------------------------------------------------------------
// Attributes

KDR7Line21Attributes::KDR7Line21Attributes()
    : mFlash(0), mItalic(0), mUnderline(0), mFGColor(KDR7_CC608_White), mBGColor(KDR7_CC608_Black),
      mOpacity(KDR7_CC608_Opaque) {}

KDR7Line21Attributes::KDR7Line21Attributes(KDR7Line21Color fgColor, KDR7Line21Color bgColor,
                                           KDR7Line21Opacity opacity, bool italic, bool underline, bool flash)
    : mFlash(flash), mItalic(italic), mUnderline(underline), mFGColor(fgColor & 0x7), mBGColor(bgColor & 0x7),
      mOpacity(opacity & 0x3) {}

uint16_t KDR7Line21Attributes::GetHashKey() const {
  return uint16_t(mFGColor | (mItalic << 3) | (mBGColor << 4) | (mUnderline << 7) | (mOpacity << 8) |
                  (mFlash << 11));
}

std::string KDR7Line21Attributes::GetHexString() const {
  if (!mFlash && !mItalic && !mUnderline && mFGColor == KDR7_CC608_White && mBGColor == KDR7_CC608_Black &&
      mOpacity == KDR7_CC608_Opaque)
    return "   ";
  const unsigned bg = mBGColor == KDR7_CC608_Black ? 0 : mBGColor;
  const unsigned key =
      mFGColor | (mItalic << 3) | (bg << 4) | (mUnderline << 7) | (mOpacity << 8) | (mFlash << 11);
  static const char digits[] = "0123456789ABCDEF";
  std::string text;
  text += digits[(key >> 8) & 0xF];
  text += digits[(key >> 4) & 0xF];
  text += digits[key & 0xF];
  return text;
}

std::ostream& operator<<(std::ostream& out, const KDR7Line21Attributes& attributes) {
  if (!IsValidLine21Opacity(attributes.GetOpacity())) return out;
  out << "(" << KDR7Line21ColorToStr(attributes.GetFGColor(), true) << "-"
      << KDR7Line21ColorToStr(attributes.GetBGColor(), true) << "-"
      << KDR7Line21OpacityToStr(attributes.GetOpacity(), true) << "-" << (attributes.IsFlashing() ? "F" : "f")
      << (attributes.IsItalic() ? "I" : "i") << (attributes.IsUnderlined() ? "U" : "u") << ")";
  return out;
}

std::string KDR7Line21AttributesToStr(const KDR7Line21Attributes& attributes) {
  std::ostringstream oss;
  oss << attributes;
  return oss.str();
}

KDR7Line21Attributes StrToKDR7Line21Attributes(const std::string& text) {
  KDR7Line21Attributes result;
  if (text.size() != 17 || text[0] != '(' || text[4] != '-' || text[8] != '-' || text[12] != '-' || text[16] != ')')
    return result;
  const KDR7Line21Color fg = StrToKDR7Line21Color(text.substr(1, 3));
  if (IsValidLine21Color(fg)) result.SetFGColor(fg);
  const KDR7Line21Color bg = StrToKDR7Line21Color(text.substr(5, 3));
  if (IsValidLine21Color(bg)) result.SetBGColor(bg);
  const KDR7Line21Opacity opacity = StrToKDR7Line21Opacity(text.substr(9, 3));
  if (IsValidLine21Opacity(opacity)) result.SetOpacity(opacity);
  result.SetFlash(text[13] == 'F');
  result.SetItalic(text[14] == 'I');
  result.SetUnderline(text[15] == 'U');
  return result;
}

//---------------------------------------------------------------------------------------------
// Permutations

KDR7Line21AttributePermutations::KDR7Line21AttributePermutations() {
  size_t index = 0;
  for (uint32_t opacity = 0; opacity < 3; ++opacity)
    for (int underline = 0; underline < 2; ++underline)
      for (uint32_t bg = 0; bg < 8; ++bg)
        for (int italic = 0; italic < 2; ++italic)
          for (uint32_t fg = 0; fg < 8; ++fg)
            mPermutations[index++] = KDR7Line21Attributes(KDR7Line21Color(fg), KDR7Line21Color(bg),
                                                          KDR7Line21Opacity(opacity), italic, underline, false);
}

const KDR7Line21Attributes& KDR7Line21AttributePermutations::GetPermutation(size_t index) const {
  static const KDR7Line21Attributes defaults;
  return index < kNumPermutations ? mPermutations[index] : defaults;  // out of range: the defaults
}

uint16_t KDR7Line21AttributePermutations::GetIndexFromAttribute(const KDR7Line21Attributes& attributes) {
  return uint16_t(attributes.GetHashKey() & ~0x800);
}

const KDR7Line21AttributePermutations gAllAttributePermutations;
