// CEA-608 caption value types: CaptionData, line-21 texts and parsers, colours, attributes.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "kdr7caption608types.h"
#include "kdr7lineconvert.h"

namespace {

// Checks the caption value types by feeding them literal bytes, enum values and strings and
// comparing the results with literals. It covers the byte-pair container with its ordering and
// text, the enum texts with their parsers, the colour tables, and the packed attribute with its
// permutation table. This helper sends a CaptionData through its stream operator so that the
// printed form can be compared as a string. The tests build their own objects and share only
// gAllAttributePermutations, which they read and copy from but do not change. One colour test
// needs no literal values: it compares two independent conversions with each other.
std::string Text(const CaptionData& data) {
  std::ostringstream oss;
  oss << data;
  return oss.str();
}

// A byte of 0xFF in either position makes a pair absent, so one good byte is not enough. The null
// pair 0x80, 0x80 still counts as present: it is real caption data that happens to say nothing.
TEST(CaptionData, ConstructionAndPresence) {
  EXPECT_FALSE(CaptionData(0x94, 0xFF).f1Present);
  EXPECT_FALSE(CaptionData(0xFF, 0x94).f1Present);
  const CaptionData nullPair(0x80, 0x80);
  EXPECT_TRUE(nullPair.f1Present);
  EXPECT_FALSE(nullPair.f2Present);
  // Pairs left out of the constructor call hold 0xFF bytes, matching their cleared presence flags.
  EXPECT_EQ(0xFF, nullPair.f2Byte1);
  EXPECT_EQ(0xFF, nullPair.f3024Byte2);
  const CaptionData both(0x94, 0x2C, 0x15, 0xFF);
  EXPECT_TRUE(both.f1Present);
  EXPECT_FALSE(both.f2Present);
  // Default construction differs from the two-byte form: absent pairs hold 0x00 here, not 0xFF.
  // Code must therefore ask the presence flag and not the byte values.
  const CaptionData empty;
  const uint8_t zeros[9] = {0};
  EXPECT_EQ(0, std::memcmp(&empty, zeros, 9));
  // The nine bytes lie in their fixed order.
  const uint8_t* raw = reinterpret_cast<const uint8_t*>(&both);
  EXPECT_EQ(1, raw[0]);
  EXPECT_EQ(0x94, raw[1]);
  EXPECT_EQ(0x2C, raw[2]);
  // Index 4 is field 2's first byte, which leaves index 3 for that field's flag. The 0x15 is kept
  // although its 0xFF partner makes the pair absent.
  EXPECT_EQ(0x15, raw[4]);
}

TEST(CaptionData, ComparisonAndText) {
  CaptionData a(0x94, 0x2C), b(0x94, 0x2C);
  b.f2Byte1 = 0x12;  // absent pair: not compared
  EXPECT_TRUE(a == b);
  b.f1Byte2 = 0x2F;
  EXPECT_TRUE(a != b);
  // Presence is compared too: the first pairs match, but the second exists on one side only, so
  // the objects differ.
  EXPECT_FALSE(CaptionData(0x94, 0x2C, 0x80, 0x80) == a);

  // Ordering is not a plain comparison of bytes. The absent object holds 0xFF, which is above
  // 0x94, yet it sorts before real data. The last check keeps the order strict, as sorted
  // containers require: nothing is less than itself.
  const CaptionData zero(0, 0), data(0x94, 0x2C), absent(0xFF, 0xFF);
  EXPECT_TRUE(zero < data);
  EXPECT_TRUE(absent < data);
  EXPECT_FALSE(data < zero);
  EXPECT_FALSE(data < data);

  // Each pair is printed raw and then, in parentheses, with the top (parity) bit removed: 0x94 &
  // 0x7F is 0x14, while 0x2C has no top bit and stays the same.
  EXPECT_EQ("CapDat[F1:x94|x2C(x14|x2C)]", Text(data));
  EXPECT_EQ("CapDat[F1:x94|x2C(x14|x2C) F2:x15|xAF(x15|x2F)]", Text(CaptionData(0x94, 0x2C, 0x15, 0xAF)));
  // Only pairs whose flag is set are printed, so setting the third flag alone gives its label
  // without F1 or F2.
  CaptionData third;
  third.f3024Present = true;
  third.f3024Byte1 = 0x80;
  third.f3024Byte2 = 0x01;
  EXPECT_EQ("CapDat[30/24fps x80|x01(x00|x01)]", Text(third));
  EXPECT_EQ("CapDat[]", Text(CaptionData()));
}

TEST(Line21Enums, TextsAndParsers) {
  // Values outside the enum are cast in on purpose: the text functions must answer with an empty
  // string for them.
  EXPECT_EQ("", KDR7Line21FieldToStr(KDR7Line21Field(0)));
  EXPECT_EQ("F2", KDR7Line21FieldToStr(KDR7_CC608_Field2));
  EXPECT_EQ("", KDR7Line21FieldToStr(KDR7Line21Field(3)));
  EXPECT_EQ("", KDR7Line21ModeToStr(KDR7Line21Mode(0)));
  EXPECT_EQ("RollUp3", KDR7Line21ModeToStr(KDR7_CC608_CapModeRollUp3));
  // The second argument selects the compact text. With false a channel gives its enumerator name,
  // while a colour gives a plain word such as "Magenta".
  EXPECT_EQ("", KDR7Line21ChannelToStr(KDR7Line21Channel(9), true));
  EXPECT_EQ("Tx2", KDR7Line21ChannelToStr(KDR7_CC608_Text2, true));
  EXPECT_EQ("KDR7_CC608_XDS", KDR7Line21ChannelToStr(KDR7_CC608_XDS, false));
  EXPECT_EQ("Magenta", KDR7Line21ColorToStr(KDR7_CC608_Magenta, false));
  EXPECT_EQ("", KDR7Line21ColorToStr(KDR7Line21Color(8), true));
  EXPECT_EQ("tsl", KDR7Line21OpacityToStr(KDR7_CC608_SemiTransparent, true));
  EXPECT_EQ("Registered1", KDR7Line21CharacterSetToStr(KDR7_CC608_RegisteredCharacterSet1));
  EXPECT_EQ("", KDR7Line21CharacterSetToStr(KDR7Line21CharacterSet(7)));

  // The parsers ignore case but accept the compact text only. The enumerator name that
  // KDR7Line21ChannelToStr returns with false does not parse back.
  EXPECT_EQ(KDR7_CC608_CC3, StrToKDR7Line21Channel("cc3"));
  EXPECT_EQ(KDR7_CC608_CC3, StrToKDR7Line21Channel("CC3"));
  EXPECT_EQ(KDR7_CC608_ChannelInvalid, StrToKDR7Line21Channel("KDR7_CC608_CC3"));
  EXPECT_EQ(KDR7_CC608_XDS, StrToKDR7Line21Channel("xds"));
  // Failure is reported through a value outside the valid ones, here the colour count. "White"
  // fails because only three-letter forms such as "BLK" are known. Callers must test for this
  // value before using the result as an index.
  EXPECT_EQ(KDR7_CC608_NumColors, StrToKDR7Line21Color("White"));
  EXPECT_EQ(KDR7_CC608_Black, StrToKDR7Line21Color("BLK"));
  EXPECT_EQ(KDR7_CC608_CapModeRollUp3, StrToKDR7Line21Mode("ROLLUP3"));
  EXPECT_EQ(KDR7_CC608_CapModeUnknown, StrToKDR7Line21Mode("None"));
  EXPECT_EQ(KDR7_CC608_CapModeUnknown, StrToKDR7Line21Mode(""));
  EXPECT_EQ(KDR7_CC608_Field2, StrToKDR7Line21Field("f2"));
  EXPECT_EQ(KDR7_CC608_Field_Invalid, StrToKDR7Line21Field(""));
  EXPECT_EQ(KDR7_CC608_NumOpacities, StrToKDR7Line21Opacity("Opaque"));
  EXPECT_EQ(KDR7_CC608_Transparent, StrToKDR7Line21Opacity("TSP"));
  EXPECT_EQ(KDR7_CC608_KoreanCharacterSet, StrToKDR7Line21CharacterSet("korean"));
  EXPECT_EQ(KDR7_CC608_NumCharacterSets, StrToKDR7Line21CharacterSet("Default "));
}

TEST(Line21Colors, YUVAndRGBTables) {
  // The array sd holds the RGB expected when the last argument of KDR7Line21ColorToRGB8 is false,
  // hd when it is true. White and black have neutral Cb and Cr of 128, so both matrices give R = G
  // = B = Y. The coloured rows differ: red is 234, 16, 15 in SD and 255, 36, 10 in HD.
  struct Case {
    KDR7Line21Color color;
    uint8_t y, cb, cr;
    uint8_t sd[3], hd[3];
  } cases[] = {
      {KDR7_CC608_White, 180, 128, 128, {180, 180, 180}, {180, 180, 180}},
      {KDR7_CC608_Green, 112, 72, 58, {16, 179, 15}, {0, 155, 8}},
      {KDR7_CC608_Blue, 41, 240, 110, {16, 16, 234}, {12, 28, 249}},
      {KDR7_CC608_Cyan, 131, 156, 44, {16, 180, 179}, {0, 165, 183}},
      {KDR7_CC608_Red, 81, 90, 240, {234, 16, 15}, {255, 36, 10}},
      {KDR7_CC608_Yellow, 162, 44, 142, {181, 180, 16}, {184, 171, 6}},
      {KDR7_CC608_Magenta, 84, 184, 198, {179, 16, 181}, {196, 41, 188}},
      {KDR7_CC608_Black, 10, 128, 128, {10, 10, 10}, {10, 10, 10}},
  };
  for (const Case& c : cases) {
    uint8_t y = 0, cb = 0, cr = 0, r = 0, g = 0, b = 0;
    ASSERT_TRUE(KDR7Line21ColorToYUV8(c.color, y, cb, cr));
    EXPECT_EQ(c.y, y);
    EXPECT_EQ(c.cb, cb);
    EXPECT_EQ(c.cr, cr);
    ASSERT_TRUE(KDR7Line21ColorToRGB8(c.color, r, g, b, false));
    EXPECT_EQ(c.sd[0], r) << KDR7Line21ColorToStr(c.color);
    EXPECT_EQ(c.sd[1], g) << KDR7Line21ColorToStr(c.color);
    EXPECT_EQ(c.sd[2], b) << KDR7Line21ColorToStr(c.color);
    // The variables r, g and b still hold the SD result here, so a failed call has to end the test
    // before stale values are compared.
    ASSERT_TRUE(KDR7Line21ColorToRGB8(c.color, r, g, b, true));
    EXPECT_EQ(c.hd[0], r) << KDR7Line21ColorToStr(c.color);
    EXPECT_EQ(c.hd[1], g) << KDR7Line21ColorToStr(c.color);
    EXPECT_EQ(c.hd[2], b) << KDR7Line21ColorToStr(c.color);
  }
  // Distinct starting values show that a rejected colour leaves the outputs untouched. The same
  // variables then serve as RGB outputs in the second call.
  uint8_t y = 1, cb = 2, cr = 3;
  EXPECT_FALSE(KDR7Line21ColorToYUV8(KDR7Line21Color(8), y, cb, cr));
  EXPECT_EQ(1, y);
  EXPECT_EQ(3, cr);
  EXPECT_FALSE(KDR7Line21ColorToRGB8(KDR7Line21Color(8), y, cb, cr, true));
  EXPECT_EQ(2, cb);
}

// A caption colour and the line converter agree: the colour's YCbCr as a flat 2vuy line,
// converted with studio range and the matrix of the same standard, gives the caption's RGB.
TEST(Line21Colors, RGBAgreesWithTheLineConverter) {
  // The loop relies on the colours being consecutive values with White first and Black last; a
  // colour added after Black would be skipped.
  for (uint32_t color = KDR7_CC608_White; color <= KDR7_CC608_Black; ++color) {
    uint8_t y = 0, cb = 0, cr = 0;
    ASSERT_TRUE(KDR7Line21ColorToYUV8(KDR7Line21Color(color), y, cb, cr));
    // Byte order is Cb Y Cr Y, with one Cb/Cr pair for two pixels, so eight bytes make four
    // pixels. All are the same colour, so chroma handling between neighbours cannot alter the
    // result.
    const uint8_t line[8] = {cb, y, cr, y, cb, y, cr, y};
    for (bool isHD : {false, true}) {
      uint8_t r = 0, g = 0, b = 0;
      ASSERT_TRUE(KDR7Line21ColorToRGB8(KDR7Line21Color(color), r, g, b, isHD));
      RGBAlphaPixel px[4];
      // The converter's flag asks for SD while the caption function's asks for HD, hence the
      // negation. Without it white and black would still agree and only the colours would fail.
      ConvertLinetoRGB(line, px, 4, !isHD, true);
      for (const RGBAlphaPixel& p : px) {
        EXPECT_EQ(p.Red, r) << color << " hd=" << isHD;
        EXPECT_EQ(p.Green, g) << color << " hd=" << isHD;
        EXPECT_EQ(p.Blue, b) << color << " hd=" << isHD;
      }
    }
  }
}

// The key packs the foreground in bits 0-2, italic in bit 3, the background in bits 4-6, underline
// in bit 7, opacity in bits 8-9 and flash in bit 11. The default, opaque white (0) on black (7),
// is therefore 0x70.
TEST(Line21Attributes, KeysTextsAndPermutations) {
  const KDR7Line21Attributes defaults;
  EXPECT_EQ(0x70, defaults.GetHashKey());
  KDR7Line21Attributes flashing;
  flashing.SetFlash();
  EXPECT_EQ(0x870, flashing.GetHashKey());
  EXPECT_EQ(0x70, KDR7Line21AttributePermutations::GetIndexFromAttribute(defaults));
  // The table index leaves out the flash bit, so key 0x870 and key 0x70 share entry 0x70.
  EXPECT_EQ(0x70, KDR7Line21AttributePermutations::GetIndexFromAttribute(flashing));
  EXPECT_TRUE(gAllAttributePermutations.GetPermutation(0x70) == defaults);
  // An entry's position must equal its own key, because lookups index the table directly with the
  // key less its flash bit.
  for (size_t i = 0; i < KDR7Line21AttributePermutations::kNumPermutations; ++i) {
    const KDR7Line21Attributes& entry = gAllAttributePermutations.GetPermutation(i);
    ASSERT_EQ(i, entry.GetHashKey());
    ASSERT_FALSE(entry.IsFlashing());
  }
  // 767 is 0x2FF: foreground 7, italic, background 7, underline and opacity 2, the highest value
  // in each.
  const KDR7Line21Attributes& last = gAllAttributePermutations.GetPermutation(767);
  EXPECT_EQ(KDR7_CC608_Black, last.GetFGColor());
  EXPECT_TRUE(last.IsItalic());
  EXPECT_EQ(KDR7_CC608_Black, last.GetBGColor());
  EXPECT_TRUE(last.IsUnderlined());
  EXPECT_EQ(KDR7_CC608_Transparent, last.GetOpacity());

  // Colours and opacity are masked to their widths.
  const KDR7Line21Attributes masked(KDR7Line21Color(9), KDR7Line21Color(12), KDR7Line21Opacity(5));
  // Worked out: 9 & 7 is 1 (green), 12 & 7 is 4 (red), and 5 & 3 is 1 (semi-transparent).
  EXPECT_EQ(KDR7_CC608_Green, masked.GetFGColor());
  EXPECT_EQ(KDR7_CC608_Red, masked.GetBGColor());
  EXPECT_EQ(KDR7_CC608_SemiTransparent, masked.GetOpacity());

  // All-default attributes give three blanks instead of zeros. Otherwise all three digits are
  // shown: italic has key 0x78, loses the 0x70 of the black background and reads "008".
  EXPECT_EQ("   ", defaults.GetHexString());
  KDR7Line21Attributes italic;
  italic.SetItalic();
  EXPECT_EQ("008", italic.GetHexString());
  EXPECT_EQ("024", KDR7Line21Attributes(KDR7_CC608_Red, KDR7_CC608_Blue, KDR7_CC608_Opaque).GetHexString());
  EXPECT_EQ("001", KDR7Line21Attributes(KDR7_CC608_Green, KDR7_CC608_Black, KDR7_CC608_Opaque).GetHexString());
  EXPECT_EQ("800", flashing.GetHexString());  // a black background is left out of the text

  // The letters f, i and u stand for flash, italic and underline; lower case means off, upper case
  // on.
  EXPECT_EQ("(wht-blk-opq-fiu)", KDR7Line21AttributesToStr(defaults));
  const KDR7Line21Attributes parsed = StrToKDR7Line21Attributes("(red-blu-tsl-fIU)");
  EXPECT_EQ(KDR7_CC608_Red, parsed.GetFGColor());
  EXPECT_EQ(KDR7_CC608_Blue, parsed.GetBGColor());
  EXPECT_EQ(KDR7_CC608_SemiTransparent, parsed.GetOpacity());
  EXPECT_TRUE(parsed.IsItalic());
  EXPECT_TRUE(parsed.IsUnderlined());
  EXPECT_FALSE(parsed.IsFlashing());
  // A missing closing parenthesis rejects the whole text and gives the defaults, although every
  // part before it is valid.
  EXPECT_TRUE(StrToKDR7Line21Attributes("(red-blu-tsl-fiu") == defaults);
  // An unknown part inside well-formed text affects only its own attribute: the foreground falls
  // back to white and blue is still read.
  const KDR7Line21Attributes partial = StrToKDR7Line21Attributes("(xxx-blu-opq-fiu)");
  EXPECT_EQ(KDR7_CC608_White, partial.GetFGColor());
  EXPECT_EQ(KDR7_CC608_Blue, partial.GetBGColor());
  // Every permutation's text reads back to itself, flash included.
  for (size_t i = 0; i < KDR7Line21AttributePermutations::kNumPermutations; ++i) {
    // This must be a copy, since the shared table holds only non-flashing entries. Flash is set on
    // every third one, so both states are covered.
    KDR7Line21Attributes a = gAllAttributePermutations.GetPermutation(i);
    a.SetFlash(i % 3 == 0);
    ASSERT_TRUE(StrToKDR7Line21Attributes(KDR7Line21AttributesToStr(a)) == a) << KDR7Line21AttributesToStr(a);
  }
}

}  // namespace
