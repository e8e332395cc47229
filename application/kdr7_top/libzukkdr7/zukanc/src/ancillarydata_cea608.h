// CEA-608 byte pairs as ancillary packets: in a SMPTE 334 VANC packet
// (DID 0x61, SDID 0x02) and as the analog line-21 waveform (a raw packet of
// 720 8-bit luma samples).
#ifndef ZUKANC_ANCILLARYDATA_CEA608_H
#define ZUKANC_ANCILLARYDATA_CEA608_H

#include "ancillarydata.h"

class ZUKAncillaryData_Cea608 : public ZUKAncillaryData {
 public:
  ZUKAncillaryData_Cea608();
  ZUKAncillaryData_Cea608(const ZUKAncillaryData_Cea608& other);
  explicit ZUKAncillaryData_Cea608(const ZUKAncillaryData_Cea608* other);
  explicit ZUKAncillaryData_Cea608(const ZUKAncillaryData* other);
  ~ZUKAncillaryData_Cea608() override;

  void Clear() override;
  ZUKAncillaryData* Clone() const override;
  std::ostream& Print(std::ostream& out, bool detailed = false) const override;
  using ZUKAncillaryData::operator=;

  virtual ZUKAncillaryData_Cea608& operator=(const ZUKAncillaryData_Cea608& other);
  virtual ZUKStatus SetCEA608Bytes(u8 byte1, u8 byte2);
  virtual ZUKStatus GetCEA608Bytes(u8& byte1, u8& byte2, bool& gotData) const;
  virtual ZUKStatus SetCEA608Characters(u8 char1, u8 char2);
  virtual ZUKStatus GetCEA608Characters(u8& char1, u8& char2, bool& gotData) const;

  // The character with bit 7 set or cleared so that the byte holds an odd number of ones.
  static u8 AddOddParity(u8 ch);
  static ZUKAncDataType RecognizeThisAncillaryData(const ZUKAncillaryData* packet);

 protected:
  void Init();

  u8 m_char1;
  u8 m_char2;
};

class ZUKAncillaryData_Cea608_Vanc : public ZUKAncillaryData_Cea608 {
 public:
  ZUKAncillaryData_Cea608_Vanc();
  ZUKAncillaryData_Cea608_Vanc(const ZUKAncillaryData_Cea608_Vanc& other);
  explicit ZUKAncillaryData_Cea608_Vanc(const ZUKAncillaryData_Cea608_Vanc* other);
  explicit ZUKAncillaryData_Cea608_Vanc(const ZUKAncillaryData* other);
  ~ZUKAncillaryData_Cea608_Vanc() override;

  void Clear() override;
  ZUKAncillaryData* Clone() const override;
  ZUKStatus ParsePayloadData() override;
  ZUKStatus GeneratePayloadData() override;
  std::ostream& Print(std::ostream& out, bool detailed = false) const override;
  using ZUKAncillaryData_Cea608::operator=;

  virtual ZUKAncillaryData_Cea608_Vanc& operator=(const ZUKAncillaryData_Cea608_Vanc& other);
  virtual ZUKStatus SetLine(bool isField2, u8 line);
  virtual u8 GetLineNumber() const { return m_lineNum; }
  virtual bool IsField2() const { return m_isF2; }
  virtual ZUKStatus GetLine(u8& isField2, u8& line) const;

  static ZUKAncDataType RecognizeThisAncillaryData(const ZUKAncillaryData* packet);

 protected:
  void Init();

  bool m_isF2;
  u8 m_lineNum;  // 5 bits
};

class ZUKAncillaryData_Cea608_Line21 : public ZUKAncillaryData_Cea608 {
 public:
  static constexpr u32 kSamplesPerLine = 720;
  static constexpr u8 kLevelLow = 0x10;
  static constexpr u8 kLevelHigh = 0x7E;
  static constexpr u16 kDefaultLine = 21;

  ZUKAncillaryData_Cea608_Line21();
  ZUKAncillaryData_Cea608_Line21(const ZUKAncillaryData_Cea608_Line21& other);
  explicit ZUKAncillaryData_Cea608_Line21(const ZUKAncillaryData_Cea608_Line21* other);
  explicit ZUKAncillaryData_Cea608_Line21(const ZUKAncillaryData* other);
  ~ZUKAncillaryData_Cea608_Line21() override;

  void Clear() override;
  ZUKAncillaryData* Clone() const override;
  ZUKStatus ParsePayloadData() override;
  ZUKStatus GeneratePayloadData() override;
  std::ostream& Print(std::ostream& out, bool detailed = false) const override;
  using ZUKAncillaryData_Cea608::operator=;

  virtual ZUKAncillaryData_Cea608_Line21& operator=(const ZUKAncillaryData_Cea608_Line21& other);
  virtual ZUKStatus AllocEncodeBuffer();
  virtual ZUKStatus InitEncodeBuffer(u32 lineStartOffset, u32& dataStartIndex);
  virtual ZUKStatus EncodeLine(u8 byte1, u8 byte2, u32 dataStartIndex);
  virtual u8* EncodeCharacter(u8* out, u8 ch);
  virtual u8* EncodeTransition(u8* out, u8 fromLevel, u8 toLevel);
  virtual ZUKStatus DecodeLine(u8& byte1, u8& byte2, bool& ok) const;

  // Finds the clock run-in and start bits; returns the sample in the middle of the
  // first data bit (ok true) or `samples` unchanged (ok false). Reads at most
  // `sampleCount` samples (the whole line when 0 and `samples` holds 720).
  static const u8* CheckDecodeClock(const u8* samples, bool& ok, u32 sampleCount = kSamplesPerLine);
  static ZUKStatus DecodeCharacters(const u8* firstBit, u8& byte1, u8& byte2);
  static ZUKAncDataType RecognizeThisAncillaryData(const ZUKAncillaryData* packet);

 protected:
  void Init();

  bool m_encodeBufferReady;
  u32 m_dataStartIndex;
};

#endif  // ZUKANC_ANCILLARYDATA_CEA608_H
