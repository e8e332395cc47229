// Headers of a SMPTE ST 2110-40 (RFC 8331) ancillary-data RTP payload: the 20-byte
// payload header (RTP fixed header plus the RFC 8331 extended sequence number, length,
// packet count and field signal) and the 32-bit header word in front of each packet.
//
// Payload words are held as 32-bit elements whose four bytes are the wire bytes in wire
// (big-endian) order: on a little-endian host the numeric value of an element is the
// byte-swapped wire value. Every read and write here takes and gives elements in that form.
#ifndef ZUKANC_ANCILLARYDATA_RTPHEADERS_H
#define ZUKANC_ANCILLARYDATA_RTPHEADERS_H

#include <iosfwd>
#include <string>
#include <vector>

#include "ancillarydata.h"

class KDR7Buffer;

// Host value <-> network-order element.
u32 ZUKAncHostToNetwork32(u32 value);
inline u32 ZUKAncNetworkToHost32(u32 element) { return ZUKAncHostToNetwork32(element); }

class ZUKRTPAncPayloadHeader {
 public:
  static constexpr u32 kHeaderWords = 5;
  static constexpr u32 kHeaderBytes = 20;

  ZUKRTPAncPayloadHeader();
  virtual ~ZUKRTPAncPayloadHeader();

  virtual bool IsNULL() const;
  // Version 2, not all zero, and a field signal other than 1.
  virtual bool IsValid() const;
  virtual bool IsEndOfFieldOrFrame() const { return m_marker; }
  virtual u8 GetPayloadType() const { return m_payloadType; }
  virtual u32 GetSequenceNumber() const { return m_seqNumber; }
  virtual u32 GetTimeStamp() const { return m_timeStamp; }
  virtual u32 GetSyncSourceID() const { return m_ssrc; }
  virtual u16 GetPayloadLength() const { return m_payloadLength; }
  virtual u8 GetAncPacketCount() const { return m_ancCount; }
  virtual u8 GetFieldSignal() const { return u8(m_fieldSignal & 3); }
  virtual bool IsProgressive() const { return GetFieldSignal() == 0; }
  virtual bool NoFieldSpecified() const { return IsProgressive(); }
  virtual bool IsField1() const { return GetFieldSignal() == 2; }
  virtual bool IsField2() const { return GetFieldSignal() == 3; }
  virtual bool IsValidFieldSignal() const { return GetFieldSignal() != 1; }
  virtual bool HasPaddingBytes() const { return m_padding; }
  virtual bool HasExtendedHeader() const { return m_extension; }
  virtual bool operator==(const ZUKRTPAncPayloadHeader& other) const;
  virtual bool operator!=(const ZUKRTPAncPayloadHeader& other) const { return !(*this == other); }
  virtual std::ostream& Print(std::ostream& out) const;

  // Empties the vector first when reset; pads it to 5 elements; overwrites elements 0-4.
  virtual bool WriteToULWordVector(std::vector<u32>& words, bool reset = true) const;
  // The five words at byte offset wordOffset x 4; false when they do not fit.
  virtual bool WriteToBuffer(KDR7Buffer& buffer, u32 wordOffset = 0) const;
  virtual bool ReadFromULWordVector(const std::vector<u32>& words);
  // From the first 20 bytes; false when the buffer holds fewer.
  virtual bool ReadFromBuffer(const KDR7Buffer& buffer);

