// The code-point tables, built once on first use and read-only afterwards.
#include "kdr7caption608codepoints.h"

#include <iomanip>
#include <iostream>
#include <sstream>
#include <map>
#include <vector>

namespace {

// Translates between CEA-608 code points, Unicode and the caption font's character codes. The
// constant tables are expanded once into an ordered map keyed by character set, cc1 and cc2, from
// which a reverse map from Unicode to font code is then derived. The lookup functions reach both
// maps through Tables() and answer a miss with 0 or an empty result. The UTF-8 converter validates
// its input by hand and sends what it decodes through the reverse map. Nothing changes the maps
// after construction, so lookups take no lock.
struct Entry {
  // Second byte of the pair, except in kBasicReplacements, where it is the lone character byte and
  // the constructor shifts it into the cc1 position.
  uint8_t cc2;
  // Values all lie below 0x10000, so one unit is enough and no surrogate pairs arise.
  uint16_t utf16;
  // Not unique: 0x80 serves both the registered sign and the service mark, which is why the
  // reverse lookup returns a set.
  uint8_t fontCode;
};

// Special characters (cc1 0x11 / 0x19).
const Entry kSpecial[16] = {
    {0x30, 0x00AE, 0x80}, {0x31, 0x00B0, 0x81}, {0x32, 0x00BD, 0x82}, {0x33, 0x00BF, 0x83},
    {0x34, 0x2122, 0x84}, {0x35, 0x00A2, 0x85}, {0x36, 0x00A3, 0x86}, {0x37, 0x266A, 0x87},
    {0x38, 0x00E0, 0x88}, {0x39, 0x00A0, 0x89}, {0x3A, 0x00E8, 0x8A}, {0x3B, 0x00E2, 0x8B},
    {0x3C, 0x00EA, 0x8C}, {0x3D, 0x00EE, 0x8D}, {0x3E, 0x00F4, 0x8E}, {0x3F, 0x00FB, 0x8F},
};

// Extended Spanish, French and miscellaneous (cc1 0x12 / 0x1A).
const Entry kExtended12[32] = {
    {0x20, 0x00C1, 0x93}, {0x21, 0x00C9, 0x94}, {0x22, 0x00D3, 0x96}, {0x23, 0x00DA, 0x97},
    {0x24, 0x00DC, 0xA6}, {0x25, 0x00FC, 0xAB}, {0x26, 0x2018, 0xAC}, {0x27, 0x00A1, 0xB0},
    {0x28, 0x002A, 0xC1}, {0x29, 0x2019, 0xAD}, {0x2A, 0x2014, 0xC3}, {0x2B, 0x00A9, 0xC4},
    {0x2C, 0x2120, 0x80}, {0x2D, 0x2022, 0xC2}, {0x2E, 0x201C, 0xAE}, {0x2F, 0x201D, 0xAF},
    {0x30, 0x00C0, 0x98}, {0x31, 0x00C2, 0x9D}, {0x32, 0x00C7, 0xB1}, {0x33, 0x00C8, 0x99},
    {0x34, 0x00CA, 0x9E}, {0x35, 0x00CB, 0xA3}, {0x36, 0x00EB, 0xA8}, {0x37, 0x00CE, 0x9F},
    {0x38, 0x00CF, 0xA4}, {0x39, 0x00EF, 0xA9}, {0x3A, 0x00D4, 0xA0}, {0x3B, 0x00D9, 0x9C},
    {0x3C, 0x00F9, 0x92}, {0x3D, 0x00DB, 0xA1}, {0x3E, 0x00AB, 0xB2}, {0x3F, 0x00BB, 0xB3},
};

// Extended Portuguese, German and Danish (cc1 0x13 / 0x1B).
const Entry kExtended13[32] = {
    {0x20, 0x00C3, 0xB4}, {0x21, 0x00E3, 0xB5}, {0x22, 0x00CD, 0x95}, {0x23, 0x00CC, 0x9A},
    {0x24, 0x00EC, 0x90}, {0x25, 0x00D2, 0x9B}, {0x26, 0x00F2, 0x91}, {0x27, 0x00D5, 0xB6},
    {0x28, 0x00F5, 0xB7}, {0x29, 0x007B, 0xBF}, {0x2A, 0x007D, 0xC0}, {0x2B, 0x005C, 0xC5},
    {0x2C, 0x005E, 0xC6}, {0x2D, 0x005F, 0xC7}, {0x2E, 0x007C, 0x6C}, {0x2F, 0x007E, 0xC8},
    {0x30, 0x00C4, 0xA2}, {0x31, 0x00E4, 0xA7}, {0x32, 0x00D6, 0xA5}, {0x33, 0x00F6, 0xAA},
    {0x34, 0x00DF, 0xBE}, {0x35, 0x00A5, 0xC9}, {0x36, 0x00A4, 0xCA}, {0x37, 0x007C, 0x6C},
    {0x38, 0x00C5, 0xB8}, {0x39, 0x00E5, 0xB9}, {0x3A, 0x00D8, 0xBC}, {0x3B, 0x00F8, 0xBD},
    {0x3C, 0x250C, 0xCB}, {0x3D, 0x2510, 0xCC}, {0x3E, 0x2514, 0xCD}, {0x3F, 0x2518, 0xCE},
};

// The CEA-608 replacements of the basic set.
const Entry kBasicReplacements[10] = {
    {0x2A, 0x00E1, 0x2A}, {0x5C, 0x00E9, 0x5C}, {0x5E, 0x00ED, 0x5E}, {0x5F, 0x00F3, 0x5F}, {0x60, 0x00FA, 0x60},
    {0x7B, 0x00E7, 0x7B}, {0x7C, 0x00F7, 0x7C}, {0x7D, 0x00D1, 0x7D}, {0x7E, 0x00F1, 0x7E}, {0x7F, 0x2588, 0x7F},
};

// Handles one to three bytes; the four-byte form is not needed because Make passes a 16-bit value.
std::string EncodeUtf8(uint32_t u) {
  std::string s;
  if (u < 0x80) {
    s += char(u);
  } else if (u < 0x800) {
    // U+00E1 gives 0xC0 | 3 = 0xC3, then 0x80 | 0x21 = 0xA1.
    s += char(0xC0 | (u >> 6));
    s += char(0x80 | (u & 0x3F));
  } else {
    // U+266A gives 0xE2, 0x99, 0xAA.
    s += char(0xE0 | (u >> 12));
    s += char(0x80 | ((u >> 6) & 0x3F));
    s += char(0x80 | (u & 0x3F));
  }
  return s;
}

// UTF-8 is stored rather than derived on lookup, since the service mark's text differs from its
// utf16 value.
struct Value {
  uint8_t fontCode;
  uint16_t utf16;
  std::string utf8;
};

class CodePointTables {
 public:
  // The order matters: replacements must follow the basic set they overwrite, and the reverse map
  // comes last so that it sees the final values.
  CodePointTables() {
    for (uint32_t charSet = 0; charSet < 2; ++charSet) {
      const uint32_t setBits = charSet << 24;
      // A basic character sits in the cc1 position with cc2 zero, so 'A' (0x41) gets key 0x4100 in
      // set 0 and 0x01004100 in set 1.
      for (uint32_t c = 0x20; c <= 0x7F; ++c) Insert(setBits | (c << 8), uint8_t(c), uint16_t(c));
      // Assigned rather than passed to Insert, which would keep the entry already there: key
      // 0x2A00 must change from '*' to U+00E1.
      for (const Entry& e : kBasicReplacements) mMap[setBits | (uint32_t(e.cc2) << 8)] = Make(e.fontCode, e.utf16);
      for (uint32_t channel = 0; channel < 2; ++channel) {
        // The second channel's cc1 differs by bit 3: 0x11 becomes 0x19, 0x12 becomes 0x1A and 0x13
        // becomes 0x1B.
        const uint32_t chBit = channel ? 0x08 : 0x00;
        // The note sign, for example, gets keys 0x1137 and 0x1937 in set 0.
        for (const Entry& e : kSpecial) Insert(setBits | ((0x11 | chBit) << 8) | e.cc2, e.fontCode, e.utf16);
        for (const Entry& e : kExtended12) Insert(setBits | ((0x12 | chBit) << 8) | e.cc2, e.fontCode, e.utf16);
        for (const Entry& e : kExtended13) Insert(setBits | ((0x13 | chBit) << 8) | e.cc2, e.fontCode, e.utf16);
      }
    }
    // The service mark is drawn, and written as UTF-8, as the registered sign.
    for (uint32_t key : {0x0000122Cu, 0x00001A2Cu, 0x0100122Cu, 0x01001A2Cu}) mMap[key].utf8 = "\xC2\xAE";
    // The lowest key wins for a repeated character. With the basic '*' already replaced, U+002A is
    // found just in the extended set and maps to 0xC1, not to 0x2A, which draws á.
    for (const auto& kv : mMap)
      if (!mUnicode.count(kv.second.utf16)) mUnicode[kv.second.utf16] = kv.second.fontCode;
  }
  // The pointer leads into the map itself and stays valid because the map is not altered after
  // construction.
  const Value* Find(uint32_t codePoint) const {
    const auto it = mMap.find(codePoint);
    return it == mMap.end() ? nullptr : &it->second;
  }
  const std::map<uint32_t, Value>& All() const { return mMap; }
  // 0 can stand for "no character" because the lowest font code in the tables is 0x20.
  uint8_t FontCodeForUnicode(uint32_t unicode) const {
    const auto it = mUnicode.find(unicode);
    return it == mUnicode.end() ? 0 : it->second;
  }

