// CEA-608 caption message queue of one field.
#include "kdr7caption608messagequeue.h"

#include <ostream>
#include <sstream>

#include "system/zukdebug.h"
#include "system/zuklock.h"

namespace {
const char* const kSrcFile = "libzukcc/src/kdr7caption608messagequeue";

bool Active() { return ZUKDebug::IsActive(ZUK_DebugUnit_CC608MsgQueue); }

void Report(int severity, int line, const char* name, const std::string& text) {
  ZUKDebug::Report(ZUK_DebugUnit_CC608MsgQueue, severity, kSrcFile, line, std::string(name) + ":  " + text);
}

std::string Text(const CKDR7Caption608MessagePtr& message) {
  std::ostringstream oss;
  oss << message;
  return oss.str();
}

template <typename T>
T Sum(const T (&values)[CKDR7Caption608MessageQueue::kNumChannels]) {
  T sum = 0;
  for (T v : values) sum += v;
  return sum;
}
}  // namespace

CKDR7Caption608MessageQueue::CKDR7Caption608MessageQueue()
    : CKDR7CaptionLogConfig(""),
      mLock(new ZUKLock(nullptr)),
      mEnqueueBytes(),
      mDequeueBytes(),
      mEnqueueMessages(),
      mDequeueMessages(),
      mHighestDepth(0),
      mMaximumDepth(kDefaultMaximumDepth),
      mDropTally(0) {}

CKDR7Caption608MessageQueue::~CKDR7Caption608MessageQueue() {
  delete mLock;
  mLock = nullptr;
}

const CKDR7Caption608MessageQueue::MessageList& CKDR7Caption608MessageQueue::ListFor(KDR7Line21Channel channel) const {
  return channel <= KDR7_CC608_CC4 ? mHighPriority : mLowPriority;
}

bool CKDR7Caption608MessageQueue::EnqueueCaptionMessage(CKDR7Caption608MessagePtr message) {
  ZUKAutoLock lock(mLock);
  if (!message.Get()) {
    Report(4, __LINE__, "EnqueueCaptionMessage", "Attempt to push empty message");
    return false;
  }
  const KDR7Line21Channel channel = message->GetChannel();
  // Refused: the per-channel tallies have nine entries, and a channel outside
  // them would be counted past their end.
  if (!IsValidLine21Channel(channel)) {
    Report(4, __LINE__, "EnqueueCaptionMessage", "Refused message of unknown channel: " + Text(message));
    return false;
  }
  MessageList& list = message->IsHighPriority() ? mHighPriority : mLowPriority;
  size_t dropped = 0;
  try {
    // Bounded, the oldest dropped and counted: an encoder that is fed faster
    // than line 21 carries would otherwise queue without end.
    while (list.size() >= mMaximumDepth) {
      list.pop_front();
      ++dropped;
    }
    list.push_back(message);
  } catch (const std::exception&) {
    return false;
  }
  mDropTally += dropped;
  if (dropped)
    Report(4, __LINE__, "EnqueueCaptionMessage",
           "Queue full, dropped " + std::to_string(dropped) + " oldest, " + std::to_string(mDropTally) +
               " dropped in all");
  mEnqueueBytes[channel] += message->GetLength();
  mEnqueueMessages[channel] += 1;
  const uint64_t highest = mHighestDepth.load(std::memory_order_relaxed);
  if (highest < mHighPriority.size())
    mHighestDepth.store(mHighPriority.size(), std::memory_order_relaxed);
  else if (highest < mLowPriority.size())
    mHighestDepth.store(mLowPriority.size(), std::memory_order_relaxed);
  if (Active())
    Report(6, __LINE__, "EnqueueCaptionMessage",
           "Pushed " + Text(message) + ", " + std::to_string(mHighPriority.size()) + " hi + " +
               std::to_string(mLowPriority.size()) + " lo msgs queued");
  return true;
}

CKDR7Caption608MessagePtr CKDR7Caption608MessageQueue::GetNextCaptionMessage() {
  ZUKAutoLock lock(mLock);
  MessageList* list = !mHighPriority.empty() ? &mHighPriority : (!mLowPriority.empty() ? &mLowPriority : nullptr);
  if (!list) {
    if (Active()) Report(7, __LINE__, "GetNextCaptionMessage", "Queue empty, returning null message");
    return CKDR7Caption608MessagePtr();
  }
  CKDR7Caption608MessagePtr message = list->front();
  list->pop_front();
  const KDR7Line21Channel channel = message->GetChannel();
  if (IsValidLine21Channel(channel)) {
    mDequeueBytes[channel] += message->GetLength();
    mDequeueMessages[channel] += 1;
  }
  if (Active())
    Report(6, __LINE__, "GetNextCaptionMessage",
           "Popped " + Text(message) + ", " + std::to_string(mHighPriority.size()) + " hi + " +
               std::to_string(mLowPriority.size()) + " lo msgs remain");
  return message;
}

size_t CKDR7Caption608MessageQueue::Flush() {
  ZUKAutoLock lock(mLock);
  const size_t count = mHighPriority.size() + mLowPriority.size();
  mHighPriority.clear();
  mLowPriority.clear();
  Report(6, __LINE__, "Flush", "Flushed " + std::to_string(count) + " msgs");
  return count;
}

