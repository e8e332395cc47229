// CEA-708 caption distribution packet (CDP) carried in a SMPTE 334 packet
// (DID 0x61, SDID 0x01). The CDP bytes travel unchanged as the payload.
#ifndef ZUKANC_ANCILLARYDATA_CEA708_H
#define ZUKANC_ANCILLARYDATA_CEA708_H

#include "ancillarydata.h"

class ZUKAncillaryData_Cea708 : public ZUKAncillaryData {
 public:
  ZUKAncillaryData_Cea708();
  ZUKAncillaryData_Cea708(const ZUKAncillaryData_Cea708& other);
  explicit ZUKAncillaryData_Cea708(const ZUKAncillaryData_Cea708* other);
  explicit ZUKAncillaryData_Cea708(const ZUKAncillaryData* other);
  ~ZUKAncillaryData_Cea708() override;

  void Clear() override;
  ZUKAncillaryData* Clone() const override;
  ZUKStatus ParsePayloadData() override;
  ZUKStatus GeneratePayloadData() override;
  std::ostream& Print(std::ostream& out, bool detailed = false) const override;
  using ZUKAncillaryData::operator=;
  virtual ZUKAncillaryData_Cea708& operator=(const ZUKAncillaryData_Cea708& other);

  static ZUKAncDataType RecognizeThisAncillaryData(const ZUKAncillaryData* packet);

 protected:
  void Init();
};

#endif  // ZUKANC_ANCILLARYDATA_CEA708_H