 private:
  static Value Make(uint8_t fontCode, uint16_t utf16) { return Value{fontCode, utf16, EncodeUtf8(utf16)}; }
  // emplace leaves an existing key as it is.
  void Insert(uint32_t key, uint8_t fontCode, uint16_t utf16) { mMap.emplace(key, Make(fontCode, utf16)); }

  std::map<uint32_t, Value> mMap;
  std::map<uint32_t, uint8_t> mUnicode;
};

// One ordered map keeps, per 608 code point, the values of the three tables: the font code
// (gCodePointToGlyphIndexMap), the UTF-8 text (gCEA608CodePointToUtf8StringMap) and the UTF-16
// unit (gCEA608CodePointToUtf16CharMap). It is built on first use, so a static initialiser of
// another file that looks a character up never finds it still empty.
const CodePointTables& Tables() {
  // The language guarantees a single construction even if several threads arrive here first.
  static const CodePointTables tables;
  return tables;
}
// Fill the tables during static initialisation, before any caller's threads run.
const CodePointTables& gTablesAtStartup = Tables();

void Warn(const std::string& text) {
  std::cerr << "## WARNING:  Utf8ToCCFontByteArray:  " << text << std::endl;
}

std::string Hex(uint8_t value) {
  std::ostringstream oss;
  // The cast makes the stream print a number; a uint8_t would come out as a character.
  oss << "0x" << std::hex << std::uppercase << std::setw(2) << std::setfill('0') << unsigned(value);
  return oss.str();
}

}  // namespace

