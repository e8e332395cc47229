// SMPTE 12-1 time address packets: the common timecode base, SMPTE 12-2
// ancillary timecode (ATC, DID 0x60 SDID 0x60) and analog VITC lines.
#ifndef ZUKANC_ANCILLARYDATA_TIMECODE_H
#define ZUKANC_ANCILLARYDATA_TIMECODE_H

#include "ancillarydata.h"

// Models a time address packet in two carriers: a digital ancillary packet and an analog video
// line. The base class keeps eight time digits and eight binary groups, and its setters and
// getters offer several views of them: single digits, whole numbers, timecode objects and flags.
// The ATC subclass adds two DBB bytes, and the VITC subclass adds a data type and converts to and
// from a sampled line. Both override the parse, generate, clear, clone and print steps, so code
// holding a base pointer reaches the right carrier. The static recognizers work on a generic
// packet before a typed object exists.
class ZUKTimeCode;
class ZUKTimeBase;

// Flag layout and frame range of a time address.
enum ZUKAncillaryData_Timecode_Format : uint32_t {
  kTCFormatUnknown = 0,
  // The values are selectors, not rates: 30 fps is 4, so a frame rate cannot be cast to this type.
  kTCFormat60fps = 1,
  kTCFormat50fps = 2,
  kTCFormat48fps = 3,
  kTCFormat30fps = 4,
  kTCFormat25fps = 5,
  kTCFormat24fps = 6,
};

// Payload types of the first distributed binary bit byte (DBB1).
enum ZUKAncillaryData_Timecode_ATC_DBB1PayloadType : uint32_t {
  // Zero is a real payload type here, so a zeroed DBB1 byte reads as LTC, not as unset; the other
  // two named enums use zero for unknown.
  ZUKAncillaryData_Timecode_ATC_DBB1PayloadType_LTC = 0x00,
  ZUKAncillaryData_Timecode_ATC_DBB1PayloadType_VITC1 = 0x01,
  ZUKAncillaryData_Timecode_ATC_DBB1PayloadType_VITC2 = 0x02,
  ZUKAncillaryData_Timecode_ATC_DBB1PayloadType_User1 = 0x06,
  ZUKAncillaryData_Timecode_ATC_DBB1PayloadType_User2 = 0x07,
  ZUKAncillaryData_Timecode_ATC_DBB1PayloadType_FilmData = 0x7D,
  ZUKAncillaryData_Timecode_ATC_DBB1PayloadType_ProdData = 0x7E,
  ZUKAncillaryData_Timecode_ATC_DBB1PayloadType_Locally = 0x7F,
  ZUKAncillaryData_Timecode_ATC_DBB1PayloadType_Unknown = 0xFF,
};

// What a VITC line carries; decides the value its CRC is complemented to.
enum ZUKAncillaryData_Timecode_VITC_Type : uint32_t {
  // Also the type left behind when DecodeLine meets a CRC error.
  ZUKAncillaryData_Timecode_VITC_Type_Unknown = 0,
  ZUKAncillaryData_Timecode_VITC_Type_Timecode = 1,
  ZUKAncillaryData_Timecode_VITC_Type_FilmData = 2,
  ZUKAncillaryData_Timecode_VITC_Type_ProdData = 3,
};

class ZUKAncillaryData_Timecode : public ZUKAncillaryData {
 public:
  // Digit indexes.
  enum {
    // Least significant digit first, the reverse of the SetTimeDigits argument order: 12:34:56:07
    // is stored as 7, 0, 6, 5, 4, 3, 2, 1.
    kTcFrameUnits = 0,
    kTcFrameTens,
    kTcSecondUnits,
    kTcSecondTens,
    kTcMinuteUnits,
    kTcMinuteTens,
    kTcHourUnits,
    kTcHourTens,
    kNumTimeDigits
  };
  // Group indexes run from 0 to 7, while the bg1 to bg8 parameters count from 1.
  enum { kNumBinaryGroups = 8 };

  ZUKAncillaryData_Timecode();
  ZUKAncillaryData_Timecode(const ZUKAncillaryData_Timecode& other);
  explicit ZUKAncillaryData_Timecode(const ZUKAncillaryData_Timecode* other);
  // The static type of the argument picks the constructor: an ATC object held as ZUKAncillaryData*
  // arrives here, but held as ZUKAncillaryData_Timecode* it takes the overload above.
  explicit ZUKAncillaryData_Timecode(const ZUKAncillaryData* other);
  ~ZUKAncillaryData_Timecode() override;

  void Clear() override;
  ZUKAncillaryData* Clone() const override;
  ZUKStatus ParsePayloadData() override;
  ZUKStatus GeneratePayloadData() override;
  std::ostream& Print(std::ostream& out, bool detailed = false) const override;
  using ZUKAncillaryData::operator=;

