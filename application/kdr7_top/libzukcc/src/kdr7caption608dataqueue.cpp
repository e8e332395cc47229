// CEA-608 byte-pair queue of one field.
#include "kdr7caption608dataqueue.h"
#include "kdr7cctextformat.h"

#include <iomanip>
#include <new>
#include <sstream>

#include "system/zukatomic.h"
#include "system/zukdebug.h"
#include "system/zuklock.h"

namespace {
// Buffers the caption byte pairs of one field between the code that pushes them and the code that
// pops them. Pushing appends at the back and discards from the front once the limit is reached;
// popping takes from the front or hands out the null pair. The ring and its counters change under
// one lock, so depth and tallies are read consistently. Log lines carry a numbered label given to
// the queue at construction.
const char* const kSrcFile = "libzukcc/src/kdr7caption608dataqueue";
// Shared by all queues and raised atomically, so queues built on different threads still get
// distinct labels.
volatile uint32_t gInstanceTally = 0;

using kdr7cctext::Hex2;

// An unknown field is stored as KDR7_CC608_Field_Invalid instead of being refused; the queue still
// works, as the field serves just for log text.
KDR7Line21Field ValidField(KDR7Line21Field field) { return IsValidLine21Field(field) ? field : KDR7_CC608_Field_Invalid; }

// The pair just queued or taken (or that it held no data), with the queue depth after it.
void ReportPair(const std::string& prefix, bool gotData, uint8_t byte1, uint8_t byte2, size_t depth) {
  if (gotData)
    ZUKDebug::Report(ZUK_DebugUnit_CC608DataQueue, 6, kSrcFile, __LINE__,
                     prefix + "byte1=0x" + Hex2(byte1) + ", byte2=0x" + Hex2(byte2) +
                         ", depth=" + std::to_string(depth));
  else
    ZUKDebug::Report(ZUK_DebugUnit_CC608DataQueue, 7, kSrcFile, __LINE__,
                     prefix + "No data, depth=" + std::to_string(depth));
}
}  // namespace

bool CKDR7Caption608DataQueue::Create(ZUKRefPtr<CKDR7Caption608DataQueue>& holder, KDR7Line21Field field) {
  // Emptied first, so the caller does not keep an earlier queue if the allocation fails.
  holder = static_cast<CKDR7Caption608DataQueue*>(nullptr);
  holder = new (std::nothrow) CKDR7Caption608DataQueue(field);
  return holder.Get() != nullptr;
}

// The ring's capacity and mMaxLength start out equal, and SetMaximumLength changes them together;
// Push608Data relies on this when it makes room by mMaxLength.
CKDR7Caption608DataQueue::CKDR7Caption608DataQueue(KDR7Line21Field field)
    : CKDR7CaptionLogConfig(""),
      mQueue(kDefaultMaximumLength),
      mQueueLock(new ZUKLock(nullptr)),
      mField(ValidField(field)),
      mEnqueueTally(0),
      mDequeueTally(0),
      mMaxDepth(0),
      mMaxLength(kDefaultMaximumLength),
      mDropTally(0) {
  const uint32_t number = ZUKAtomic::Increment(&gInstanceTally);
  SetLogLabel("Caption608DataQue-" + std::to_string(number));
}

// The lock is held by raw pointer and belongs to this object.
CKDR7Caption608DataQueue::~CKDR7Caption608DataQueue() { delete mQueueLock; }

void CKDR7Caption608DataQueue::SetField(KDR7Line21Field field) { mField = ValidField(field); }

// Pairs with gotData false are queued and counted like others, so they take up room and keep their
// place in the order.
bool CKDR7Caption608DataQueue::Push608Data(uint8_t byte1, uint8_t byte2, bool gotData) {
  ZUKAutoLock lock(mQueueLock);
  size_t dropped = 0;
  // Bounded, the oldest pairs dropped and counted: a producer that outruns its
  // consumer would otherwise grow the queue without end, and what is dropped
  // is the stalest caption data.
  while (mQueue.size() >= mMaxLength) {
    mQueue.pop_front();
    ++dropped;
  }
  if (!mQueue.push_back(QueueData608{gotData, byte1, byte2})) return false;
  ++mEnqueueTally;
  mDropTally += dropped;
  // High-water mark, taken after the push; Flush does not reset it.
  if (mQueue.size() > mMaxDepth) mMaxDepth = mQueue.size();
  if (!ZUKDebug::IsActive(ZUK_DebugUnit_CC608DataQueue)) return true;  // no text built for nobody
  const std::string prefix = "Push608Data: " + GetLogLabel() + "[" + KDR7Line21FieldToStr(mField) + "]: ";
  if (dropped)
    ZUKDebug::Report(ZUK_DebugUnit_CC608DataQueue, 4, kSrcFile, __LINE__,
                     prefix + "Queue full, dropped " + std::to_string(dropped) + " oldest, " +
                         std::to_string(mDropTally) + " dropped in all");
  ReportPair(prefix, gotData, byte1, byte2, mQueue.size());
  return true;
}

