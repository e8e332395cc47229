// Lock-protected FIFO of CEA-708 service blocks for one caption service. Blocks are kept
// back to back as one run of bytes; their boundaries are found again from each block's
// header when it is taken out. A block header is one byte (service number in bits 7-5,
// data size in bits 4-0) or, for service number field 7, two bytes (the second holding
// the extended service number 0-63).
//
// The queue holds at most a fixed number of bytes: a push that would go past it first
// drops the oldest whole blocks (counted), so a stream nobody drains cannot grow memory.
#ifndef ZUKCC_KDR7CAPTION708SERVICEBLOCKQUEUE_H
#define ZUKCC_KDR7CAPTION708SERVICEBLOCKQUEUE_H

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "kdr7captionlogconfig.h"
#include "kdr7ccring.h"

class ZUKLock;

class CKDR7Caption708ServiceBlockQueue : public CKDR7CaptionLogConfig {
 public:
  // Room for a few seconds of a busy service.
  static constexpr size_t kDefaultMaximumDepth = 8192;

  CKDR7Caption708ServiceBlockQueue();
  // A new empty queue: nothing is copied.
  CKDR7Caption708ServiceBlockQueue(const CKDR7Caption708ServiceBlockQueue& other);
  ~CKDR7Caption708ServiceBlockQueue() override;

  virtual void Flush();
  virtual bool IsEmpty() const;
  virtual size_t GetCurrentDepth() const;
  virtual size_t GetHighestDepth() const;
  virtual size_t GetEnqueueTally() const;
  virtual size_t GetDequeueTally() const;
  virtual size_t GetEnqueueByteTally() const;
  virtual size_t GetDequeueByteTally() const;
  // Appends one whole block; false (queue unchanged) for no bytes or when memory runs out.
  virtual bool PushServiceBlock(const uint8_t* block, size_t size);
  // The next block's size (data size + 1, also for an extended header), data size, service
  // number and whether its header is extended; false when no whole header is queued.
  virtual bool PeekNextServiceBlockInfo(size_t& blockSize, size_t& dataSize, int& serviceNumber,
                                        bool& extended) const;
  // Remove the next block: whole, or only its data bytes. 0 when empty or the block is cut short.
  virtual size_t PopServiceBlock(std::vector<uint8_t>& out);
  virtual size_t PopServiceBlockData(std::vector<uint8_t>& out);
  // `out` must hold 33 bytes (whole block) or 31 bytes (data only).
  virtual size_t PopServiceBlock(uint8_t* out);
  virtual size_t PopServiceBlockData(uint8_t* out);
  virtual void SetDebugChannel(int channel);
  virtual std::ostream& Print(std::ostream& out, bool dumpBytes = false) const;
  // Leaves this queue unchanged.
  virtual CKDR7Caption708ServiceBlockQueue& operator=(const CKDR7Caption708ServiceBlockQueue& other);
  // "[CC1]" .. "[XDS]" for a 608 channel 0-8, else "[" channel - 9 "]" (a 708 service number).
  virtual std::string GetChannelString() const;

  // 33 bytes (one largest block) to 1 MiB.
  virtual bool SetMaximumDepth(size_t bytes);
  virtual size_t GetMaximumDepth() const;
  // Blocks dropped because the queue was full.
  virtual size_t GetDropTally() const;

 private:
  // numbered: the queue takes the next process-wide number into its label.
  explicit CKDR7Caption708ServiceBlockQueue(bool numbered);
  void Report(int severity, int line, const char* operation, const std::string& text) const;
  // Removes the oldest block under the lock (whole: true; cut short: the rest is discarded).
  bool DropOldestBlock();
  size_t PopBlock(uint8_t* array, std::vector<uint8_t>* vector, bool withHeader, const char* operation);

  KDR7CCRing<uint8_t> mBytes;  // storage allocated once: queuing allocates nothing
  ZUKLock* mLock;
  std::atomic<int> mDebugChannel;
  uint64_t mEnqueueTally;
  uint64_t mDequeueTally;
  uint64_t mEnqueueByteTally;
  uint64_t mDequeueByteTally;
  uint64_t mHighestDepth;
  size_t mMaximumDepth;
  uint64_t mDropTally;
};

std::ostream& operator<<(std::ostream& out, const CKDR7Caption708ServiceBlockQueue& queue);

#endif  // ZUKCC_KDR7CAPTION708SERVICEBLOCKQUEUE_H
