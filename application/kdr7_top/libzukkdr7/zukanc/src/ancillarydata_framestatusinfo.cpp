// Frame-status packets 524D and 5251.
#include "ancillarydata_framestatusinfo.h"

#include <new>
#include <ostream>

//---------------------------------------------------------------------------------------------
// 524D

ZUKAncillaryData_FrameStatusInfo524D::ZUKAncillaryData_FrameStatusInfo524D() { Init(); }

ZUKAncillaryData_FrameStatusInfo524D::ZUKAncillaryData_FrameStatusInfo524D(
    const ZUKAncillaryData_FrameStatusInfo524D& other)
    : ZUKAncillaryData() {
  // Init comes first so that the type, coding, IDs and flag hold their defaults before the
  // assignment copies the other packet over them.
  Init();
  ZUKAncillaryData_FrameStatusInfo524D::operator=(other);
}

ZUKAncillaryData_FrameStatusInfo524D::ZUKAncillaryData_FrameStatusInfo524D(
    const ZUKAncillaryData_FrameStatusInfo524D* other) {
  Init();
  // A null pointer is accepted and leaves a default packet. The call is qualified because
  // operator= is virtual, which ties it to this class's version.
  if (other) ZUKAncillaryData_FrameStatusInfo524D::operator=(*other);
}

// Takes a generic packet: the base constructor copies it, then Init stamps this type and its IDs
// on the copy. The recording flag stays false until ParsePayloadData has read the payload.
ZUKAncillaryData_FrameStatusInfo524D::ZUKAncillaryData_FrameStatusInfo524D(const ZUKAncillaryData* other)
    : ZUKAncillaryData(other) {
  Init();
}

ZUKAncillaryData_FrameStatusInfo524D::~ZUKAncillaryData_FrameStatusInfo524D() {}

void ZUKAncillaryData_FrameStatusInfo524D::Init() {
  SetAncillaryDataType(ZUKAncDataType_FrameStatusInfo524D);
  SetDataCoding(ZUKAncDataCoding_Digital);
  SetDID(0x52);
  SetSID(0x4D);
  m_isRecording = false;
}

void ZUKAncillaryData_FrameStatusInfo524D::Clear() {
  // The base is cleared first so that the identity and flag set by Init are what remains.
  ZUKAncillaryData::Clear();
  Init();
}

ZUKAncillaryData* ZUKAncillaryData_FrameStatusInfo524D::Clone() const {
  // Passing this selects the constructor that also copies the decoded flag; the one for a generic
  // packet would reset it. The caller owns the result, which is null if the object cannot be
  // allocated.
  return new (std::nothrow) ZUKAncillaryData_FrameStatusInfo524D(this);
}

ZUKAncillaryData_FrameStatusInfo524D& ZUKAncillaryData_FrameStatusInfo524D::operator=(
    const ZUKAncillaryData_FrameStatusInfo524D& other) {
  if (this != &other) {
    ZUKAncillaryData::operator=(other);
    m_isRecording = other.m_isRecording;
  }
  return *this;
}

ZUKStatus ZUKAncillaryData_FrameStatusInfo524D::ParsePayloadData() {
  // Both the declared count and the stored bytes must match, which keeps index 10 below inside the
  // 11 bytes.
  if (GetDC() != kPayloadSize || PayloadBytes().size() != kPayloadSize) {
    // A refused packet goes back to the defaults, so the flag of an earlier successful parse does
    // not linger.
    Init();
    SetReceivedDataValid(false);
    return ZUK_STATUS_FAIL;
  }
  // Either of the two low bits of the last byte means recording: 0x01, 0x02 and 0x03 give true,
  // 0x04 gives false.
  m_isRecording = (PayloadBytes()[10] & 0x03) != 0;
  SetReceivedDataValid(true);
  return ZUK_STATUS_SUCCESS;
}

ZUKAncDataType ZUKAncillaryData_FrameStatusInfo524D::RecognizeThisAncillaryData(const ZUKAncillaryData* packet) {
  return IsDigitalPacket(packet, 0x52, 0x4D, kPayloadSize) ? ZUKAncDataType_FrameStatusInfo524D
                                                           : ZUKAncDataType_Unknown;
}

