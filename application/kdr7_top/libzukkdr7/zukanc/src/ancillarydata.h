// SMPTE 291 ancillary packet: the base class of every typed packet kind,
// the enumerations shared by the ancillary data library, checksums, parity,
// text forms and the card anc-buffer ("VURU") packet format.
#ifndef ZUKANC_ANCILLARYDATA_H
#define ZUKANC_ANCILLARYDATA_H

#include "ancbase.h"

#include <cstddef>
#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

enum ZUKAncDataLink : int32_t { ZUKAncDataLink_A = 0, ZUKAncDataLink_B = 1, ZUKAncDataLink_Unknown = 2 };

enum ZUKAncDataStream : int32_t {
  ZUKAncDataStream_1 = 0,
  ZUKAncDataStream_2 = 1,
  ZUKAncDataStream_3 = 2,
  ZUKAncDataStream_4 = 3,
  ZUKAncDataStream_Unknown = 4
};

enum ZUKAncDataChannel : int32_t {
  ZUKAncDataChannel_C = 0,  // chroma samples
  ZUKAncDataChannel_Y = 1,  // luma samples
  ZUKAncDataChannel_Unknown = 2
};

enum ZUKAncDataSpace : int32_t { ZUKAncDataSpace_VANC = 0, ZUKAncDataSpace_HANC = 1, ZUKAncDataSpace_Unknown = 2 };

enum ZUKAncDataCoding : int32_t {
  ZUKAncDataCoding_Digital = 0,  // a SMPTE 291 packet
  ZUKAncDataCoding_Raw = 1,      // analog samples of a line
  ZUKAncDataCoding_Unknown = 2
};

enum ZUKAncBufferFormat : int32_t {
  ZUKAncBufferFormat_Unknown = 0,
  ZUKAncBufferFormat_FBVANC = 1,  // a VANC line of the frame buffer
  ZUKAncBufferFormat_SDI = 2,     // the card's anc buffer
  ZUKAncBufferFormat_RTP = 3      // a SMPTE 2110-40 RTP payload
};

// Note the order: the opposite of ZUKAncDataChannel.
enum AncChannelSearchSelect : int32_t { AncChannelSearch_Y = 0, AncChannelSearch_C = 1, AncChannelSearch_Both = 2 };

enum ZUKAncDataType : int32_t {
  ZUKAncDataType_Unknown = 0,
  ZUKAncDataType_Smpte2016_3 = 1,
  ZUKAncDataType_Timecode_ATC = 2,
  ZUKAncDataType_Timecode_VITC = 3,
  ZUKAncDataType_Cea708 = 4,
  ZUKAncDataType_Cea608_Vanc = 5,
  ZUKAncDataType_Cea608_Line21 = 6,
  ZUKAncDataType_Smpte352 = 7,
  ZUKAncDataType_Smpte2051 = 8,
  ZUKAncDataType_FrameStatusInfo524D = 9,
  ZUKAncDataType_FrameStatusInfo5251 = 10,
  ZUKAncDataType_HDR_SDR = 11,
  ZUKAncDataType_HDR_HDR10 = 12,
  ZUKAncDataType_HDR_HLG = 13
};
const int ZUKAncDataType_Size = 14;  // values from here on are not data types

// Special horizontal offsets (12 bits) and line numbers.
const u16 ZUKAncHorizOffset_Unknown = 0;
const u16 ZUKAncHorizOffset_Overflow = 0xFFC;
const u16 ZUKAncHorizOffset_AnyVanc = 0xFFD;
const u16 ZUKAncHorizOffset_AnyHanc = 0xFFE;
const u16 ZUKAncHorizOffset_Unspecified = 0xFFF;
const u16 ZUKAncLineNumber_Unknown = 0;
const u16 ZUKAncLineNumber_Overflow = 0x7FD;
const u16 ZUKAncLineNumber_AnyVanc = 0x7FE;
const u16 ZUKAncLineNumber_Unspecified = 0x7FF;

// Where a packet sits in the video signal. Other code reads and writes the
// five fields directly; the location itself validates nothing.
class ZUKAncDataLoc {
 public:
  ZUKAncDataLoc(ZUKAncDataLink inLink = ZUKAncDataLink_Unknown, ZUKAncDataChannel inChannel = ZUKAncDataChannel_Unknown,
                u16 inLine = 0, u16 inHorizOffset = 0, ZUKAncDataStream inStream = ZUKAncDataStream_1)
      : link(inLink), stream(inStream), channel(inChannel), lineNum(inLine), horizOffset(inHorizOffset) {}

