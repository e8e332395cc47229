// SMPTE 334 caption decoder: takes, once per frame, the user data of one SMPTE 334 caption
// packet (a CEA-708 caption distribution packet, CDP), checks its identifier and sequence
// numbers, queues its CEA-608 pairs per field, assembles its DTVCC bytes into caption
// channel packets whose service blocks go to the 64 CEA-708 services, and follows its
// caption service information.
//
// The bytes come from the SDI input: every length in them is checked against the bytes
// present before anything is indexed.
#ifndef ZUKCC_KDR7CAPTIONDECODER708_H
#define ZUKCC_KDR7CAPTIONDECODER708_H

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "kdr7caption608dataqueue.h"
#include "kdr7caption608types.h"
#include "kdr7caption708service.h"
#include "kdr7caption708serviceinfo.h"
#include "kdr7captionencoder708.h"
#include "kdr7captionlogconfig.h"
#include "kdr7types.h"
#include "system/refptr.h"

// A parsed CDP; the decoder only ever clears it.
struct KDR7_CC708CDP {
  uint8_t cdpIdentifier[2];
  uint8_t cdpLength;
  uint8_t cdpFrameRate;
  uint8_t flags;
  uint16_t headerSequence;
  uint8_t timeCode[5];
  KDR7_CC708CDPDataSection ccData;
  KDR7_CC708CDPServiceInfoSection serviceInfo;
  uint8_t footerId;
  uint16_t footerSequence;
  uint8_t checksum;
  void Zero();
};

class CKDR7CaptionDecoder708;
typedef ZUKRefPtr<CKDR7CaptionDecoder708> CKDR7CaptionDecoder708Ptr;

class CKDR7CaptionDecoder708 : public CKDR7CaptionLogConfig {
 public:
  static constexpr int kNumServices = 64;
  static constexpr size_t kNumPacketInfos = 25;
  // Identifier, length, rate, flags, header sequence and the four footer bytes.
  static constexpr size_t kMinimumCDPBytes = 11;

  struct CaptionChannelPacketInfo {
    int32_t status;  // 0 free, 1 started, 2 complete
    int32_t packetSize;
    int32_t sequenceNumber;
    int32_t byteCount;
    uint8_t data[128];
  };

  static bool Create(CKDR7CaptionDecoder708Ptr& outDecoder);
  CKDR7CaptionDecoder708();
  ~CKDR7CaptionDecoder708() override;

  uint64_t SetLogMask(uint64_t mask) override;
  virtual void Reset();
  virtual bool SetDisplayChannel(KDR7Line21Channel channel);
  virtual KDR7Line21Channel GetDisplayChannel() const;

  // Takes a CDP in (at most 255 bytes). A refused CDP drops the one held before, so that it is
  // never parsed a second time.
  virtual bool SetSMPTE334AncData(const uint8_t* data, size_t count);
  virtual bool SetSMPTE334AncData(const uint16_t* words, size_t count);
  virtual bool GetSMPTE334AncData(const uint8_t*& data, size_t& count) const;

  virtual bool ParseSMPTE334AncPacket(bool& flag);
  virtual bool ParseSMPTE334AncPacket();
  virtual bool ParseSMPTE334CCTimeCodeSection(size_t& index);
  virtual bool ParseSMPTE334CCDataSection(size_t& index);
  virtual bool ParseSMPTE334CCServiceInfoSection(size_t& index);
  virtual bool UpdateServiceInfo();

  virtual bool Clear608CaptionData();
  virtual const CaptionData& GetCurrentFrameCC608Data() const;
  // The next queued pair of each field (0x80 0x80 and the flag false when none).
  virtual CaptionData GetCC608CaptionData();
  virtual bool GetCaptionChannelPacket(const uint8_t*& data, size_t& count) const;
  virtual const KDR7_CC708ServiceData* GetAllServiceInfoPtr() const;

  virtual bool GetNextServiceBlockInfoFromQueue(size_t service, size_t& blockSize, size_t& dataSize,
                                                int& serviceNumber, bool& extended) const;
  virtual bool GetNextServiceBlockFromQueue(size_t service, std::vector<uint8_t>& out);
  virtual bool GetNextServiceBlockDataFromQueue(size_t service, std::vector<uint8_t>& out);
  virtual bool GetNextServiceBlockFromQueue(size_t service, uint8_t* out);
  virtual bool GetNextServiceBlockDataFromQueue(size_t service, uint8_t* out);
  virtual bool GetCDPData(KDR7_CC708CDP* out) const;

