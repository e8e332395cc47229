// CEA-608 change record and its text form.
#include "kdr7caption608changeinfo.h"

#include <cstring>
#include <ostream>
#include <sstream>

#include "kdr7caption608codepoints.h"

namespace {
// Attributes back from a hash key: the permutation table holds every key without flash;
// flash (bit 11) is put back afterwards, so no key reads past the table.
KDR7Line21Attributes AttributesFromKey(uint16_t key) {
  // The mask keeps the index within 0 to 0x3FF, so key 0x805 looks up entry 0x005. The entry lands
  // in a local object, and setting flash there leaves the shared table unchanged.
  KDR7Line21Attributes attributes = gAllAttributePermutations.GetPermutation(key & 0x3FF);
  attributes.SetFlash((key & 0x800) != 0);
  return attributes;
}
}  // namespace

KDR7Caption608ChangeInfo::KDR7Caption608ChangeInfo(KDR7Line21Channel previousChannel, KDR7Line21Channel channelIn)
    : changeKind(kChannelChanged), channel(channelIn) {
  // The union's members differ in size, so it is cleared as a whole first; bytes this kind does
  // not use then read as zero instead of being indeterminate.
  std::memset(&u, 0, sizeof u);
  u.previousChannel = uint16_t(previousChannel);
}

// Stores the kind unchecked. Print picks the union member to read from it, so passing the
// character or attribute bit here would make it read these two values in the wrong layout.
KDR7Caption608ChangeInfo::KDR7Caption608ChangeInfo(KDR7Line21Channel channelIn, uint16_t kind, uint16_t oldValue,
                                                   uint16_t newValue)
    : changeKind(kind), channel(channelIn) {
  std::memset(&u, 0, sizeof u);
  u.value.oldValue = oldValue;
  u.value.newValue = newValue;
}

KDR7Caption608ChangeInfo::KDR7Caption608ChangeInfo(KDR7Line21Channel channelIn, uint16_t screen, uint16_t row,
                                                   uint16_t column, uint32_t oldCodePoint, uint32_t newCodePoint)
    : changeKind(kCharacterChanged), channel(channelIn) {
  std::memset(&u, 0, sizeof u);
  u.character.screen = screen;
  u.character.row = row;
  u.character.column = column;
  u.character.oldCodePoint = oldCodePoint;
  u.character.newCodePoint = newCodePoint;
}

// Keeps both attribute sets as hash keys, so the union holds plain integers and can be cleared
// with memset; Print turns the keys back through AttributesFromKey.
KDR7Caption608ChangeInfo::KDR7Caption608ChangeInfo(KDR7Line21Channel channelIn, uint16_t screen, uint16_t row,
                                                   uint16_t column, const KDR7Line21Attributes& oldAttributes,
                                                   const KDR7Line21Attributes& newAttributes)
    : changeKind(kAttributesChanged), channel(channelIn) {
  std::memset(&u, 0, sizeof u);
  u.attributes.screen = screen;
  u.attributes.row = row;
  u.attributes.column = column;
  u.attributes.oldAttrKey = oldAttributes.GetHashKey();
  u.attributes.newAttrKey = newAttributes.GetHashKey();
}

// A redraw carries no details, so the payload stays zero.
KDR7Caption608ChangeInfo::KDR7Caption608ChangeInfo(KDR7Line21Channel channelIn)
    : changeKind(kDrawScreen), channel(channelIn) {
  std::memset(&u, 0, sizeof u);
}

std::ostream& KDR7Caption608ChangeInfo::Print(std::ostream& out) const {
  // The bits stand in ascending order and the loop stops at the first one set, so a record with
  // several bits prints as its lowest: changeKind 0x22 gives kRowChanged (0x02), not
  // kCharacterChanged (0x20).
  static const uint16_t kinds[] = {kChannelChanged, kRowChanged,       kColumnChanged,     kScreenChanged,
                                   kModeChanged,    kCharacterChanged, kAttributesChanged, kDrawScreen};
  uint16_t kind = 0;
  for (uint16_t k : kinds)
    if (changeKind & k) {
      kind = k;
      break;
    }
  // No known bit is set, as with changeKind 0, so there is no telling which payload member was
  // written.
  if (!kind) return out << "{??}";
  // Built apart: numbers are decimal whatever base or width the caller's stream holds.
  std::ostringstream text;
  text << "{" << KDR7Line21ChannelToStr(channel, true);
  switch (kind) {
    case kChannelChanged:
      text << " chl chgd from " << KDR7Line21ChannelToStr(KDR7Line21Channel(u.previousChannel), true) << "}";
      break;
    case kRowChanged:
      text << " row chgd  " << u.value.oldValue << " => " << u.value.newValue << "}";
      break;
    case kColumnChanged:
      text << " col chgd  " << u.value.oldValue << " => " << u.value.newValue << "}";
      break;
    case kScreenChanged:
      text << " scrn chgd  " << u.value.oldValue << " => " << u.value.newValue << "}";
      break;
    case kModeChanged:
      text << " mode chgd  " << u.value.oldValue << " => " << u.value.newValue << "}";
      break;
    case kCharacterChanged:
      // A code point missing from the tables converts to an empty string and shows as ''.
      text << " char chgd  [S" << u.character.screen << "R" << u.character.row << "C" << u.character.column << "] '"
          << KDR7CC608CodePointToUtf8String(u.character.oldCodePoint) << "' => '"
          << KDR7CC608CodePointToUtf8String(u.character.newCodePoint) << "'}";
      break;
    case kAttributesChanged:
      text << " attr chgd  [S" << u.attributes.screen << "R" << u.attributes.row << "C" << u.attributes.column << "] "
          << AttributesFromKey(u.attributes.oldAttrKey) << " => " << AttributesFromKey(u.attributes.newAttrKey)
          << "}";
      break;
    // Reached by kDrawScreen alone: kind comes from the list above, and its other seven values
    // have their own cases.
    default:
      text << " draw screen}";
      break;
  }
  // Inserted as one string, so a width set on the caller's stream pads the whole record once.
  return out << text.str();
}

std::ostream& operator<<(std::ostream& out, const KDR7Caption608ChangeInfo& info) { return info.Print(out); }
