// CEA-708 caption encoder: once per video frame it assembles one SMPTE 334-1 ancillary
// packet (DID 0x61, SDID 0x01) whose user words carry one caption distribution packet
// (CDP) with the frame's CEA-608 pairs, one CEA-708 caption channel packet as DTVCC
// triplets, and the caption service information when services are marked active. It also
// keeps the frame's caption channel packet and writes service block headers and the
// CEA-708 window, pen and text commands into it.
//
// Every buffer has a fixed size inside the object: building a packet allocates nothing.
#ifndef ZUKCC_KDR7CAPTIONENCODER708_H
#define ZUKCC_KDR7CAPTIONENCODER708_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "kdr7caption608types.h"
#include "kdr7caption708serviceinfo.h"
#include "kdr7caption708window.h"
#include "kdr7captionlogconfig.h"
#include "kdr7types.h"
#include "system/refptr.h"

// Decoded cc_data and ccsvcinfo sections of a CDP (parts of the decoder's CDP record).
struct KDR7_CC708CDPDataSection {
  struct Triplet {
    uint8_t valid;
    uint32_t ccType;
    uint8_t data1;
    uint8_t data2;
  };
  uint8_t present;
  uint32_t ccCount;
  Triplet triplets[32];
  void Zero();
};

struct KDR7_CC708CDPServiceInfoSection {
  uint8_t header[8];
  KDR7_CC708ServiceInfo entries[16];
  void Zero();
};

class CKDR7CaptionEncoder708;
typedef ZUKRefPtr<CKDR7CaptionEncoder708> CKDR7CaptionEncoder708Ptr;

class CKDR7CaptionEncoder708 : public CKDR7CaptionLogConfig {
 public:
  static constexpr size_t kCaptionChannelPacketBytes = 256;
  static constexpr size_t kSMPTE334PacketWords = 512;

  static bool Create(CKDR7CaptionEncoder708Ptr& outEncoder);
  CKDR7CaptionEncoder708();
  ~CKDR7CaptionEncoder708() override;

  // Sets the encoder's and its service information's mask; returns the encoder's previous one.
  uint64_t SetLogMask(uint64_t mask) override;
  virtual bool Reset();

  // --- the caption channel packet buffer ---
  virtual bool InitCaptionChannelPacket();
  virtual bool SetCaptionChannelPacket(const uint8_t* data, size_t length);
  virtual uint8_t* GetCaptionChannelPacket();
  virtual const uint8_t* GetCaptionChannelPacket() const;
  virtual size_t GetCaptionChannelPacketSize() const;
  virtual bool SetCaptionChannelPacketSize(size_t size);

  // --- headers and characters; each writes at `position` and gives the position after it ---
  // packetSize: the packet's bytes after the header byte (at most 127).
  virtual bool MakeCaptionChannelPacketHeader(size_t position, size_t packetSize, size_t& outPosition);
  virtual bool MakeNullServiceBlockHeader(size_t position, size_t& outPosition);
  // Service numbers 1-63 (1-6 standard header, 7-63 extended); block size 0-31.
  virtual bool MakeServiceBlockHeader(size_t position, int serviceNumber, size_t blockSize, size_t& outPosition);
  virtual bool MakeServiceBlockHeader(size_t position, int serviceNumber, size_t blockSize);
  virtual bool MakeServiceBlockCharData(size_t position, uint8_t byte, size_t& outPosition);

  // --- commands ---
  virtual bool MakeDefineWindowCommand(size_t position, int windowID, const CC708WindowParms& parms,
                                       size_t& outPosition);
  virtual bool MakeClearWindowsCommand(size_t position, uint8_t windowMap, size_t& outPosition);
  virtual bool MakeDeleteWindowsCommand(size_t position, uint8_t windowMap, size_t& outPosition);
  virtual bool MakeDisplayWindowsCommand(size_t position, uint8_t windowMap, size_t& outPosition);
  virtual bool MakeHideWindowsCommand(size_t position, uint8_t windowMap, size_t& outPosition);
  virtual bool MakeToggleWindowsCommand(size_t position, uint8_t windowMap, size_t& outPosition);
  virtual bool MakeSetCurrentWindowCommand(size_t position, int windowID, size_t& outPosition);
  virtual bool MakeSetWindowAttributesCommand(size_t position, const CC708WindowAttr& attr, size_t& outPosition);
  virtual bool MakeSetPenAttributesCommand(size_t position, const CC708PenAttr& attr, size_t& outPosition);
  virtual bool MakeSetPenColorCommand(size_t position, const CC708PenColor& color, size_t& outPosition);
  virtual bool MakeSetPenLocationCommand(size_t position, const CC708PenLocation& location, size_t& outPosition);
  virtual bool MakeDelayCommand(size_t position, uint8_t tenths, size_t& outPosition);
  virtual bool MakeDelayCancelCommand(size_t position, size_t& outPosition);
  virtual bool MakeResetCommand(size_t position, size_t& outPosition);