  virtual void ClearAllCaptionChannelPacketInfo();
  virtual void ClearCaptionChannelPacketInfo(CaptionChannelPacketInfo& info);
  virtual size_t GetNumCompleteCaptionChannelPacketInfo(size_t* count, bool* inProgress) const;
  virtual void ResetCaptionChannelPacketInfoForNewCDP();
  virtual void StartNewCaptionChannelPacketInfo(int32_t sequenceNumber, int32_t expectedSize);
  virtual void CloseCurrentCaptionChannelPacketInfo();
  virtual bool AddCaptionChannelPacketInfoData(uint8_t byte);
  virtual bool GetCaptionChannelPacketInfoData(int index, const uint8_t*& data, size_t& count) const;
  virtual bool ParseAllCaptionChannelPackets();
  virtual bool ParseCaptionChannelPacket(const CaptionChannelPacketInfo* info);

  virtual bool FindSMPTE334AncPacketInVideoFrame(const void* frame, KDR7VideoFormat videoFormat,
                                                 KDR7FrameBufferFormat pixelFormat, bool& error);
  virtual bool FindSMPTE334AncPacketInVideoFrame(const void* frame, KDR7VideoFormat videoFormat,
                                                 KDR7FrameBufferFormat pixelFormat);

  const CKDR7Caption708Service& GetService(size_t index) const { return mServices[index % kNumServices]; }
  const CKDR7Caption608DataQueue& GetFieldQueue(KDR7Line21Field field) const {
    return field == KDR7_CC608_Field2 ? mField2DataQueue : mField1DataQueue;
  }
  uint16_t GetPrevSequenceNumber() const { return mPrevSequenceNumber; }

  // What the decoder has seen of the CDPs it parsed. A CDP whose footer identifier is not
  // 0x74 or whose checksum does not bring the byte sum to 0 is still used as it is; it is
  // counted here (and written to the debug log) so that a damaged caption stream shows.
  // The counters survive Reset; they may be read from any thread.
  struct Statistics {
    uint64_t parsed = 0;        // CDPs that passed the identifier and sequence checks
    uint64_t badChecksum = 0;   // of those, with a wrong packet checksum
    uint64_t badFooterId = 0;   // of those, with a wrong footer identifier
  };
  Statistics GetStatistics() const;
  void ResetStatistics();

 private:
  CKDR7CaptionDecoder708(const CKDR7CaptionDecoder708&) = delete;
  CKDR7CaptionDecoder708& operator=(const CKDR7CaptionDecoder708&) = delete;
  void Report(int severity, int line, const char* operation, const std::string& text) const;
  // Bytes before the footer: where the sections must end.
  size_t SectionEnd() const { return mRawVancByteCount >= 4 ? mRawVancByteCount - 4 : 0; }

  uint8_t mRawVancData[256];
  size_t mRawVancByteCount;
  CaptionData mCC608FrameData;
  uint8_t mCaptionChannelPacket[256];
  size_t mCaptionChannelPacketSize;
  KDR7_CC708CDP mCDPData;
  uint16_t mPrevSequenceNumber;
  KDR7Line21Channel mDisplayChannel;
  CaptionChannelPacketInfo mCaptionChannelPacketInfo[kNumPacketInfos];
  size_t mCurrentPacketInfoIndex;
  CKDR7Caption708ServiceInfo mCompleteServiceInfo;
  CKDR7Caption708ServiceInfo mIncomingServiceInfo;
  CKDR7Caption708Service mServices[kNumServices];
  // Services that may differ from freshly reset ones (bit per service): a reset re-initialises
  // only these, as clearing every window of all 64 services is most of a reset's work.
  uint64_t mUsedServices = ~uint64_t(0);
  CKDR7Caption608DataQueue mField1DataQueue;
  CKDR7Caption608DataQueue mField2DataQueue;
  std::atomic<uint64_t> mParsedCDPs{0};
  std::atomic<uint64_t> mBadChecksumCDPs{0};
  std::atomic<uint64_t> mBadFooterIdCDPs{0};
};

#endif  // ZUKCC_KDR7CAPTIONDECODER708_H
