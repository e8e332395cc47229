// CEA-608 closed-caption encoder for line 21 of both fields of SD video. Callers hand it
// whole captions (pop-on, paint-on, roll-up for CC1-CC4, text for Text1-Text4, ready byte
// pairs, erases and delays); it builds caption messages with every control code, preamble
// address code, tab offset and mid-row code they need and queues them on the field that
// carries the channel. Once per frame and field the caller takes the next byte pair (odd
// parity added), or its line-21 waveform, or has the waveform written into a frame buffer.
// With nothing queued the null pair 0x80 0x80 goes out.
#ifndef ZUKCC_KDR7CAPTIONENCODER608_H
#define ZUKCC_KDR7CAPTIONENCODER608_H

#include <cstddef>
#include <cstdint>
#include <string>

#include "kdr7caption608message.h"
#include "kdr7caption608messagequeue.h"
#include "kdr7caption608types.h"
#include "kdr7captionlogconfig.h"
#include "kdr7line21captioner.h"
#include "kdr7types.h"
#include "system/refptr.h"

class CKDR7CaptionEncoder608;
typedef ZUKRefPtr<CKDR7CaptionEncoder608> CKDR7CaptionEncoder608Ptr;

class CKDR7CaptionEncoder608 : public CKDR7CaptionLogConfig {
 public:
  static constexpr uint16_t kRows = 15;
  static constexpr uint16_t kColumns = 32;
  static constexpr uint16_t kMaxCaptionRows = 4;

  static bool Create(CKDR7CaptionEncoder608Ptr& holder);
  CKDR7CaptionEncoder608();
  ~CKDR7CaptionEncoder608() override;

  // Gives the mask to the captioner, both queues and the messages in progress too.
  uint64_t SetLogMask(uint64_t mask) override;

  // Captions. Text is CEA-608 bytes: one byte per basic character, two-byte codes (below 0x20
  // first byte) for special and extended characters; 0x0A starts a new row. Row and column
  // count from 1; row 0 centres the rows vertically, column 0 centres each row. A row wider
  // than 32 cells, or a two-byte code without its second byte, refuses the caption.
  virtual bool EnqueuePopOnMessage(const std::string& text, KDR7Line21Channel channel, uint16_t row, uint16_t column,
                                   const KDR7Line21Attributes& attributes);
  virtual bool EnqueuePaintOnMessage(const std::string& text, bool eraseFirst, KDR7Line21Channel channel, uint16_t row,
                                     uint16_t column, const KDR7Line21Attributes& attributes);
  virtual bool EnqueueRollUpMessage(const std::string& text, KDR7Line21Mode mode, KDR7Line21Channel channel,
                                    uint16_t row, uint16_t column, const KDR7Line21Attributes& attributes);
  // Printable ASCII (0x20-0x7E) for Text1-Text4; long text continues in further messages.
  virtual bool EnqueueTextMessage(const std::string& text, bool restart, KDR7Line21Channel channel);
  // The record's field-1 pair on CC1 and field-2 pair on CC3, as they are.
  virtual bool EnqueueCaptionData(const CaptionData& data);
  // Holds the channel's field for that many frames (refused when it needs more delay messages
  // than the field's queue can hold).
  virtual bool EnqueueDelay(uint32_t frames, KDR7Line21Channel channel);

  // Output
  virtual bool EncodeNextCaptionBytesIntoLine21(void* frameBuffer, KDR7FrameBufferFormat frameBufferFormat,
                                                KDR7VideoFormat videoFormat, KDR7Line21Field field);
  virtual bool GetNextCaptionData(CaptionData& data);
  // 720 pixels of 2vuy, owned by the encoder and valid until the next call.
  virtual const uint8_t* GetNextLine21TransmitCaptions(KDR7Line21Field field);
  // True unless the pair is the null pair 0x80 0x80.
  virtual bool GetNextTransmitCaptionBytes(KDR7Line21Field field, uint8_t& byte1, uint8_t& byte2);

