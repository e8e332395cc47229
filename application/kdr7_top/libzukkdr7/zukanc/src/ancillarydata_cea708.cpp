// CEA-708 CDP packet.
#include "ancillarydata_cea708.h"

#include <new>
#include <ostream>

// Carries a CEA-708 caption packet (DID 0x61, SDID 0x01) as an opaque payload: the caption data
// inside is neither built nor decoded here. Recognition goes by location and IDs, parsing only
// marks a non-empty packet as validly received, and generation stamps the IDs and checksum on
// whatever payload is present. The class adds no state of its own, so copying and clearing rest on
// the base class.
ZUKAncillaryData_Cea708::ZUKAncillaryData_Cea708() { Init(); }

ZUKAncillaryData_Cea708::ZUKAncillaryData_Cea708(const ZUKAncillaryData_Cea708& other) : ZUKAncillaryData() {
  Init();
  ZUKAncillaryData_Cea708::operator=(other);
}

ZUKAncillaryData_Cea708::ZUKAncillaryData_Cea708(const ZUKAncillaryData_Cea708* other) {
  Init();
  if (other) ZUKAncillaryData_Cea708::operator=(*other);
}

ZUKAncillaryData_Cea708::ZUKAncillaryData_Cea708(const ZUKAncillaryData* other) : ZUKAncillaryData(other) { Init(); }

ZUKAncillaryData_Cea708::~ZUKAncillaryData_Cea708() {}

void ZUKAncillaryData_Cea708::Init() { SetAncillaryDataType(ZUKAncDataType_Cea708); }

void ZUKAncillaryData_Cea708::Clear() {
  ZUKAncillaryData::Clear();
  Init();
}

ZUKAncillaryData* ZUKAncillaryData_Cea708::Clone() const { return new (std::nothrow) ZUKAncillaryData_Cea708(this); }

ZUKAncillaryData_Cea708& ZUKAncillaryData_Cea708::operator=(const ZUKAncillaryData_Cea708& other) {
  ZUKAncillaryData::operator=(other);
  return *this;
}

ZUKStatus ZUKAncillaryData_Cea708::ParsePayloadData() {
  if (IsEmpty()) {
    Init();
    SetReceivedDataValid(false);
    return ZUK_STATUS_FAIL;
  }
  SetReceivedDataValid(true);
  return ZUK_STATUS_SUCCESS;
}

// The payload must be complete before this call, because the checksum is calculated here and a
// later change would leave it stale.
ZUKStatus ZUKAncillaryData_Cea708::GeneratePayloadData() {
  SetDID(0x61);
  SetSID(0x01);
  SetChecksum(Calculate8BitChecksum());
  return ZUK_STATUS_SUCCESS;
}

ZUKAncDataType ZUKAncillaryData_Cea708::RecognizeThisAncillaryData(const ZUKAncillaryData* packet) {
  if (!packet) return ZUKAncDataType_Unknown;
  if (packet->GetLocationVideoSpace() != ZUKAncDataSpace_VANC) return ZUKAncDataType_Unknown;
  if (packet->GetDID() != 0x61 || packet->GetSID() != 0x01) return ZUKAncDataType_Unknown;
  const ZUKAncDataChannel channel = packet->GetLocationDataChannel();
  if (channel != ZUKAncDataChannel_C && channel != ZUKAncDataChannel_Y) return ZUKAncDataType_Unknown;
  // A packet on the C channel is still accepted; the warning just records the unusual placement.
  // Other channels were turned away above.
  if (channel == ZUKAncDataChannel_C)
    AncReport(ZUK_DebugUnit_ZUKAncList, kAncSeverityWarning, "libzukkdr7/zukanc/src/ancillarydata_cea708", 115,
              std::string("RecognizeThisAncillaryData") + ": " + "CEA708 packet on C-channel");
  return ZUKAncDataType_Cea708;
}

std::ostream& ZUKAncillaryData_Cea708::Print(std::ostream& out, bool detailed) const {
  out << IDAsString() << "(" << ZUKAncDataCodingToString(GetDataCoding(), true) << ")" << std::endl;
  return ZUKAncillaryData::Print(out, detailed);
}
