// One change of a CEA-608 decode channel, as handed to its change subscriber.
#ifndef ZUKCC_KDR7CAPTION608CHANGEINFO_H
#define ZUKCC_KDR7CAPTION608CHANGEINFO_H

#include <cstdint>
#include <iosfwd>

#include "kdr7caption608types.h"

class KDR7Caption608ChangeInfo {
 public:
  enum : uint16_t {
    kChannelChanged = 0x01,
    kRowChanged = 0x02,
    kColumnChanged = 0x04,
    kScreenChanged = 0x08,
    kModeChanged = 0x10,
    kCharacterChanged = 0x20,
    kAttributesChanged = 0x40,
    kDrawScreen = 0x80,
  };

  // Channel changed: the previous channel first, then the channel the record belongs to.
  KDR7Caption608ChangeInfo(KDR7Line21Channel previousChannel, KDR7Line21Channel channel);
  // Row, column, screen or mode changed (kind is one of those bits).
  KDR7Caption608ChangeInfo(KDR7Line21Channel channel, uint16_t kind, uint16_t oldValue, uint16_t newValue);
  KDR7Caption608ChangeInfo(KDR7Line21Channel channel, uint16_t screen, uint16_t row, uint16_t column,
                           uint32_t oldCodePoint, uint32_t newCodePoint);
  KDR7Caption608ChangeInfo(KDR7Line21Channel channel, uint16_t screen, uint16_t row, uint16_t column,
                           const KDR7Line21Attributes& oldAttributes, const KDR7Line21Attributes& newAttributes);
  explicit KDR7Caption608ChangeInfo(KDR7Line21Channel channel);

  std::ostream& Print(std::ostream& out) const;

  union Payload {
    uint16_t previousChannel;
    struct {
      uint16_t oldValue, newValue;
    } value;
    struct {
      uint16_t screen, row, column;
      uint32_t oldCodePoint, newCodePoint;
    } character;
    struct {
      uint16_t screen, row, column;
      uint16_t oldAttrKey, newAttrKey;
    } attributes;
  } u;
  uint16_t changeKind;
  KDR7Line21Channel channel;
};

std::ostream& operator<<(std::ostream& out, const KDR7Caption608ChangeInfo& info);

#endif  // ZUKCC_KDR7CAPTION608CHANGEINFO_H