std::ostream& ZUKAncillaryData_FrameStatusInfo524D::Print(std::ostream& out, bool detailed) const {
  ZUKAncillaryData::Print(out, detailed);
  out << std::endl << "Recording: " << (IsRecording() ? "Active" : "Inactive");
  return out;
}

//---------------------------------------------------------------------------------------------
// 5251

ZUKAncillaryData_FrameStatusInfo5251::ZUKAncillaryData_FrameStatusInfo5251() { Init(); }

ZUKAncillaryData_FrameStatusInfo5251::ZUKAncillaryData_FrameStatusInfo5251(
    const ZUKAncillaryData_FrameStatusInfo5251& other)
    : ZUKAncillaryData() {
  Init();
  ZUKAncillaryData_FrameStatusInfo5251::operator=(other);
}

ZUKAncillaryData_FrameStatusInfo5251::ZUKAncillaryData_FrameStatusInfo5251(
    const ZUKAncillaryData_FrameStatusInfo5251* other) {
  Init();
  if (other) ZUKAncillaryData_FrameStatusInfo5251::operator=(*other);
}

// As with 524D, the generic packet is copied by the base and then given this identity; both flags
// hold defaults until ParsePayloadData runs.
ZUKAncillaryData_FrameStatusInfo5251::ZUKAncillaryData_FrameStatusInfo5251(const ZUKAncillaryData* other)
    : ZUKAncillaryData(other) {
  Init();
}

ZUKAncillaryData_FrameStatusInfo5251::~ZUKAncillaryData_FrameStatusInfo5251() {}

void ZUKAncillaryData_FrameStatusInfo5251::Init() {
  SetAncillaryDataType(ZUKAncDataType_FrameStatusInfo5251);
  SetDataCoding(ZUKAncDataCoding_Digital);
  SetDID(0x52);
  SetSID(0x51);
  m_isRecording = false;
  // A frame counts as valid until a parsed status byte says otherwise, so a refused payload also
  // leaves this true.
  m_isValidFrame = true;
}

void ZUKAncillaryData_FrameStatusInfo5251::Clear() {
  ZUKAncillaryData::Clear();
  Init();
}

ZUKAncillaryData* ZUKAncillaryData_FrameStatusInfo5251::Clone() const {
  return new (std::nothrow) ZUKAncillaryData_FrameStatusInfo5251(this);
}

ZUKAncillaryData_FrameStatusInfo5251& ZUKAncillaryData_FrameStatusInfo5251::operator=(
    const ZUKAncillaryData_FrameStatusInfo5251& other) {
  if (this != &other) {
    ZUKAncillaryData::operator=(other);
    m_isRecording = other.m_isRecording;
    // Both decoded flags are copied here because the base assignment does not know them; a new
    // decoded field needs a line here and a default in Init.
    m_isValidFrame = other.m_isValidFrame;
  }
  return *this;
}

ZUKStatus ZUKAncillaryData_FrameStatusInfo5251::ParsePayloadData() {
  if (GetDC() != kPayloadSize || PayloadBytes().size() != kPayloadSize) {
    Init();
    SetReceivedDataValid(false);
    return ZUK_STATUS_FAIL;
  }
  const u8 status = PayloadBytes()[0];
  // Bits 6 and 5 are read as a pair and must be exactly 01: 0x20 is recording, while 0x00, 0x40
  // and 0x60 are not.
  m_isRecording = (status & 0x60) == 0x20;
  // Bit 7 set marks the frame invalid, independently of recording: 0xA0 gives recording true and
  // valid false.
  m_isValidFrame = (status & 0x80) == 0;
  SetReceivedDataValid(true);
  return ZUK_STATUS_SUCCESS;
}

ZUKAncDataType ZUKAncillaryData_FrameStatusInfo5251::RecognizeThisAncillaryData(const ZUKAncillaryData* packet) {
  // Matches on the same payload size that ParsePayloadData demands.
  return IsDigitalPacket(packet, 0x52, 0x51, kPayloadSize) ? ZUKAncDataType_FrameStatusInfo5251
                                                           : ZUKAncDataType_Unknown;
}

std::ostream& ZUKAncillaryData_FrameStatusInfo5251::Print(std::ostream& out, bool detailed) const {
  ZUKAncillaryData::Print(out, detailed);
  out << std::endl << "Recording: " << (IsRecording() ? "Active" : "Inactive");
  return out;
}