size_t CKDR7Caption608MessageQueue::Flush(KDR7Line21Channel channel) {
  ZUKAutoLock lock(mLock);
  MessageList& list = channel <= KDR7_CC608_CC4 ? mHighPriority : mLowPriority;
  size_t removed = 0;
  MessageList kept;
  for (const CKDR7Caption608MessagePtr& message : list) {
    if (message->GetChannel() == channel)
      ++removed;
    else
      kept.push_back(message);
  }
  list.swap(kept);
  Report(6, __LINE__, "Flush",
         "Flushed " + std::to_string(removed) + " " + KDR7Line21ChannelToStr(channel, true) + " msgs");
  return removed;
}

size_t CKDR7Caption608MessageQueue::GetQueuedMessageCount() const {
  ZUKAutoLock lock(mLock);
  return mHighPriority.size() + mLowPriority.size();
}

size_t CKDR7Caption608MessageQueue::GetQueuedMessageCount(KDR7Line21Channel channel) const {
  ZUKAutoLock lock(mLock);
  size_t count = 0;
  for (const CKDR7Caption608MessagePtr& message : ListFor(channel))
    if (message->GetChannel() == channel) ++count;
  return count;
}

size_t CKDR7Caption608MessageQueue::GetQueuedByteCount() const {
  ZUKAutoLock lock(mLock);
  size_t bytes = 0;
  for (const MessageList* list : {&mHighPriority, &mLowPriority})
    for (const CKDR7Caption608MessagePtr& message : *list)
      if (message->IsData()) bytes += message->GetLength();
  return bytes;
}

size_t CKDR7Caption608MessageQueue::GetQueuedByteCount(KDR7Line21Channel channel) const {
  ZUKAutoLock lock(mLock);
  size_t bytes = 0;
  for (const CKDR7Caption608MessagePtr& message : ListFor(channel))
    if (message->GetChannel() == channel) bytes += message->GetLength();
  return bytes;
}

uint64_t CKDR7Caption608MessageQueue::GetEnqueueByteTally() const {
  ZUKAutoLock lock(mLock);
  return Sum(mEnqueueBytes);
}
uint64_t CKDR7Caption608MessageQueue::GetDequeueByteTally() const {
  ZUKAutoLock lock(mLock);
  return Sum(mDequeueBytes);
}
uint64_t CKDR7Caption608MessageQueue::GetEnqueueMessageTally() const {
  ZUKAutoLock lock(mLock);
  return Sum(mEnqueueMessages);
}
uint64_t CKDR7Caption608MessageQueue::GetDequeueMessageTally() const {
  ZUKAutoLock lock(mLock);
  return Sum(mDequeueMessages);
}
uint64_t CKDR7Caption608MessageQueue::GetEnqueueByteTally(KDR7Line21Channel channel) const {
  ZUKAutoLock lock(mLock);
  return IsValidLine21Channel(channel) ? mEnqueueBytes[channel] : 0;
}
uint64_t CKDR7Caption608MessageQueue::GetDequeueByteTally(KDR7Line21Channel channel) const {
  ZUKAutoLock lock(mLock);
  return IsValidLine21Channel(channel) ? mDequeueBytes[channel] : 0;
}
uint64_t CKDR7Caption608MessageQueue::GetEnqueueMessageTally(KDR7Line21Channel channel) const {
  ZUKAutoLock lock(mLock);
  return IsValidLine21Channel(channel) ? mEnqueueMessages[channel] : 0;
}
uint64_t CKDR7Caption608MessageQueue::GetDequeueMessageTally(KDR7Line21Channel channel) const {
  ZUKAutoLock lock(mLock);
  return IsValidLine21Channel(channel) ? mDequeueMessages[channel] : 0;
}
uint64_t CKDR7Caption608MessageQueue::GetHighestQueueDepth() const {
  return mHighestDepth.load(std::memory_order_relaxed);
}

bool CKDR7Caption608MessageQueue::SetMaximumDepth(size_t depth) {
  if (depth == 0) return false;
  ZUKAutoLock lock(mLock);
  mMaximumDepth = depth;
  return true;
}

size_t CKDR7Caption608MessageQueue::GetMaximumDepth() const {
  ZUKAutoLock lock(mLock);
  return mMaximumDepth;
}

uint64_t CKDR7Caption608MessageQueue::GetDropTally() const {
  ZUKAutoLock lock(mLock);
  return mDropTally;
}

std::ostream& CKDR7Caption608MessageQueue::Print(std::ostream& out, bool detail) const {
  ZUKAutoLock lock(mLock);
  const size_t bytes = GetQueuedByteCount();
  out << GetLogLabel() << " has " << bytes << " byte" << (bytes == 1 ? "" : "s") << " in " << mHighPriority.size()
      << " msgs";
  if (detail && (!mHighPriority.empty() || !mLowPriority.empty())) out << ":";
  out << std::endl;
  if (detail) {
    for (const MessageList* list : {&mHighPriority, &mLowPriority}) {
      size_t number = 0;
      for (const CKDR7Caption608MessagePtr& message : *list) out << ++number << ":  " << message << std::endl;
    }
  }
  return out;
}