  // The subclass assignments take their own type and so do not override this one. Assigning
  // through a ZUKAncillaryData_Timecode reference runs this version even on an ATC or VITC object,
  // and m_dbb1, m_dbb2 or m_vitcType is not part of what it can copy.
  virtual ZUKAncillaryData_Timecode& operator=(const ZUKAncillaryData_Timecode& other);
  // The default mask covers the whole nibble, including flag bits that share it with a tens digit.
  // A mask of 0x03 selects just the two number bits of the frame tens.
  virtual ZUKStatus SetTimeHexValue(u8 digitIndex, u8 value, u8 mask = 0x0F);
  virtual ZUKStatus GetTimeHexValue(u8 digitIndex, u8& value, u8 mask = 0x0F) const;
  virtual ZUKStatus SetTimeDigits(u8 hourTens, u8 hourUnits, u8 minuteTens, u8 minuteUnits, u8 secondTens,
                                  u8 secondUnits, u8 frameTens, u8 frameUnits);
  virtual ZUKStatus GetTimeDigits(u8& hourTens, u8& hourUnits, u8& minuteTens, u8& minuteUnits, u8& secondTens,
                                  u8& secondUnits, u8& frameTens, u8& frameUnits) const;
  // Takes whole numbers where SetTimeDigits takes separate digits: 12 hours is tens 1, units 2.
  // The format matters for frames, since frame 59 has a tens digit of 5, which does not fit the
  // two bits a time address gives it.
  virtual ZUKStatus SetTime(ZUKAncillaryData_Timecode_Format format, u32 hours, u32 minutes, u32 seconds,
                            u32 frames);
  virtual ZUKStatus GetTime(ZUKAncillaryData_Timecode_Format format, u32& hours, u32& minutes, u32& seconds,
                            u32& frames) const;
  virtual ZUKStatus SetTimecode(const ZUKTimeCode& timecode, const ZUKTimeBase& timeBase, bool isDropFrame);
  virtual ZUKStatus GetTimecode(ZUKTimeCode& timecode, ZUKTimeBase& timeBase) const;
  virtual ZUKStatus SetBinaryGroupHexValue(u8 groupIndex, u8 value, u8 mask = 0x0F);
  virtual ZUKStatus GetBinaryGroupHexValue(u8 groupIndex, u8& value, u8 mask = 0x0F) const;
  virtual ZUKStatus SetBinaryGroups(u8 bg8, u8 bg7, u8 bg6, u8 bg5, u8 bg4, u8 bg3, u8 bg2, u8 bg1);
  virtual ZUKStatus GetBinaryGroups(u8& bg8, u8& bg7, u8& bg6, u8& bg5, u8& bg4, u8& bg3, u8& bg2, u8& bg1) const;
  // One bit has different meanings by rate: the top bit of the seconds tens is the field flag at
  // 30 fps but a binary group flag at 25 fps. Set and get must therefore be given the same format.
  virtual ZUKStatus SetFieldIdFlag(bool flag, ZUKAncillaryData_Timecode_Format format);
  virtual ZUKStatus GetFieldIdFlag(bool& flag, ZUKAncillaryData_Timecode_Format format) const;
  virtual ZUKStatus SetDropFrameFlag(bool flag, ZUKAncillaryData_Timecode_Format format);
  virtual ZUKStatus GetDropFrameFlag(bool& flag, ZUKAncillaryData_Timecode_Format format) const;
  virtual ZUKStatus SetColorFrameFlag(bool flag, ZUKAncillaryData_Timecode_Format format);
  virtual ZUKStatus GetColorFrameFlag(bool& flag, ZUKAncillaryData_Timecode_Format format) const;
  // Carries several flags in one byte, unlike the bool setters above, because a time address has
  // three binary group flags.
  virtual ZUKStatus SetBinaryGroupFlag(u8 flags, ZUKAncillaryData_Timecode_Format format);
  virtual ZUKStatus GetBinaryGroupFlag(u8& flags, ZUKAncillaryData_Timecode_Format format) const;
  virtual std::string TimecodeString() const;

  static ZUKAncillaryData_Timecode_Format GetTimecodeFormatFromTimeBase(const ZUKTimeBase& timeBase);
  // The format for a frame rate given as time scale over frame duration.
  static ZUKAncillaryData_Timecode_Format GetTimecodeFormatFromFrameRate(int64 timeScale, int64 duration);
  // Static, so there is no virtual dispatch: the class named in the call decides which test runs,
  // and the subclasses hide this one with their own.
  static ZUKAncDataType RecognizeThisAncillaryData(const ZUKAncillaryData* packet);

 protected:
  // Not virtual; each subclass declares its own Init, which hides this one and does not replace it
  // for calls made in the base class.
  void Init();
  // Flags have no fields of their own; they live in spare bits of m_timeDigits. A frame tens of 2
  // with the drop-frame bit (0x4) set is stored as 0x6.
  ZUKStatus SetFlagBit(u8 digit, u8 bit, bool value);
  bool GetFlagBit(u8 digit, u8 bit) const;

