// UTF-8 to CEA-608 conversion.
#include "kdr7utf8helpers.h"

#include <functional>
#include <map>

namespace {

// Decodes UTF-8 and turns its characters into CEA-608 byte sequences, and also counts or picks out
// the characters of a string. The three string functions all run on Walk, which decodes one
// character at a time and hands it to a callback that can stop the loop. For conversion, a code
// point is tried against the directly usable ranges, the basic replacements, the specials and the
// extended table in that order, and the first hit decides how many bytes come out. The tables are
// constant, so calls share no changing state.
struct Extended {
  // Basic character sent ahead of the extended pair: a decoder that knows the extended set
  // replaces it, while a simpler one goes on showing it.
  uint8_t fallback;
  uint8_t set;  // 1: 0x12/0x1A, 2: 0x13/0x1B
  uint8_t code;
};

const std::map<uint32_t, uint8_t>& BasicReplacements() {
  static const std::map<uint32_t, uint8_t> table = {{0xD1, 0x7D}, {0xE1, 0x2A}, {0xE7, 0x7B}, {0xE9, 0x5C},
                                                    {0xED, 0x5E}, {0xF1, 0x7E}, {0xF3, 0x5F}, {0xF7, 0x7C},
                                                    {0xFA, 0x60}, {0x2588, 0x7F}};
  return table;
}

const std::map<uint32_t, uint8_t>& Specials() {
  static const std::map<uint32_t, uint8_t> table = {
      {0xA0, 0x39}, {0xA2, 0x35}, {0xA3, 0x36}, {0xAE, 0x30}, {0xB0, 0x31}, {0xBD, 0x32},   {0xBF, 0x33},   {0xE0, 0x38},
      {0xE2, 0x3B}, {0xE8, 0x3A}, {0xEA, 0x3C}, {0xEE, 0x3D}, {0xF4, 0x3E}, {0xFB, 0x3F}, {0x2122, 0x34}, {0x266A, 0x37}};
  return table;
}

const std::map<uint32_t, Extended>& Extendeds() {
  static const std::map<uint32_t, Extended> table = {
      {0x2A, {0x6F, 1, 0x28}},   {0x5C, {0x5C, 2, 0x2B}},   {0x5E, {0x5E, 2, 0x2C}},   {0x5F, {0x5F, 2, 0x2D}},
      {0x7B, {0x7B, 2, 0x29}},   {0x7C, {0x7C, 2, 0x2E}},   {0x7D, {0x7D, 2, 0x2A}},   {0x7E, {0x7E, 2, 0x2F}},
      {0xA1, {0x21, 1, 0x27}},   {0xA4, {0x24, 2, 0x36}},   {0xA5, {0x59, 2, 0x35}},   {0xA9, {0x63, 1, 0x2B}},
      {0xAB, {0x3C, 1, 0x3E}},   {0xBB, {0x3E, 1, 0x3F}},   {0xC0, {0x41, 1, 0x30}},   {0xC1, {0x41, 1, 0x20}},
      {0xC2, {0x41, 1, 0x31}},   {0xC3, {0x41, 2, 0x20}},   {0xC4, {0x41, 2, 0x30}},   {0xC5, {0x41, 2, 0x38}},
      {0xC7, {0x43, 1, 0x32}},   {0xC8, {0x45, 1, 0x33}},   {0xC9, {0x45, 1, 0x21}},   {0xCA, {0x45, 1, 0x34}},
      {0xCB, {0x45, 1, 0x35}},   {0xCC, {0x49, 2, 0x23}},   {0xCD, {0x49, 2, 0x22}},   {0xCE, {0x49, 1, 0x37}},
      {0xCF, {0x49, 1, 0x38}},   {0xD2, {0x4F, 2, 0x25}},   {0xD3, {0x4F, 1, 0x22}},   {0xD4, {0x4F, 1, 0x3A}},
      {0xD5, {0x4F, 2, 0x27}},   {0xD6, {0x4F, 2, 0x32}},   {0xD8, {0x4F, 2, 0x3A}},   {0xD9, {0x55, 1, 0x3B}},
      {0xDA, {0x55, 1, 0x23}},   {0xDB, {0x55, 1, 0x3D}},   {0xDC, {0x55, 1, 0x24}},   {0xDF, {0x73, 2, 0x34}},
      {0xE3, {0x61, 2, 0x21}},   {0xE4, {0x61, 2, 0x31}},   {0xE5, {0x61, 2, 0x39}},   {0xEB, {0x65, 1, 0x36}},
      {0xEC, {0x69, 2, 0x24}},   {0xEF, {0x69, 1, 0x39}},   {0xF2, {0x6F, 2, 0x26}},   {0xF5, {0x6F, 2, 0x28}},
      {0xF6, {0x6F, 2, 0x33}},   {0xF8, {0x6F, 2, 0x3B}},   {0xF9, {0x75, 1, 0x3C}},   {0xFC, {0x75, 1, 0x25}},
      {0x2014, {0x2D, 1, 0x2A}}, {0x2018, {0x60, 1, 0x26}}, {0x2019, {0x27, 1, 0x29}}, {0x201C, {0x22, 1, 0x2E}},
      {0x201D, {0x22, 1, 0x2F}}, {0x2022, {0x6F, 1, 0x2D}}, {0x2120, {0x72, 1, 0x2C}}, {0x250C, {0x46, 2, 0x3C}},
      {0x2510, {0x54, 2, 0x3D}}, {0x2514, {0x4C, 2, 0x3E}}, {0x2518, {0x4A, 2, 0x3F}}};
  return table;
}

bool Cont(uint8_t b) { return b >= 0x80 && b <= 0xBF; }

// Walks the text; calls `take(codePoint, bytes)` for every completed character, stops when it
// returns false. `strict` applies the overlong and range tests.
void Walk(const std::string& s, bool strict, const std::function<bool(uint32_t, const std::string&)>& take) {
  const size_t n = s.size();
  size_t p = 0;
  auto at = [&s](size_t i) { return uint8_t(s[i]); };
  while (p < n) {
    const uint8_t lead = at(p);
    // A single remaining byte is a whole character only when it is ASCII. Handling it here also
    // lets the code below read p + 1 without a length test.
    if (p + 1 == n) {
      if (lead < 0x80) take(lead, s.substr(p, 1));
      return;
    }
    if (lead < 0x80) {
      if (!take(lead, s.substr(p, 1))) return;
      p += 1;
    } else if (lead <= 0xC1 || lead > 0xF4) {
      // Stray continuation bytes, 0xC0 and 0xC1 (which could only begin overlong forms) and leads
      // above 0xF4 are skipped one byte at a time.
      p += 1;
    } else if (lead <= 0xDF) {
      const uint8_t b1 = at(p + 1);
      if (Cont(b1) && !take(((lead & 0x1Fu) << 6) | (b1 & 0x3Fu), s.substr(p, 2))) return;
      p += 2;
    } else if (lead <= 0xEF) {
      if (n - p - 1 < 2) return;
      const uint8_t b1 = at(p + 1), b2 = at(p + 2);
      // After 0xE0 a second byte below 0xA0 would give a code point under 0x800, which belongs in
      // two bytes, so strict mode rejects it.
      if (!Cont(b1) || (strict && lead == 0xE0 && b1 < 0xA0)) {
        p += 2;
        continue;
      }
      // For example E2 99 AA gives 0x2000 | 0x640 | 0x2A = 0x266A, the music note.
      if (Cont(b2) && !take(((lead & 0x0Fu) << 12) | ((b1 & 0x3Fu) << 6) | (b2 & 0x3Fu), s.substr(p, 3))) return;
      p += 3;
    } else {
      if (n - p - 1 < 2) return;
      const uint8_t b1 = at(p + 1);
      // In strict mode F0 needs at least 0x90 next, or the value would be under 0x10000, and F4 at
      // most 0x8F, or it would pass 0x10FFFF.
      if (!Cont(b1) || (strict && lead == 0xF0 && b1 < 0x90) || (strict && lead == 0xF4 && b1 > 0x8F)) {
        p += 2;
        continue;
      }
      if (n - p - 1 < 3) return;
      const uint8_t b2 = at(p + 2), b3 = at(p + 3);
      if (!Cont(b2)) {
        p += 3;
        continue;
      }
      if (Cont(b3) &&
          !take(((lead & 0x07u) << 18) | ((b1 & 0x3Fu) << 12) | ((b2 & 0x3Fu) << 6) | (b3 & 0x3Fu), s.substr(p, 4)))
        return;
      p += 4;
    }
  }
}

}  // namespace

