// Thread-safe FIFO of CEA-608 byte pairs for one line-21 field. An empty queue yields
// the null pair 0x80 0x80. The queue holds at most a fixed number of pairs: when full,
// the oldest are dropped and counted, so a flood of caption bytes cannot grow memory;
// its storage is allocated once, so queuing allocates nothing.
#ifndef ZUKCC_KDR7CAPTION608DATAQUEUE_H
#define ZUKCC_KDR7CAPTION608DATAQUEUE_H

#include <cstddef>
#include <cstdint>

#include "kdr7caption608types.h"
#include "kdr7captionlogconfig.h"
#include "kdr7ccring.h"
#include "system/refptr.h"

class ZUKLock;

struct QueueData608 {
  bool gotData;
  uint8_t byte1;
  uint8_t byte2;
};

class CKDR7Caption608DataQueue : public CKDR7CaptionLogConfig {
 public:
  // About 8.5 seconds of pairs at 60 fields per second.
  static constexpr size_t kDefaultMaximumLength = 512;
  static constexpr size_t kLargestMaximumLength = size_t(1) << 20;

  static bool Create(ZUKRefPtr<CKDR7Caption608DataQueue>& holder, KDR7Line21Field field = KDR7_CC608_Field1);
  explicit CKDR7Caption608DataQueue(KDR7Line21Field field = KDR7_CC608_Field1);
  ~CKDR7Caption608DataQueue() override;

  virtual void Flush();
  virtual void SetField(KDR7Line21Field field);
  virtual bool Push608Data(uint8_t byte1, uint8_t byte2, bool gotData);
  // False with 0x80 0x80 and gotData false when the queue is empty.
  virtual bool Pop608Data(uint8_t& byte1, uint8_t& byte2, bool& gotData);
  virtual bool IsEmpty() const;
  virtual size_t GetCurrentDepth() const;
  virtual size_t GetMaximumDepth() const;
  virtual size_t GetEnqueueTally() const;
  virtual size_t GetDequeueTally() const;

  // Depth limit (1 to kLargestMaximumLength) and the pairs dropped because the queue was full.
  virtual bool SetMaximumLength(size_t maxLength);
  virtual size_t GetMaximumLength() const;
  virtual size_t GetDropTally() const;

 private:
  KDR7CCRing<QueueData608> mQueue;
  ZUKLock* mQueueLock;
  KDR7Line21Field mField;
  uint64_t mEnqueueTally;
  uint64_t mDequeueTally;
  uint64_t mMaxDepth;
  size_t mMaxLength;
  uint64_t mDropTally;
};

#endif  // ZUKCC_KDR7CAPTION608DATAQUEUE_H
