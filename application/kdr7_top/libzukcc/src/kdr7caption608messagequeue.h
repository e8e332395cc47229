// Caption messages waiting to go out on one field of line 21: a high-priority FIFO for the
// caption channels CC1-CC4 and a low-priority FIFO for text channels and XDS, so a caption
// overtakes every waiting text message. Per-channel tallies of what went in and out.
// Each FIFO holds at most a fixed number of messages: when one is full its oldest message
// is dropped and counted, so a stalled transmitter cannot grow memory without bound.
#ifndef ZUKCC_KDR7CAPTION608MESSAGEQUEUE_H
#define ZUKCC_KDR7CAPTION608MESSAGEQUEUE_H

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <iosfwd>

#include "kdr7caption608message.h"
#include "kdr7captionlogconfig.h"

class ZUKLock;

class CKDR7Caption608MessageQueue : public CKDR7CaptionLogConfig {
 public:
  static constexpr size_t kNumChannels = 9;
  // Per FIFO: 1024 full messages are over 4 minutes of caption bytes at 30 frames per second.
  static constexpr size_t kDefaultMaximumDepth = 1024;

  CKDR7Caption608MessageQueue();
  ~CKDR7Caption608MessageQueue() override;

  // Empty pointer when both FIFOs are empty.
  virtual CKDR7Caption608MessagePtr GetNextCaptionMessage();
  // Refuses an empty pointer and a message whose channel is not one of the nine line-21 channels.
  virtual bool EnqueueCaptionMessage(CKDR7Caption608MessagePtr message);
  virtual size_t Flush();
  // Removes the channel's messages from the FIFO that carries the channel.
  virtual size_t Flush(KDR7Line21Channel channel);
  virtual std::ostream& Print(std::ostream& out, bool detail = false) const;
  virtual size_t GetQueuedMessageCount() const;
  virtual size_t GetQueuedMessageCount(KDR7Line21Channel channel) const;
  // Bytes of the data messages (delays count nothing).
  virtual size_t GetQueuedByteCount() const;
  // Length of every message of the channel, delays included.
  virtual size_t GetQueuedByteCount(KDR7Line21Channel channel) const;
  virtual uint64_t GetEnqueueByteTally() const;
  virtual uint64_t GetDequeueByteTally() const;
  virtual uint64_t GetEnqueueMessageTally() const;
  virtual uint64_t GetDequeueMessageTally() const;
  virtual uint64_t GetEnqueueByteTally(KDR7Line21Channel channel) const;
  virtual uint64_t GetDequeueByteTally(KDR7Line21Channel channel) const;
  virtual uint64_t GetEnqueueMessageTally(KDR7Line21Channel channel) const;
  virtual uint64_t GetDequeueMessageTally(KDR7Line21Channel channel) const;
  virtual uint64_t GetHighestQueueDepth() const;

  // Depth limit of each FIFO (at least 1) and the messages dropped because one was full.
  virtual bool SetMaximumDepth(size_t depth);
  virtual size_t GetMaximumDepth() const;
  virtual uint64_t GetDropTally() const;

 private:
  typedef std::deque<CKDR7Caption608MessagePtr> MessageList;
  // Queues are not copied: assigning one to another does not compile instead of doing nothing.
  CKDR7Caption608MessageQueue(const CKDR7Caption608MessageQueue&) = delete;
  CKDR7Caption608MessageQueue& operator=(const CKDR7Caption608MessageQueue&) = delete;
  const MessageList& ListFor(KDR7Line21Channel channel) const;

  MessageList mHighPriority;
  MessageList mLowPriority;
  ZUKLock* mLock;
  uint64_t mEnqueueBytes[kNumChannels];
  uint64_t mDequeueBytes[kNumChannels];
  uint64_t mEnqueueMessages[kNumChannels];
  uint64_t mDequeueMessages[kNumChannels];
  // Written under the lock, read without it by GetHighestQueueDepth: atomic, so that read
  // from another thread is not a data race.
  std::atomic<uint64_t> mHighestDepth;
  size_t mMaximumDepth;
  uint64_t mDropTally;
};

#endif  // ZUKCC_KDR7CAPTION608MESSAGEQUEUE_H