std::string KDR7CC608CodePointToUtf8String(uint32_t codePoint) {
  const Value* v = Tables().Find(codePoint);
  return v ? v->utf8 : std::string();
}

// For the service mark this gives U+2120, although its UTF-8 text is that of the registered sign.
uint16_t KDR7CC608CodePointToUtf16Char(uint32_t codePoint) {
  const Value* v = Tables().Find(codePoint);
  return v ? v->utf16 : 0;
}

uint8_t KDR7CC608CodePointToCCFontCharCode(uint32_t codePoint) {
  const Value* v = Tables().Find(codePoint);
  return v ? v->fontCode : 0;
}

// Scans the whole map. Code 0x80 yields 0x1130, 0x122C, 0x1930 and 0x1A2C plus the same four in
// set 1; code 0 yields an empty set.
std::set<uint32_t> KDR7CCFontCharCodeToCodePoints(uint8_t charCode) {
  std::set<uint32_t> result;
  for (const auto& kv : Tables().All())
    if (kv.second.fontCode == charCode) result.insert(kv.first);
  return result;
}

uint8_t KDR7UnicodeCodePointToCCFontCharCode(uint32_t unicode) {
  if (unicode == 0x60) return 0;  // the grave accent has no 608 character (font code 0x60 is ú)
  return Tables().FontCodeForUnicode(unicode);
}