  // Success when link, stream, channel and line agree and, only when both
  // 12-bit offsets are non-zero, the offsets agree too.
  virtual ZUKStatus Compare(const ZUKAncDataLoc& other) const;
  // Text of the differences (empty when none), this location's value first.
  virtual std::string CompareWithInfo(const ZUKAncDataLoc& other) const;

  std::ostream& Print(std::ostream& out, bool compact = true) const;

  ZUKAncDataLink link;
  ZUKAncDataStream stream;
  ZUKAncDataChannel channel;
  u16 lineNum;      // SMPTE line number
  u16 horizOffset;  // only the low 12 bits are meaningful
};

std::ostream& operator<<(std::ostream& out, const ZUKAncDataLoc& loc);
std::string ZUKAncDataLocToString(const ZUKAncDataLoc& loc, bool compact = true);

typedef std::vector<u8> ZUKAncByteVector;
typedef std::vector<u16> ZUKAncU16Vector;
typedef std::pair<u8, u8> ZUKAncDIDSIDPair;

std::ostream& operator<<(std::ostream& out, const ZUKAncDIDSIDPair& didSid);

// One SMPTE 291 ancillary packet.
class ZUKAncillaryData {
 public:
  ZUKAncillaryData();
  ZUKAncillaryData(const ZUKAncillaryData& other);
  explicit ZUKAncillaryData(const ZUKAncillaryData* other);
  virtual ~ZUKAncillaryData();

  virtual void Clear();
  virtual ZUKAncillaryData* Clone() const;

  // Getters
  virtual u8 GetDID() const { return m_DID; }
  virtual u8 GetSID() const { return m_SID; }
  virtual u32 GetDC() const { return u32(m_payload.size()); }
  virtual ZUKAncDIDSIDPair GetDIDSIDPair() const { return ZUKAncDIDSIDPair(GetDID(), GetSID()); }
  virtual u16 GetDIDSID() const { return u16((u16(GetDID()) << 8) | GetSID()); }
  virtual u32 GetPayloadByteCount() const { return GetDC(); }
  virtual ZUKAncDataType GetAncillaryDataType() const { return m_type; }
  virtual u32 GetFrameID() const { return m_frameID; }
  virtual const ZUKAncDataLoc& GetDataLocation() const { return m_location; }
  virtual ZUKAncDataLoc& GetDataLocation() { return m_location; }
  virtual ZUKAncDataCoding GetDataCoding() const { return m_coding; }
  virtual ZUKAncBufferFormat GetBufferFormat() const { return m_bufferFormat; }
  virtual u8 GetChecksum() const { return m_checksum; }
  virtual ZUKAncDataLink GetLocationVideoLink() const { return GetDataLocation().link; }
  virtual ZUKAncDataStream GetLocationDataStream() const { return GetDataLocation().stream; }
  virtual ZUKAncDataChannel GetLocationDataChannel() const { return GetDataLocation().channel; }
  virtual ZUKAncDataSpace GetLocationVideoSpace() const;
  virtual u16 GetLocationLineNumber() const { return GetDataLocation().lineNum; }
  virtual u16 GetLocationHorizOffset() const { return u16(GetDataLocation().horizOffset & 0xFFF); }
  virtual u32 GetStreamInfo() const;
  virtual const u64& UserData() const { return m_userData; }
  virtual bool HasStreamInfo() const;
  virtual bool IsEmpty() const { return GetDC() == 0; }
  virtual bool IsLumaChannel() const { return GetDataLocation().channel == ZUKAncDataChannel_Y; }
  virtual bool IsChromaChannel() const { return GetDataLocation().channel == ZUKAncDataChannel_C; }
  virtual bool IsVanc() const { return (GetDataLocation().horizOffset & 0xFFF) == ZUKAncHorizOffset_AnyVanc; }
  virtual bool IsHanc() const { return (GetDataLocation().horizOffset & 0xFFF) == ZUKAncHorizOffset_AnyHanc; }
  virtual bool IsDigital() const { return GetDataCoding() == ZUKAncDataCoding_Digital; }
  virtual bool IsRaw() const { return GetDataCoding() == ZUKAncDataCoding_Raw; }

  // Checksums
  virtual u8 Calculate8BitChecksum() const;
  virtual u16 Calculate9BitChecksum() const;
  virtual bool ChecksumOK() const { return GetChecksum() == Calculate8BitChecksum(); }

  // Comparison and assignment
  virtual ZUKAncillaryData& operator=(const ZUKAncillaryData& other);
  virtual bool operator==(const ZUKAncillaryData& other) const;
  virtual bool operator!=(const ZUKAncillaryData& other) const;
  virtual ZUKStatus Compare(const ZUKAncillaryData& other, bool ignoreLocation = true,
                            bool ignoreChecksum = true) const;