  u8 m_timeDigits[kNumTimeDigits];
  u8 m_binaryGroup[kNumBinaryGroups];
};

class ZUKAncillaryData_Timecode_ATC : public ZUKAncillaryData_Timecode {
 public:
  // One data word for each of the 8 digits and 8 binary groups. Each word also carries one DBB
  // bit, which gives exactly the 16 bits of DBB1 and DBB2.
  static constexpr u32 kPayloadSize = 16;

  ZUKAncillaryData_Timecode_ATC();
  ZUKAncillaryData_Timecode_ATC(const ZUKAncillaryData_Timecode_ATC& other);
  explicit ZUKAncillaryData_Timecode_ATC(const ZUKAncillaryData_Timecode_ATC* other);
  explicit ZUKAncillaryData_Timecode_ATC(const ZUKAncillaryData* other);
  ~ZUKAncillaryData_Timecode_ATC() override;

  void Clear() override;
  ZUKAncillaryData* Clone() const override;
  ZUKStatus ParsePayloadData() override;
  ZUKStatus GeneratePayloadData() override;
  std::ostream& Print(std::ostream& out, bool detailed = false) const override;
  using ZUKAncillaryData_Timecode::operator=;

  virtual ZUKAncillaryData_Timecode_ATC& operator=(const ZUKAncillaryData_Timecode_ATC& other);
  virtual ZUKStatus SetDBB1(u8 dbb1);
  virtual ZUKStatus GetDBB1(u8& dbb1) const;
  virtual ZUKStatus SetDBB2(u8 dbb2);
  virtual ZUKStatus GetDBB2(u8& dbb2) const;
  virtual ZUKStatus SetDBB(u8 dbb1, u8 dbb2);
  virtual ZUKStatus GetDBB(u8& dbb1, u8& dbb2) const;
  // A typed view of the same byte that SetDBB1 and SetDBB write, so the last call wins.
  virtual ZUKStatus SetDBB1PayloadType(ZUKAncillaryData_Timecode_ATC_DBB1PayloadType type);
  virtual ZUKStatus GetDBB1PayloadType(ZUKAncillaryData_Timecode_ATC_DBB1PayloadType& type) const;

  static ZUKAncDataType RecognizeThisAncillaryData(const ZUKAncillaryData* packet);

 protected:
  void Init();

  u8 m_dbb1;
  u8 m_dbb2;
};

class ZUKAncillaryData_Timecode_VITC : public ZUKAncillaryData_Timecode {
 public:
  // EncodeLine and DecodeLine receive bare pointers with no length, so the caller's buffer must
  // hold at least this many bytes.
  static constexpr u32 kSamplesPerLine = 720;
  static constexpr u16 kDefaultLine = 14;

  ZUKAncillaryData_Timecode_VITC();
  ZUKAncillaryData_Timecode_VITC(const ZUKAncillaryData_Timecode_VITC& other);
  explicit ZUKAncillaryData_Timecode_VITC(const ZUKAncillaryData_Timecode_VITC* other);
  explicit ZUKAncillaryData_Timecode_VITC(const ZUKAncillaryData* other);
  ~ZUKAncillaryData_Timecode_VITC() override;

  void Clear() override;
  ZUKAncillaryData* Clone() const override;
  ZUKStatus ParsePayloadData() override;
  ZUKStatus GeneratePayloadData() override;
  std::ostream& Print(std::ostream& out, bool detailed = false) const override;
  using ZUKAncillaryData_Timecode::operator=;

  virtual ZUKAncillaryData_Timecode_VITC& operator=(const ZUKAncillaryData_Timecode_VITC& other);
  virtual ZUKAncillaryData_Timecode_VITC_Type GetVITCDataType() const { return m_vitcType; }
  virtual ZUKStatus SetVITCDataType(ZUKAncillaryData_Timecode_VITC_Type type);

  // Writes the 720-sample VITC waveform of the packet's digits, groups and type.
  void EncodeLine(u8* samples) const;
  // Reads a 720-sample line; false when it holds no clean VITC (the type is then 0 on a CRC error).
  bool DecodeLine(const u8* samples);

  static std::string VITCTypeToString(ZUKAncillaryData_Timecode_VITC_Type type);
  static ZUKAncDataType RecognizeThisAncillaryData(const ZUKAncillaryData* packet);

 protected:
  void Init();

  // Besides SetVITCDataType, DecodeLine can change this. After a CRC error it is unknown, so set
  // it again before encoding from the same object.
  ZUKAncillaryData_Timecode_VITC_Type m_vitcType;
};

#endif  // ZUKANC_ANCILLARYDATA_TIMECODE_H
