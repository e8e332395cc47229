// One unit of work of the CEA-608 encoder: a run of caption bytes for one line-21 channel
// (sent two per frame, parity added on the way out) or a delay that holds the channel's
// field for a number of frames (one stored byte per frame). Held through ZUKRefPtr.
#ifndef ZUKCC_KDR7CAPTION608MESSAGE_H
#define ZUKCC_KDR7CAPTION608MESSAGE_H

#include <cstdint>
#include <iosfwd>
#include <string>

#include "kdr7caption608types.h"
#include "kdr7captionlogconfig.h"
#include "system/refptr.h"

enum KDR7_CC608_CaptionMessageType : uint32_t {
  KDR7_CC608_CaptionMessageType_Data = 0,
  KDR7_CC608_CaptionMessageType_Delay = 1,
};

class CKDR7Caption608Message;
typedef ZUKRefPtr<CKDR7Caption608Message> CKDR7Caption608MessagePtr;

class CKDR7Caption608Message : public CKDR7CaptionLogConfig {
 public:
  static constexpr uint16_t kCapacity = 256;  // bytes: 128 byte pairs, or 256 frames of delay

  static bool Create(CKDR7Caption608MessagePtr& holder, KDR7Line21Channel channel,
                     KDR7_CC608_CaptionMessageType type = KDR7_CC608_CaptionMessageType_Data);
  CKDR7Caption608Message(KDR7Line21Channel channel, KDR7_CC608_CaptionMessageType type);
  ~CKDR7Caption608Message() override;

  virtual std::ostream& Print(std::ostream& out) const;
  virtual KDR7_CC608_CaptionMessageType GetType() const { return mType; }
  virtual KDR7Line21Channel GetChannel() const { return mChannel; }
  virtual bool HasData() const { return GetLength() != 0; }
  virtual bool IsData() const { return GetType() == KDR7_CC608_CaptionMessageType_Data; }
  virtual bool IsDelay() const { return GetType() == KDR7_CC608_CaptionMessageType_Delay; }
  // Caption channels CC1-CC4 are of high priority; text channels, XDS and anything else low.
  virtual bool IsLowPriority() const { return !IsHighPriority(); }
  virtual bool IsHighPriority() const { return GetChannel() <= KDR7_CC608_CC4; }
  virtual uint16_t GetLength() const { return mLength; }
  virtual uint16_t GetBytesRemaining() const;
  virtual uint16_t GetRemainingByteCapacity() const { return uint16_t(kCapacity - GetLength()); }
  // The next byte (0 past the end, the position then unchanged).
  virtual uint8_t ReadNext();
  virtual void SkipNext();
  virtual uint16_t GetReadPosition() const { return mReadPosition; }
  virtual bool IsPastEnd() const { return GetReadPosition() >= GetLength(); }
  // Appends a two-byte command twice (CEA-608 redundancy), after a 0x00 filler when the
  // length is odd; false and nothing appended when it does not fit.
  virtual bool Add608Command(uint16_t command);
  // Appends the bytes as they are; false and nothing appended when they do not fit.
  virtual bool Add608String(const std::string& bytes);
  virtual bool AddBytePair(uint8_t byte1, uint8_t byte2);

 private:
  // Messages are not copied: assigning one to another does not compile instead of doing nothing.
  CKDR7Caption608Message(const CKDR7Caption608Message&) = delete;
  CKDR7Caption608Message& operator=(const CKDR7Caption608Message&) = delete;

  KDR7_CC608_CaptionMessageType mType;
  uint16_t mLength;
  uint16_t mReadPosition;
  uint8_t mBytes[kCapacity];
  KDR7Line21Channel mChannel;
};

// "[null MSG-DAT]" for an empty pointer.
std::ostream& operator<<(std::ostream& out, const CKDR7Caption608MessagePtr& message);

#endif  // ZUKCC_KDR7CAPTION608MESSAGE_H