// The result can contain zero bytes, one for each decoded character the font lacks, so use its
// size rather than treating it as a C string. Malformed sequences add nothing to it.
std::string KDR7Utf8ToCCFontByteArray(const std::string& s) {
  std::string out;
  const size_t n = s.size();
  // char may be signed, so bytes are converted before the range comparisons.
  auto byte = [&s](size_t i) { return uint8_t(s[i]); };
  auto cont = [](uint8_t b) { return b >= 0x80 && b <= 0xBF; };
  size_t p = 0;
  // Each pass either moves p forward or breaks out, so the loop ends on malformed input too.
  while (p < n) {
    const uint8_t lead = byte(p);
    if (lead <= 0x7F) {
      out += char(KDR7UnicodeCodePointToCCFontCharCode(lead));
      p += 1;
    } else if (lead <= 0xC1) {
      // 0x80-0xBF cannot start a character, and 0xC0 and 0xC1 could encode just values below 0x80,
      // which need one byte.
      Warn("Continuation or overlong 2-byte sequence at character position " + std::to_string(p));
      p += 1;
    } else if (lead >= 0xF5) {
      // Tested ahead of the shorter forms, so the last branch is left with 0xF0-0xF4. A lead of
      // 0xF5 would start at 0x140000.
      Warn("Unicode codepoint exceeds U+10FFFF at offset " + std::to_string(p) + ", " + Hex(lead));
      p += 1;
    } else if (lead <= 0xDF) {
      // Input cut off inside a character ends the conversion; what was decoded before it is still
      // returned.
      if (p + 1 == n) {
        Warn("EOF before reading 2nd byte 2-byte UTF8 character");
        break;
      }
      const uint8_t b2 = byte(p + 1);
      if (!cont(b2)) {
        Warn("Upper two bits of 2nd byte of 2-byte UTF8 character not 0x80, instead got " + Hex(b2 & 0xC0) +
             ", at offset " + std::to_string(p + 1));
      } else {
        // 0xC3 0xA9 gives (3 << 6) | 0x29 = 0xE9, which is font code 0x5C.
        out += char(KDR7UnicodeCodePointToCCFontCharCode(((lead & 0x1Fu) << 6) | (b2 & 0x3Fu)));
      }
      p += 2;
    } else if (lead <= 0xEF) {
      if (p + 1 == n) {
        Warn("EOF before reading 2nd byte of 3-byte UTF8 character");
        break;
      }
      if (p + 2 >= n) {
        Warn("EOF before reading 3rd byte of 3-byte UTF8 character");
        break;
      }
      const uint8_t b2 = byte(p + 1), b3 = byte(p + 2);
      if (!cont(b2)) {
        Warn("Upper two bits of 2nd byte of 3-byte UTF8 character not 0x80, instead got " + Hex(b2 & 0xC0) +
             ", at offset " + std::to_string(p + 1));
        // The third byte is not consumed and is examined next as a possible lead.
        p += 2;
      } else if (lead == 0xE0 && b2 <= 0x9F) {
        // After 0xE0, a second byte up to 0x9F encodes at most 0x7FF, which fits in two bytes.
        Warn("Overlong condition at offset " + std::to_string(p + 1) + ":  " + Hex(lead) + ", " + Hex(b2));
        p += 2;
      } else if (!cont(b3)) {
        Warn("Upper two bits of 3rd byte of 3-byte UTF8 character not 0x80, instead got " + Hex(b3 & 0xC0) +
             ", at offset " + std::to_string(p + 2));
        p += 3;
      } else {
        out += char(KDR7UnicodeCodePointToCCFontCharCode(((lead & 0x0Fu) << 12) | ((b2 & 0x3Fu) << 6) |
                                                         (b3 & 0x3Fu)));
        p += 3;
      }
    } else {  // 0xF0-0xF4
      if (p + 1 == n) {
        Warn("EOF before reading 2nd byte of 4-byte UTF8 character");
        break;
      }
      if (p + 2 >= n) {
        Warn("EOF before reading 3rd byte of 4-byte UTF8 character");
        break;
      }
      const uint8_t b2 = byte(p + 1);
      if (!cont(b2)) {
        Warn("Upper two bits of 2nd byte of 4-byte UTF8 character not 0x80, instead got " + Hex(b2 & 0xC0) +
             ", at offset " + std::to_string(p + 1));
        p += 2;
        continue;
      }
      // A second byte below 0x90 here would encode a value under 0x10000, which fits in three
      // bytes.
      if (lead == 0xF0 && b2 < 0x90) {
        Warn("Overlong condition at offset " + std::to_string(p + 1) + ":  " + Hex(lead) + ", " + Hex(b2));
        p += 2;
        continue;
      }
      // 0xF4 0x90 would already give 0x110000, one past the last code point.
      if (lead == 0xF4 && b2 > 0x8F) {
        Warn("Unicode codepoint exceeds U+10FFFF at offset " + std::to_string(p + 1) + " in 4-byte sequence:  " +
             Hex(lead) + ", " + Hex(b2));
        p += 2;
        continue;
      }
      // Checked this late so that a bad second byte is reported as such even when the fourth is
      // absent.
      if (p + 3 >= n) {
        Warn("EOF before reading 4th byte of 4-byte UTF8 character");
        break;
      }
      const uint8_t b3 = byte(p + 2), b4 = byte(p + 3);
      if (!cont(b3)) {
        Warn("Upper two bits of 3rd byte of 4-byte UTF8 character not 0x80, instead got " + Hex(b3 & 0xC0) +
             ", at offset " + std::to_string(p + 2));
        p += 3;
      } else if (!cont(b4)) {
        Warn("Upper two bits of 4th byte of 4-byte UTF8 character not 0x80, instead got " + Hex(b4 & 0xC0) +
             ", at offset " + std::to_string(p + 3));
        p += 4;
      } else {
        // The value is at least 0x10000 while the tables stop below that, so a valid four-byte
        // character adds a zero byte.
        out += char(KDR7UnicodeCodePointToCCFontCharCode(((lead & 0x07u) << 18) | ((b2 & 0x3Fu) << 12) |
                                                         ((b3 & 0x3Fu) << 6) | (b4 & 0x3Fu)));
        p += 4;
      }
    }
  }
  return out;
}

