// Turns a generic received packet into an object of its typed kind.
#ifndef ZUKANC_ANCILLARYDATAFACTORY_H
#define ZUKANC_ANCILLARYDATAFACTORY_H

#include "ancillarydata.h"

class ZUKAncillaryDataFactory {
 public:
  // A new packet of the given kind built from `packet` (owned by the caller), its payload
  // parsed once; null for kinds without a class (AFD, VPID, 2051, HDR) and on a null packet.
  static ZUKAncillaryData* Create(ZUKAncDataType type, const ZUKAncillaryData* packet);
  static ZUKAncillaryData* Create(ZUKAncDataType type, const ZUKAncillaryData& packet);

  // The first kind that recognises the packet, or ZUKAncDataType_Unknown.
  static ZUKAncDataType GuessAncillaryDataType(const ZUKAncillaryData* packet);
  static ZUKAncDataType GuessAncillaryDataType(const ZUKAncillaryData& packet);

 private:
  ZUKAncillaryDataFactory() = delete;
};

#endif  // ZUKANC_ANCILLARYDATAFACTORY_H
