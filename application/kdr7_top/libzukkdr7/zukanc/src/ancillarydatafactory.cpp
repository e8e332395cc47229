// Ancillary type factory: recognition order and construction of the typed kinds.
#include "ancillarydatafactory.h"

#include <new>

#include "ancillarydata_cea608.h"
#include "ancillarydata_cea708.h"
#include "ancillarydata_framestatusinfo.h"
#include "ancillarydata_timecode.h"

// Turns a generic packet into an object of a typed class and works out which kind a packet is. The
// two steps are separate: GuessAncillaryDataType asks each class's recogniser in turn, and Create
// takes the kind it is given without running a recogniser itself, so a caller normally passes the
// guess on to Create. No state is kept between calls apart from a constant table of recognisers.
ZUKAncillaryData* ZUKAncillaryDataFactory::Create(ZUKAncDataType type, const ZUKAncillaryData* packet) {
  if (!packet) return nullptr;
  ZUKAncillaryData* result = nullptr;
  switch (type) {
    case ZUKAncDataType_Unknown:
      // The nothrow form gives null when the object's memory cannot be had, which is why the
      // result is tested before parsing.
      result = new (std::nothrow) ZUKAncillaryData(packet);
      break;
    case ZUKAncDataType_Timecode_ATC:
      result = new (std::nothrow) ZUKAncillaryData_Timecode_ATC(packet);
      break;
    case ZUKAncDataType_Timecode_VITC:
      result = new (std::nothrow) ZUKAncillaryData_Timecode_VITC(packet);
      break;
    case ZUKAncDataType_Cea708:
      result = new (std::nothrow) ZUKAncillaryData_Cea708(packet);
      break;
    case ZUKAncDataType_Cea608_Vanc:
      result = new (std::nothrow) ZUKAncillaryData_Cea608_Vanc(packet);
      break;
    case ZUKAncDataType_Cea608_Line21:
      result = new (std::nothrow) ZUKAncillaryData_Cea608_Line21(packet);
      break;
    case ZUKAncDataType_FrameStatusInfo524D:
      result = new (std::nothrow) ZUKAncillaryData_FrameStatusInfo524D(packet);
      break;
    case ZUKAncDataType_FrameStatusInfo5251:
      result = new (std::nothrow) ZUKAncillaryData_FrameStatusInfo5251(packet);
      break;
    default:
      // Leaves before the parse step, so a kind with no case here costs no allocation.
      return nullptr;
  }
  if (result) result->ParsePayloadData();  // a payload that does not parse still gives its kind
  return result;
}

ZUKAncillaryData* ZUKAncillaryDataFactory::Create(ZUKAncDataType type, const ZUKAncillaryData& packet) {
  return Create(type, &packet);
}

ZUKAncDataType ZUKAncillaryDataFactory::GuessAncillaryDataType(const ZUKAncillaryData* packet) {
  if (!packet) return ZUKAncDataType_Unknown;
  typedef ZUKAncDataType (*Recognizer)(const ZUKAncillaryData*);
  // Order matters: when two recognisers would accept the same packet, the earlier entry decides
  // its kind. A new kind needs an entry here and a case in Create.
  static const Recognizer recognizers[] = {
      &ZUKAncillaryData_Timecode_ATC::RecognizeThisAncillaryData,
      &ZUKAncillaryData_Timecode_VITC::RecognizeThisAncillaryData,
      &ZUKAncillaryData_Cea708::RecognizeThisAncillaryData,
      &ZUKAncillaryData_Cea608_Vanc::RecognizeThisAncillaryData,
      &ZUKAncillaryData_Cea608_Line21::RecognizeThisAncillaryData,
      &ZUKAncillaryData_FrameStatusInfo524D::RecognizeThisAncillaryData,
      &ZUKAncillaryData_FrameStatusInfo5251::RecognizeThisAncillaryData,
  };
  for (Recognizer recognize : recognizers) {
    const ZUKAncDataType type = recognize(packet);
    if (type != ZUKAncDataType_Unknown) return type;
  }
  return ZUKAncDataType_Unknown;
}

ZUKAncDataType ZUKAncillaryDataFactory::GuessAncillaryDataType(const ZUKAncillaryData& packet) {
  return GuessAncillaryDataType(&packet);
}