  // Queues and statistics
  virtual size_t GetQueuedMessageCount(KDR7Line21Field field) const;
  virtual size_t GetQueuedByteCount(KDR7Line21Field field) const;
  virtual void Flush(KDR7Line21Field field, bool inProgressToo = false);
  virtual void FlushChannel(KDR7Line21Channel channel, bool inProgressToo = false);
  virtual bool Erase(KDR7Line21Channel channel);
  virtual void GetQueueInfoForChannel(KDR7Line21Channel channel, size_t& bytes, size_t& messages) const;
  virtual uint64_t GetEnqueueByteTally() const;
  virtual uint64_t GetDequeueByteTally() const;
  virtual uint64_t GetEnqueueMessageTally() const;
  virtual uint64_t GetDequeueMessageTally() const;
  virtual uint64_t GetHighestQueueDepth() const;
  virtual void GetQueueStatsForChannel(KDR7Line21Channel channel, uint64_t& enqueuedBytes, uint64_t& enqueuedMessages,
                                       uint64_t& dequeuedBytes, uint64_t& dequeuedMessages) const;

  // Null attributes mean the defaults (white on black, opaque).
  virtual bool EnqueuePopOnMessage(const std::string& text, KDR7Line21Channel channel, uint16_t row, uint16_t column,
                                   const KDR7Line21Attributes* attributes = nullptr);
  virtual bool EnqueuePaintOnMessage(const std::string& text, bool eraseFirst, KDR7Line21Channel channel, uint16_t row,
                                     uint16_t column, const KDR7Line21Attributes* attributes = nullptr);
  virtual bool EnqueueRollUpMessage(const std::string& text, KDR7Line21Mode mode, KDR7Line21Channel channel,
                                    uint16_t row, uint16_t column, const KDR7Line21Attributes* attributes = nullptr);

  // Building blocks
  virtual CKDR7Caption608MessagePtr GetNextCaptionMessage(KDR7Line21Field field);
  virtual bool EnqueueCaptionMessage(KDR7Line21Field field, CKDR7Caption608MessagePtr message);
  virtual bool InsertPACAndPenModeCommands(KDR7Line21Channel channel, uint16_t row, uint16_t column,
                                           const KDR7Line21Attributes& attributes, CKDR7Caption608MessagePtr message);
  virtual uint16_t GetWhitePACCommand(KDR7Line21Channel channel, uint16_t row, uint16_t column,
                                      const KDR7Line21Attributes& attributes, uint16_t& tabOffset);
  virtual uint16_t GetColorPACCommand(KDR7Line21Channel channel, uint16_t row, const KDR7Line21Attributes& attributes);
  // 0 for a black foreground (no mid-row code).
  virtual uint16_t GetMidRowCommand(KDR7Line21Channel channel, const KDR7Line21Attributes& attributes);

  static uint8_t CC608OddParity(uint8_t byte);
  // The field that carries a channel (Field_Invalid for an unknown channel).
  static KDR7Line21Field ChannelToField(KDR7Line21Channel channel);

 private:
  CKDR7CaptionEncoder608(const CKDR7CaptionEncoder608&) = delete;
  CKDR7CaptionEncoder608& operator=(const CKDR7CaptionEncoder608&) = delete;

  CKDR7Caption608MessageQueue* QueueFor(KDR7Line21Field field);
  const CKDR7Caption608MessageQueue* QueueFor(KDR7Line21Field field) const;
  CKDR7Caption608MessagePtr* InProgressFor(KDR7Line21Field field);
  const CKDR7Caption608MessagePtr* InProgressFor(KDR7Line21Field field) const;
  bool Refuse(const char* operation, const std::string& why);

  CKDR7Line21Captioner mCaptioner;
  CKDR7Caption608MessageQueue mQueueF1;
  CKDR7Caption608MessageQueue mQueueF2;
  CKDR7Caption608MessagePtr mInProgressF1;
  CKDR7Caption608MessagePtr mInProgressF2;
};

#endif  // ZUKCC_KDR7CAPTIONENCODER608_H