std::string CUtf8Helpers::UnicodeCodePointToCEA608Sequence(uint32_t cp, KDR7Line21Channel channel) {
  // Text1 and Text3 share data channel 1 with CC1 and CC3 (CEA-608), so their special and
  // extended characters take the same first bytes; only CC2, CC4, Text2 and Text4 (and any
  // other value) take the data-channel-2 forms.
  const bool dataChannel1 = channel == KDR7_CC608_CC1 || channel == KDR7_CC608_CC3 || channel == KDR7_CC608_Text1 ||
                            channel == KDR7_CC608_Text3;
  const uint8_t channelBit = dataChannel1 ? 0x00 : 0x08;
  // The gaps in these ranges, such as 0x2A and 0x5C, are codes that the basic table gives to other
  // characters. The ASCII characters themselves are found in the extended table: '*' becomes 0x6F
  // 0x12 0x28 on CC1.
  if ((cp >= 0x20 && cp <= 0x29) || (cp >= 0x2B && cp <= 0x5B) || cp == 0x5D || (cp >= 0x60 && cp <= 0x7A))
    return std::string(1, char(cp));
  const auto basic = BasicReplacements().find(cp);
  if (basic != BasicReplacements().end()) return std::string(1, char(basic->second));
  const auto special = Specials().find(cp);
  // The music note 0x266A gives 0x11 0x37 on data channel 1 and 0x19 0x37 on data channel 2.
  if (special != Specials().end()) return std::string{char(0x11 | channelBit), char(special->second)};
  const auto extended = Extendeds().find(cp);
  if (extended != Extendeds().end()) {
    const Extended& e = extended->second;
    return std::string{char(e.fallback), char((e.set == 1 ? 0x12 : 0x13) | channelBit), char(e.code)};
  }
  return std::string();
}

std::string CUtf8Helpers::Utf8ToCEA608String(const std::string& utf8, KDR7Line21Channel channel) {
  std::string result;
  Walk(utf8, true, [&](uint32_t cp, const std::string&) {
    result += UnicodeCodePointToCEA608Sequence(cp, channel);
    return true;
  });
  return result;
}

size_t CUtf8Helpers::Utf8LengthInChars(const std::string& utf8) {
  size_t count = 0;
  // Counts without the strict tests, so an overlong form such as E0 80 80 counts as one character
  // here.
  Walk(utf8, false, [&](uint32_t, const std::string&) {
    ++count;
    return true;
  });
  return count;
}

std::string CUtf8Helpers::Utf8GetCharacter(const std::string& utf8, size_t index) {
  std::string result;
  size_t i = 0;
  Walk(utf8, true, [&](uint32_t, const std::string& bytes) {
    result = bytes;
    // Each character overwrites the result until the index is reached, which is why an index past
    // the end leaves the last character.
    return i++ != index;
  });
  return result;
}