  // Setters
  virtual ZUKStatus SetDID(u8 did);
  virtual ZUKStatus SetSID(u8 sid);
  virtual ZUKStatus SetDIDSID(const ZUKAncDIDSIDPair& didSid);
  virtual ZUKStatus SetChecksum(u8 checksum, bool validate = false);
  virtual ZUKStatus SetDataLocation(const ZUKAncDataLoc& loc);
  virtual ZUKStatus SetLocationVideoLink(ZUKAncDataLink link);
  virtual ZUKStatus SetLocationDataStream(ZUKAncDataStream stream);
  virtual ZUKStatus SetLocationDataChannel(ZUKAncDataChannel channel);
  virtual ZUKStatus SetLocationLineNumber(u16 lineNum);
  virtual ZUKStatus SetLocationHorizOffset(u16 offset);
  virtual ZUKStatus SetDataCoding(ZUKAncDataCoding coding);
  virtual ZUKAncillaryData& SetFrameID(u32 frameID);
  virtual ZUKAncillaryData& SetBufferFormat(ZUKAncBufferFormat format);
  virtual u64& UserData() { return m_userData; }

  // Payload
  virtual u8 GetPayloadByteAtIndex(u32 index) const;
  virtual const u8* GetPayloadData() const;
  virtual ZUKStatus GetPayloadData(u8* buffer, u32 byteCount) const;
  // Appends one 10-bit user data word per payload byte (with even parity when asked).
  virtual ZUKStatus GetPayloadData(ZUKAncU16Vector& words, bool addParity = true) const;
  virtual ZUKStatus SetPayloadByteAtIndex(u8 value, u32 index);
  virtual ZUKStatus SetPayloadData(const u8* data, u32 byteCount);
  virtual ZUKStatus AppendPayloadData(const u8* data, u32 byteCount);
  virtual ZUKStatus AppendPayload(const ZUKAncillaryData& other);
  virtual ZUKStatus AppendPayload(const ZUKAncillaryData* other);

  // Sets the packet from the words of one packet, from its ancillary data flag on.
  virtual ZUKStatus SetFromSMPTE334(const u16* words, u32 wordCount, const ZUKAncDataLoc& loc);

  // Typed-kind hooks
  virtual ZUKStatus ParsePayloadData();
  virtual bool GotValidReceiveData() const { return m_rcvDataValid; }
  virtual ZUKStatus GeneratePayloadData();

  // Card anc buffer ("VURU") format
  virtual ZUKStatus InitWithReceivedData(const u8* data, size_t maxBytes, const ZUKAncDataLoc& defaultLoc,
                                         u32& packetByteCount);
  virtual ZUKStatus InitWithReceivedData(const ZUKAncByteVector& data, const ZUKAncDataLoc& defaultLoc);
  // SMPTE 2110-40 RTP payload words (network-order 32-bit elements).
  // Re-initialises the packet from the words at `index` (its packet header word) and advances
  // `index` past the packet. A checksum mismatch fails unless ignoreChecksum (then it warns).
  virtual ZUKStatus InitWithReceivedData(const std::vector<u32>& words, u16& index, bool ignoreChecksum = false);
  virtual ZUKStatus GetRawPacketSize(u32& packetSize) const;
  virtual ZUKStatus GenerateTransmitData(u8* buffer, size_t maxBytes, u32& packetSize);
  // SMPTE 291 packet words (VANC lines): one 16-bit element per 10-bit word.
  // Appends the packet's words: a digital packet gives flag, DID, SDID, DC, user data words and
  // checksum (n + 7 words; a payload over 255 bytes is refused with ZUK_STATUS_RANGE); a raw
  // packet gives its samples as plain 8-bit values.
  virtual ZUKStatus GenerateTransmitData(ZUKAncU16Vector& words);
  // RTP: appends the packet header word and the packed 10-bit words; raw packets append nothing.
  virtual ZUKStatus GenerateTransmitData(std::vector<u32>& words);