  virtual ZUKRTPAncPayloadHeader& SetField1() { return SetFieldSignal(2); }
  virtual ZUKRTPAncPayloadHeader& SetField2() { return SetFieldSignal(3); }
  virtual ZUKRTPAncPayloadHeader& SetProgressive() { return SetFieldSignal(0); }
  virtual ZUKRTPAncPayloadHeader& SetPayloadType(u8 type);
  virtual ZUKRTPAncPayloadHeader& SetPayloadLength(u16 length);
  virtual ZUKRTPAncPayloadHeader& SetAncPacketCount(u8 count);
  virtual ZUKRTPAncPayloadHeader& SetTimeStamp(u32 timeStamp);
  virtual ZUKRTPAncPayloadHeader& SetSyncSourceID(u32 ssrc);
  virtual ZUKRTPAncPayloadHeader& SetSequenceNumber(u32 seqNumber);
  virtual ZUKRTPAncPayloadHeader& SetCCBits(u8 csrcCount);
  virtual ZUKRTPAncPayloadHeader& SetEndOfFieldOrFrame(bool marker = true);
  // Word `index` (0-4) of the wire layout, given as a network-order element.
  virtual bool SetFromPacketHeaderULWordAtIndex(u32 index, u32 word);
  virtual ZUKRTPAncPayloadHeader& SetFieldSignal(u8 signal);
  virtual bool GetPacketHeaderULWordForIndex(u32 index, u32& word) const;
  virtual u32 GetPacketHeaderULWordForIndex(u32 index) const;

  static bool BufferStartsWithRTPHeader(const KDR7Buffer& buffer);
  static std::string FieldSignalToString(u8 signal);

 private:
  u8 m_version;
  bool m_padding;
  bool m_extension;
  bool m_marker;
  u8 m_csrcCount;
  u8 m_payloadType;
  u32 m_seqNumber;
  u32 m_timeStamp;
  u32 m_ssrc;
  u16 m_payloadLength;
  u8 m_ancCount;
  u8 m_fieldSignal;
};

std::ostream& operator<<(std::ostream& out, const ZUKRTPAncPayloadHeader& header);

class ZUKRTPAncPacketHeader {
 public:
  ZUKRTPAncPacketHeader();
  explicit ZUKRTPAncPacketHeader(const ZUKAncDataLoc& loc);
  virtual ~ZUKRTPAncPacketHeader();

  // The header word as a network-order element.
  virtual u32 GetULWord() const;
  virtual bool IsCBitSet() const { return m_cFlag; }
  virtual bool IsSBitSet() const { return m_sFlag; }
  virtual u16 GetLineNumber() const { return m_lineNumber; }
  virtual u16 GetHorizOffset() const { return m_horizOffset; }
  virtual u8 GetStreamNumber() const { return m_streamNumber; }
  virtual ZUKAncDataLoc AsDataLocation() const;
  virtual std::ostream& Print(std::ostream& out) const;

  virtual ZUKRTPAncPacketHeader& SetCChannel();
  virtual ZUKRTPAncPacketHeader& SetYChannel();
  virtual ZUKRTPAncPacketHeader& SetLineNumber(u16 line);
  virtual ZUKRTPAncPacketHeader& SetHorizOffset(u16 offset);
  virtual ZUKRTPAncPacketHeader& SetStreamNumber(u8 stream);
  virtual ZUKRTPAncPacketHeader& SetDataStreamFlag(bool flag);
  virtual ZUKRTPAncPacketHeader& SetFrom(const ZUKAncDataLoc& loc);
  virtual ZUKRTPAncPacketHeader& operator=(const ZUKAncDataLoc& loc);
  virtual bool SetFromULWord(u32 word);
  virtual bool ReadFromULWordVector(const std::vector<u32>& words, u32 index);
  virtual bool WriteToULWordVector(std::vector<u32>& words, bool reset = false) const;

 private:
  bool m_cFlag;
  bool m_sFlag;
  u16 m_lineNumber;
  u16 m_horizOffset;
  u8 m_streamNumber;
};

std::ostream& operator<<(std::ostream& out, const ZUKRTPAncPacketHeader& header);

// Log helpers: "  N U32s: " and each element as its wire value (33 at most, then "...").
std::ostream& PrintULWordsBE(std::ostream& out, const std::vector<u32>& words);
typedef std::vector<std::vector<u32>> ZUKAncRTPPayloads;
// "RTP PKT 001:" and the payload's words, one line per payload.
std::ostream& operator<<(std::ostream& out, const ZUKAncRTPPayloads& payloads);

#endif  // ZUKANC_ANCILLARYDATA_RTPHEADERS_H
