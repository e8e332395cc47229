// Frame-status packets some cameras insert: recording state (and, for 5251, frame validity).
// Receive only: they keep the base class's payload generation.
#ifndef ZUKANC_ANCILLARYDATA_FRAMESTATUSINFO_H
#define ZUKANC_ANCILLARYDATA_FRAMESTATUSINFO_H

#include "ancillarydata.h"

// DID 0x52, SDID 0x4D, 11 payload bytes.
class ZUKAncillaryData_FrameStatusInfo524D : public ZUKAncillaryData {
 public:
  ZUKAncillaryData_FrameStatusInfo524D();
  ZUKAncillaryData_FrameStatusInfo524D(const ZUKAncillaryData_FrameStatusInfo524D& other);
  // Null is allowed and gives a default packet.
  explicit ZUKAncillaryData_FrameStatusInfo524D(const ZUKAncillaryData_FrameStatusInfo524D* other);
  // Copies the generic packet but does not decode it; call ParsePayloadData to fill the flag.
  explicit ZUKAncillaryData_FrameStatusInfo524D(const ZUKAncillaryData* other);
  ~ZUKAncillaryData_FrameStatusInfo524D() override;

  void Clear() override;
  // Returns a new object that the caller must delete, or null if it cannot be allocated.
  ZUKAncillaryData* Clone() const override;
  ZUKStatus ParsePayloadData() override;
  std::ostream& Print(std::ostream& out, bool detailed = false) const override;
  using ZUKAncillaryData::operator=;
  virtual ZUKAncillaryData_FrameStatusInfo524D& operator=(const ZUKAncillaryData_FrameStatusInfo524D& other);
  // Meaningful after a successful ParsePayloadData; false before that and after a failed one.
  virtual bool IsRecording() const { return m_isRecording; }

  static ZUKAncDataType RecognizeThisAncillaryData(const ZUKAncillaryData* packet);
  // Exact size, not a minimum: a longer payload is refused as well as a shorter one.
  static constexpr u32 kPayloadSize = 11;

 protected:
  void Init();
  // Decoded from payload byte 10 and reset by Init.
  bool m_isRecording;
};

// DID 0x52, SDID 0x51, 8 payload bytes.
class ZUKAncillaryData_FrameStatusInfo5251 : public ZUKAncillaryData {
 public:
  ZUKAncillaryData_FrameStatusInfo5251();
  ZUKAncillaryData_FrameStatusInfo5251(const ZUKAncillaryData_FrameStatusInfo5251& other);
  explicit ZUKAncillaryData_FrameStatusInfo5251(const ZUKAncillaryData_FrameStatusInfo5251* other);
  explicit ZUKAncillaryData_FrameStatusInfo5251(const ZUKAncillaryData* other);
  ~ZUKAncillaryData_FrameStatusInfo5251() override;

  void Clear() override;
  ZUKAncillaryData* Clone() const override;
  // Decodes both flags from the first payload byte; on a wrong size they return to their defaults.
  ZUKStatus ParsePayloadData() override;
  std::ostream& Print(std::ostream& out, bool detailed = false) const override;
  using ZUKAncillaryData::operator=;
  virtual ZUKAncillaryData_FrameStatusInfo5251& operator=(const ZUKAncillaryData_FrameStatusInfo5251& other);
  virtual bool IsRecording() const { return m_isRecording; }
  // True by default, so it tells something about the frame only after a successful parse.
  virtual bool IsValidFrame() const { return m_isValidFrame; }

  static ZUKAncDataType RecognizeThisAncillaryData(const ZUKAncillaryData* packet);
  static constexpr u32 kPayloadSize = 8;

 protected:
  void Init();
  // Set when bits 6 and 5 of the status byte are 01.
  bool m_isRecording;
  // The inverse of bit 7 of the status byte.
  bool m_isValidFrame;
};

#endif  // ZUKANC_ANCILLARYDATA_FRAMESTATUSINFO_H