  // Expands an 8-bit YCbCr VANC line into 10-bit words (2 x pixelCount), giving packet words their
  // parity bits and recomputing checksums. By default chroma and luma samples are two streams
  // (HD); singleStream treats the whole line as one interleaved stream (SD).
  static bool Unpack8BitYCbCrToU16sVANCLine(const void* line, ZUKAncU16Vector& out, u32 pixelCount,
                                            bool singleStream = false);
  // The same into `out`, which holds 2 x pixelCount words (left untouched on failure).
  static bool Unpack8BitYCbCrToU16sVANCLine(const void* line, u16* out, u32 pixelCount, bool singleStream = false);
  // Whether an 8-bit line can hold packets: the expansion recognises packets only from the first
  // sample of a stream on, so a line none of whose streams begins with the ancillary data flag
  // expands to plain widened samples, among which no flag is found. True for lines the expansion
  // refuses (so that they are still reported).
  static bool VANCLine8BitBeginsWithPacket(const void* line, u32 pixelCount, bool singleStream = false);
  // Finds the packets of one line of words, checking parity and checksums.
  static bool GetAncPacketsFromVANCLine(const ZUKAncU16Vector& line, AncChannelSearchSelect select,
                                        std::vector<ZUKAncU16Vector>& packets, ZUKAncU16Vector& wordOffsets);

  // Text forms
  virtual std::ostream& Print(std::ostream& out, bool dumpPayload = false) const;
  virtual std::ostream& DumpPayload(std::ostream& out) const;
  virtual std::string CompareWithInfo(const ZUKAncillaryData& other, bool ignoreLocation = true,
                                      bool ignoreChecksum = true) const;
  virtual std::string IDAsString() const;
  virtual std::string AsString(u16 maxBytes = 0) const;
  // Card anc buffer: the second and third header bytes of this packet.
  virtual u8 GetVURUHeaderByte2() const;
  virtual u8 GetVURUHeaderByte3() const;

  static std::string DIDSIDToString(u8 did, u8 sid);
  // The 10-bit SMPTE 291 word of an 8-bit value: bit 8 even parity, bit 9 its complement.
  static u16 AddEvenParity(u8 value);

  // Instance counting is not done: these always report 0.
  static void GetInstanceCounts(u32& constructed, u32& destructed);
  static void ResetInstanceCounts() {}
  static u32 GetNumActiveInstances() { return 0; }
  static u32 GetNumConstructed() { return 0; }
  static u32 GetNumDestructed() { return 0; }

  // Largest payload one SMPTE 291 packet can carry.
  static constexpr u32 kMaxDigitalPayload = 255;

 protected:
  void Init();
  ZUKStatus AllocDataMemory(u32 byteCount);
  ZUKStatus FreeDataMemory();
  // Direct access for the kinds that render or read their payload.
  ZUKAncByteVector& PayloadBytes() { return m_payload; }
  const ZUKAncByteVector& PayloadBytes() const { return m_payload; }
  void SetReceivedDataValid(bool valid) { m_rcvDataValid = valid; }
  void SetAncillaryDataType(ZUKAncDataType type) { m_type = type; }
  // True for a digital packet with this DID, SDID and payload byte count (false for null):
  // the test of the kinds recognised by their identifiers and fixed payload size.
  static bool IsDigitalPacket(const ZUKAncillaryData* packet, u8 did, u8 sid, u32 dataCount) {
    return packet && packet->GetDataCoding() == ZUKAncDataCoding_Digital && packet->GetDID() == did &&
           packet->GetSID() == sid && packet->GetDC() == dataCount;
  }

 private:
  u8 m_DID;
  u8 m_SID;
  u8 m_checksum;
  ZUKAncDataLoc m_location;
  ZUKAncDataCoding m_coding;
  ZUKAncByteVector m_payload;
  bool m_rcvDataValid;
  ZUKAncDataType m_type;
  ZUKAncBufferFormat m_bufferFormat;
  u32 m_frameID;
  u64 m_userData;
};

std::ostream& operator<<(std::ostream& out, const ZUKAncillaryData& pkt);

// Enumeration texts: references to strings built once; unknown values give an empty string
// (the link gives "?").
const std::string& ZUKAncDataLinkToString(ZUKAncDataLink value, bool compact = true);
const std::string& ZUKAncDataStreamToString(ZUKAncDataStream value, bool compact = true);
const std::string& ZUKAncDataChannelToString(ZUKAncDataChannel value, bool compact = true);
const std::string& ZUKAncDataSpaceToString(ZUKAncDataSpace value, bool compact = true);
const std::string& ZUKAncDataCodingToString(ZUKAncDataCoding value, bool compact = true);
const std::string& ZUKAncBufferFormatToString(ZUKAncBufferFormat value, bool compact = true);
const std::string& ZUKAncDataTypeToString(ZUKAncDataType value, bool compact = true);
std::string AncChannelSearchSelectToString(AncChannelSearchSelect value, bool compact = true);
std::string ZUKAncLineNumberToString(u16 lineNum);
std::string ZUKAncHorizOffsetToString(u16 offset);

#endif  // ZUKANC_ANCILLARYDATA_H