  // --- 608 data ---
  virtual bool Clear608CaptionData();
  virtual bool Set608CaptionData(const CaptionData& data);
  virtual bool Set608CaptionData(KDR7Line21Field field, uint8_t char1, uint8_t char2, bool gotData);

  // --- packets ---
  // This frame's packet from the 608 data, caption channel packet and service information.
  // False (packet size 0, counter unchanged) for a rate outside the table.
  virtual bool MakeSMPTE334AncPacket(KDR7FrameRate rate, KDR7Line21Field field);
  virtual bool MakeSMPTE334AncPacket(KDR7FrameRate rate, KDR7Line21Field field, uint16_t*& outWords,
                                     size_t& outWordCount);
  // Wraps a ready-made CDP (at most 249 bytes).
  virtual bool MakeSMPTE334AncPacketFromCDP(const uint8_t* cdp, size_t cdpLength, uint16_t*& outWords,
                                            size_t& outWordCount);
  virtual bool MakeSMPTE334AncPacketFromCDP(const uint8_t* cdp, size_t cdpLength);

  virtual bool SetServiceInfoActive(int serviceIndex, bool active);
  virtual bool CopyAllServiceInfo(const KDR7_CC708ServiceData& data);
  // False when there is no packet, the pixel format is not 8- or 10-bit YCbCr or it does not fit.
  virtual bool InsertSMPTE334AncPacketInVideoFrame(void* frameBuffer, KDR7VideoFormat videoFormat,
                                                   KDR7FrameBufferFormat pixelFormat, uint32_t rasterLine,
                                                   uint32_t firstSample) const;
  virtual void Set608TestIDMode(bool on);
  virtual std::vector<uint16_t> GetSMPTE334DataVector() const;
  virtual const uint16_t* GetSMPTE334Data() const;
  virtual size_t GetSMPTE334Size() const;

  // --- builder steps (each advances the running word index past what it wrote) ---
  virtual bool InsertSMPTE334AncHeader(size_t& index, uint8_t dataCount);
  virtual bool InsertSMPTE334AncFooter(size_t& index, size_t ancStart);
  virtual bool InsertCDPHeader(size_t& index, KDR7FrameRate rate, int sequence);
  virtual bool InsertCDPFooter(size_t& index, size_t cdpStart, int sequence);
  virtual bool InsertCDPData(size_t& index, KDR7FrameRate rate, KDR7Line21Field field);
  virtual bool InsertCDPDataTriplet(size_t& index, bool valid, int ccType, uint8_t data1, uint8_t data2);
  virtual bool InsertCDPServiceInfo(size_t& index);

  // Encoders are not copied: assignment leaves the object as it is.
  virtual CKDR7CaptionEncoder708& operator=(const CKDR7CaptionEncoder708& other);

  // CDP frame-rate code, cc_count and 608 triplets of a frame rate; false outside the table.
  static bool ConvertFrameRate(KDR7FrameRate rate, size_t& cdpFrameRateCode, size_t& ccCount,
                               size_t& num608Triplets);
  static uint8_t CC608OddParity(uint8_t byte);

  uint16_t GetCDPSequenceNumber() const { return mCDPSequence; }
  void SetCDPSequenceNumber(uint16_t sequence) { mCDPSequence = sequence; }
  const CKDR7Caption708ServiceInfo& GetServiceInfo() const { return mServiceInfo; }
  CKDR7Caption708ServiceInfo& GetServiceInfo() { return mServiceInfo; }
  const CaptionData& Get608CaptionData() const { return mCC608Data; }

 private:
  CKDR7CaptionEncoder708(const CKDR7CaptionEncoder708&) = delete;
  void Report(int severity, int line, const char* operation, const std::string& text) const;
  // Writes a byte with parity at the running index.
  void PutByte(size_t& index, uint8_t byte);
  // Position check shared by the command makers.
  bool Fits(const char* operation, size_t position, size_t largest) const;
  bool Put(const char* operation, size_t position, size_t largest, const uint8_t* bytes, size_t count,
           size_t& outPosition);
  bool MakeWindowMapCommand(const char* operation, uint8_t code, size_t position, uint8_t windowMap,
                            size_t& outPosition);

  CaptionData mCC608Data;
  uint8_t mCaptionChannelPacket[kCaptionChannelPacketBytes];
  size_t mCaptionChannelPacketSize;
  int32_t mCCPSequenceNumber;
  uint16_t mSMPTE334Packet[kSMPTE334PacketWords];
  size_t mSMPTE334PacketSize;
  uint16_t mCDPSequence;
  CKDR7Caption708ServiceInfo mServiceInfo;
  int32_t mMaxServicesPerCDP;
  bool m608TestIDMode;
};

#endif  // ZUKCC_KDR7CAPTIONENCODER708_H