bool CKDR7Caption608DataQueue::Pop608Data(uint8_t& byte1, uint8_t& byte2, bool& gotData) {
  ZUKAutoLock lock(mQueueLock);
  const bool logging = ZUKDebug::IsActive(ZUK_DebugUnit_CC608DataQueue);
  if (mQueue.empty()) {
    // 0x80 is a zero byte with its odd-parity bit set, so the caller can pass the pair on as
    // line-21 filler.
    byte1 = byte2 = 0x80;
    gotData = false;
    if (logging)
      ZUKDebug::Report(ZUK_DebugUnit_CC608DataQueue, 7, kSrcFile, __LINE__,
                       "Pop608Data: " + GetLogLabel() + "[" + KDR7Line21FieldToStr(mField) + "]: Queue empty");
    return false;
  }
  // Copied out before pop_front gives up the slot.
  const QueueData608 entry = mQueue.front();
  mQueue.pop_front();
  byte1 = entry.byte1;
  byte2 = entry.byte2;
  gotData = entry.gotData;
  ++mDequeueTally;
  if (logging)
    ReportPair("Pop608Data: " + GetLogLabel() + "[" + KDR7Line21FieldToStr(mField) + "]: ", gotData, byte1, byte2,
               mQueue.size());
  // True means an entry was taken; its gotData may still be false, so callers need to look at
  // both.
  return true;
}

// Flushed pairs count neither as dequeued nor as dropped, and the tallies keep their values.
void CKDR7Caption608DataQueue::Flush() {
  ZUKAutoLock lock(mQueueLock);
  const size_t before = mQueue.size();
  mQueue.clear();
  ZUKDebug::Report(ZUK_DebugUnit_CC608DataQueue, 6, kSrcFile, __LINE__,
                   "Flush: " + GetLogLabel() + "[" + KDR7Line21FieldToStr(mField) + "]: Depth was " +
                       std::to_string(before) + ", now " + std::to_string(mQueue.size()));
}

bool CKDR7Caption608DataQueue::IsEmpty() const {
  ZUKAutoLock lock(mQueueLock);
  return mQueue.empty();
}

// A snapshot: another thread may push or pop as soon as the lock is released.
size_t CKDR7Caption608DataQueue::GetCurrentDepth() const {
  ZUKAutoLock lock(mQueueLock);
  return mQueue.size();
}

size_t CKDR7Caption608DataQueue::GetMaximumDepth() const {
  ZUKAutoLock lock(mQueueLock);
  return size_t(mMaxDepth);
}

size_t CKDR7Caption608DataQueue::GetEnqueueTally() const {
  ZUKAutoLock lock(mQueueLock);
  return size_t(mEnqueueTally);
}

size_t CKDR7Caption608DataQueue::GetDequeueTally() const {
  ZUKAutoLock lock(mQueueLock);
  return size_t(mDequeueTally);
}

bool CKDR7Caption608DataQueue::SetMaximumLength(size_t maxLength) {
  // Zero is refused because Push608Data could then never make room: its loop would go on with an
  // empty queue.
  if (!maxLength || maxLength > kLargestMaximumLength) return false;
  ZUKAutoLock lock(mQueueLock);
  mMaxLength = maxLength;
  // Counted before the capacity changes, while the old depth is known: 10 queued pairs and a new
  // limit of 4 add 6.
  if (mQueue.size() > mMaxLength) mDropTally += mQueue.size() - mMaxLength;
  mQueue.SetCapacity(mMaxLength);
  return true;
}

size_t CKDR7Caption608DataQueue::GetMaximumLength() const {
  ZUKAutoLock lock(mQueueLock);
  return mMaxLength;
}

// Covers pairs lost to full pushes and to a lowered limit.
size_t CKDR7Caption608DataQueue::GetDropTally() const {
  ZUKAutoLock lock(mQueueLock);
  return size_t(mDropTally);
}
