// 608-to-708 caption translator: once per frame it takes the frame's CEA-608 pairs, tracks
// which 608 channel each field's pairs belong to, feeds them to that channel's translator
// channel (which queues CEA-708 service blocks) or to the XDS decoder, and builds the
// frame's SMPTE 334 packet: the 608 pairs and one CEA-708 caption channel packet of the
// channels' queued blocks, within what one CDP of the frame rate can carry.
#ifndef ZUKCC_KDR7CAPTIONTRANSLATOR608TO708_H
#define ZUKCC_KDR7CAPTIONTRANSLATOR608TO708_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "kdr7caption608types.h"
#include "kdr7captionencoder708.h"
#include "kdr7captionlogconfig.h"
#include "kdr7captiontranslatorchannel608to708.h"
#include "kdr7types.h"
#include "kdr7xdsdecodechannel608.h"
#include "system/refptr.h"

class CKDR7CaptionTranslator608to708;
typedef ZUKRefPtr<CKDR7CaptionTranslator608to708> CKDR7CaptionTranslator608to708Ptr;

class CKDR7CaptionTranslator608to708 : public CKDR7CaptionLogConfig {
 public:
  static constexpr int kNumChannels = 8;

  static bool Create(CKDR7CaptionTranslator608to708Ptr& outTranslator);
  CKDR7CaptionTranslator608to708();
  ~CKDR7CaptionTranslator608to708() override;

  uint64_t SetLogMask(uint64_t mask) override;

  virtual bool Reset();
  virtual bool SetDisplayChannel(KDR7Line21Channel channel);
  virtual bool Set708ServiceNumber(KDR7Line21Channel channel, int serviceNumber);
  virtual int Get708ServiceNumber(KDR7Line21Channel channel) const;
  virtual bool Set708TranslateEnable(KDR7Line21Channel channel, bool enable);
  virtual bool Get708TranslateEnable(KDR7Line21Channel channel) const;
  virtual bool GetCaptionChannelPacket(const uint8_t*& outPacket, size_t& outSize) const;
  virtual bool Translate608CCData(const CaptionData& data);
  // The frame's packet; false when it could not be built (the outputs then give 0 words).
  virtual bool CreateSMPTE334Anc(KDR7FrameRate rate, KDR7Line21Field field, uint16_t*& outWords,
                                 size_t& outWordCount);
  virtual bool InsertSMPTE334AncPacketInVideoFrame(void* frameBuffer, KDR7VideoFormat videoFormat,
                                                   KDR7FrameBufferFormat pixelFormat, uint32_t rasterLine) const;
  virtual void Set608TestIDMode(bool on);

  // --- steps ---
  virtual bool New608FrameData(const CaptionData& data);
  virtual bool New608FieldData(uint8_t char1, uint8_t char2, KDR7Line21Field field);
  virtual bool ParseCaptionData(uint8_t char1, uint8_t char2, KDR7Line21Field field, KDR7Line21Channel channel);
  virtual bool ParseXDSData(uint8_t char1, uint8_t char2, KDR7Line21Field field);
  virtual KDR7Line21Channel GetCaptionChannel(uint8_t char1, uint8_t char2, KDR7Line21Field field);
  virtual bool Combine708CaptionChannelData(KDR7FrameRate rate);
  virtual size_t MaxCaptionChannelDataForFrameRate(KDR7FrameRate rate) const;
  virtual bool AddChannelServiceBlockData(KDR7Line21Channel channel, uint8_t* packet, size_t index, size_t maxIndex,
                                          size_t& outIndex);
  virtual bool MapChannelServiceNumbers();
  virtual void DebugPrintCurrentScreen() const;

  CKDR7CaptionTranslatorChannel608to708& GetChannel(KDR7Line21Channel channel) const {
    return *mChannels[uint32_t(channel) % kNumChannels];
  }
  const CKDR7CaptionEncoder708& GetEncoder() const { return *mEncoder; }
  KDR7Line21Channel GetDisplayChannel() const { return mDisplayChannel; }

 private:
  CKDR7CaptionTranslator608to708(const CKDR7CaptionTranslator608to708&) = delete;
  CKDR7CaptionTranslator608to708& operator=(const CKDR7CaptionTranslator608to708&) = delete;

  KDR7Line21Channel mDisplayChannel;
  KDR7Line21Channel mField1Channel;
  KDR7Line21Channel mField2Channel;
  std::vector<CKDR7CaptionTranslatorChannel608to708Ptr> mChannels;
  bool mLine21ServiceListed;
  ZUKRefPtr<CKDR7XDSDecodeChannel608> mXDSDecoder;
  uint16_t mLastField1ControlCode;
  uint16_t mLastField2ControlCode;
  CKDR7CaptionEncoder708Ptr mEncoder;
  std::string mParityText;
  std::string mDescription;
};

#endif  // ZUKCC_KDR7CAPTIONTRANSLATOR608TO708_H
