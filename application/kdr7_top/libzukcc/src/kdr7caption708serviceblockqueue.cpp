// CEA-708 service-block queue.
#include "kdr7caption708serviceblockqueue.h"

#include <iomanip>
#include <ostream>
#include <sstream>

#include "kdr7caption608types.h"
#include "system/zukatomic.h"
#include "system/zukdebug.h"
#include "system/zuklock.h"

namespace {
const char* const kSrcFile = "libzukcc/src/kdr7caption708serviceblockqueue";
volatile uint32_t gQueueTally = 0;

// A service number field of 7 marks the two-byte header: 0x44 has one header byte, 0xE4 has two.
size_t HeaderBytes(uint8_t h) { return (h >> 5) == 7 ? 2 : 1; }
}  // namespace

// The other constructors delegate here, so each queue gets its own lock and its own storage. Until
// SetDebugChannel is called the channel is -1, which shows in the log as [-10].
CKDR7Caption708ServiceBlockQueue::CKDR7Caption708ServiceBlockQueue(bool numbered)
    : CKDR7CaptionLogConfig(""),
      mBytes(kDefaultMaximumDepth),
      mLock(new ZUKLock(nullptr)),
      mDebugChannel(-1),
      mEnqueueTally(0),
      mDequeueTally(0),
      mEnqueueByteTally(0),
      mDequeueByteTally(0),
      mHighestDepth(0),
      mMaximumDepth(kDefaultMaximumDepth),
      mDropTally(0) {
  if (numbered) SetLogLabel("Capt708SvcBlkQue-" + std::to_string(ZUKAtomic::Increment(&gQueueTally)));
}

CKDR7Caption708ServiceBlockQueue::CKDR7Caption708ServiceBlockQueue() : CKDR7Caption708ServiceBlockQueue(true) {}

// Takes no number from the tally and sets no label. Depth limit and counters start at their
// defaults, not at the other queue's values.
CKDR7Caption708ServiceBlockQueue::CKDR7Caption708ServiceBlockQueue(const CKDR7Caption708ServiceBlockQueue&)
    : CKDR7Caption708ServiceBlockQueue(false) {}

CKDR7Caption708ServiceBlockQueue::~CKDR7Caption708ServiceBlockQueue() { delete mLock; }

CKDR7Caption708ServiceBlockQueue& CKDR7Caption708ServiceBlockQueue::operator=(
    const CKDR7Caption708ServiceBlockQueue&) {
  // Copying member by member would leave two queues deleting the same lock.
  return *this;
}

// Called both with and without mLock held; the channel in the prefix is atomic, so it needs no
// lock.
void CKDR7Caption708ServiceBlockQueue::Report(int severity, int line, const char* operation,
                                              const std::string& text) const {
  ZUKDebug::Report(ZUK_DebugUnit_CC708ServiceBlockQueue, severity, kSrcFile, line,
                   GetChannelString() + ": " + operation + ": " + text);
}

std::string CKDR7Caption708ServiceBlockQueue::GetChannelString() const {
  const int channel = mDebugChannel.load();
  // The unsigned cast sends negative channels to the second form as well.
  if (uint32_t(channel) <= 8) return "[" + KDR7Line21ChannelToStr(KDR7Line21Channel(channel), true) + "]";
  return "[" + std::to_string(channel - 9) + "]";
}

void CKDR7Caption708ServiceBlockQueue::SetDebugChannel(int channel) {
  if (channel == mDebugChannel.load()) return;
  const std::string old = GetChannelString();
  // Stored before the report, so the log line is headed by the new channel and names the old one
  // in its text.
  mDebugChannel.store(channel);
  Report(5, __LINE__, "SetDebugChannel", "Log channel changed -- was " + old);
}

// Only the bytes go: tallies, highest depth and depth limit are kept.
void CKDR7Caption708ServiceBlockQueue::Flush() {
  ZUKAutoLock lock(mLock);
  mBytes.clear();
  Report(5, __LINE__, "Flush", "Queue flushed");
}

bool CKDR7Caption708ServiceBlockQueue::IsEmpty() const {
  ZUKAutoLock lock(mLock);
  return mBytes.empty();
}

size_t CKDR7Caption708ServiceBlockQueue::GetCurrentDepth() const {
  ZUKAutoLock lock(mLock);
  return mBytes.size();
}

// Taking the lock keeps a reader from seeing a counter while a push or pop is changing it.
#define ZUKCC_LOCKED_GETTER(Name, member)                      \
  size_t CKDR7Caption708ServiceBlockQueue::Name() const {      \
    ZUKAutoLock lock(mLock);                                   \
    return size_t(member);                                     \
  }
ZUKCC_LOCKED_GETTER(GetHighestDepth, mHighestDepth)
ZUKCC_LOCKED_GETTER(GetEnqueueTally, mEnqueueTally)
ZUKCC_LOCKED_GETTER(GetDequeueTally, mDequeueTally)
ZUKCC_LOCKED_GETTER(GetEnqueueByteTally, mEnqueueByteTally)
ZUKCC_LOCKED_GETTER(GetDequeueByteTally, mDequeueByteTally)
ZUKCC_LOCKED_GETTER(GetMaximumDepth, mMaximumDepth)
ZUKCC_LOCKED_GETTER(GetDropTally, mDropTally)
#undef ZUKCC_LOCKED_GETTER

bool CKDR7Caption708ServiceBlockQueue::SetMaximumDepth(size_t bytes) {
  // 33 is a two-byte header plus 31 data bytes.
  if (bytes < 33 || bytes > (size_t(1) << 20)) return false;  // at least one largest block
  ZUKAutoLock lock(mLock);
  // The limit comes first because the drop loop tests against it, and the capacity last, when the
  // remaining bytes already fit.
  mMaximumDepth = bytes;
  while (mBytes.size() > mMaximumDepth) DropOldestBlock();
  mBytes.SetCapacity(mMaximumDepth);
  return true;
}

// The caller must hold mLock. The front byte is taken as a block header, which holds as long as
// whole blocks are added and removed: 0x44 at the front removes 5 bytes.
bool CKDR7Caption708ServiceBlockQueue::DropOldestBlock() {
  if (mBytes.empty()) return false;
  const size_t total = HeaderBytes(mBytes.front()) + (mBytes.front() & 0x1F);
  ++mDropTally;
  if (total > mBytes.size()) {
    mBytes.clear();
    return false;
  }
  mBytes.pop_front(total);
  return true;
}

// The size must equal the header length plus the data size in the header. It is not compared here,
// and the pop methods find the next block from the header alone, so a mismatch would shift every
// later boundary.
bool CKDR7Caption708ServiceBlockQueue::PushServiceBlock(const uint8_t* block, size_t size) {
  if (!block || !size) {
    Report(3, __LINE__, "PushServiceBlock",
           "byteCount=" + std::to_string(size) + (block ? "" : ", NULL svcBlkData pointer"));
    return false;
  }
  ZUKAutoLock lock(mLock);
  // Tested before any block is dropped; otherwise a block that can never fit would empty the queue
  // for nothing.
  if (size > mMaximumDepth) {
    Report(3, __LINE__, "PushServiceBlock",
           "byteCount=" + std::to_string(size) + " exceeds the queue's limit " + std::to_string(mMaximumDepth));
    return false;
  }
  size_t dropped = 0;
  // With a limit of 8192 and 8190 bytes queued, a 5-byte block makes old blocks go until at most
  // 8187 bytes remain. Whole blocks are removed, so more space than needed may come free.
  while (!mBytes.empty() && mBytes.size() + size > mMaximumDepth) {
    DropOldestBlock();
    ++dropped;
  }
  // The whole block fits now (room was made above): its bytes go in together.
  for (size_t i = 0; i < size; ++i) mBytes.push_back(block[i]);
  mEnqueueByteTally += size;
  ++mEnqueueTally;
  if (mBytes.size() > mHighestDepth) mHighestDepth = mBytes.size();
  // A queue nobody drains drops blocks on every push: the note is made only for a reader of the log.
  if (dropped && ZUKDebug::IsActive(ZUK_DebugUnit_CC708ServiceBlockQueue))
    Report(4, __LINE__, "PushServiceBlock",
           "Queue full, dropped " + std::to_string(dropped) + " oldest block(s), " + std::to_string(mDropTally) +
               " dropped in all");
  // The text is built only when this log unit is active, which spares each push the formatting.
  // Print takes mLock again while it is held here, so this relies on ZUKLock letting one thread
  // lock it twice.
  if (ZUKDebug::IsActive(ZUK_DebugUnit_CC708ServiceBlockQueue)) {
    std::ostringstream oss;
    oss << size << "-byte Service Block, now ";
    Print(oss, true);
    Report(6, __LINE__, "PushServiceBlock", oss.str());
  }
  return true;
}

// Removes nothing and doesn't check that the data bytes are present. Test the result before using
// the outputs: when the second byte of an extended header is missing, the sizes and the number 7
// are already written although it returns false.
bool CKDR7Caption708ServiceBlockQueue::PeekNextServiceBlockInfo(size_t& blockSize, size_t& dataSize,
                                                                int& serviceNumber, bool& extended) const {
  ZUKAutoLock lock(mLock);
  blockSize = dataSize = 0;
  serviceNumber = 0;
  extended = false;
  if (mBytes.empty()) return false;
  const uint8_t h = mBytes.front();
  dataSize = h & 0x1F;
  blockSize = dataSize + 1;
  serviceNumber = h >> 5;
  if (serviceNumber == 7) {
    if (mBytes.size() < 2) return false;
    serviceNumber = mBytes[1] & 0x3F;
    extended = true;
    // The block size stays data size + 1 here too: the caption channel
    // packet builder adds the header length from the service number itself.
  }
  if (ZUKDebug::IsActive(ZUK_DebugUnit_CC708ServiceBlockQueue))
    Report(6, __LINE__, "PeekNextServiceBlockInfo",
           std::to_string(dataSize) + "-byte Service Block pending:  Svc " + std::to_string(serviceNumber) +
               (extended ? " +Extended" : ""));
  return true;
}

// Shared body of the four pop methods, each of which passes either an array or a vector. On an
// empty queue it returns before the vector is cleared, so the caller's old contents remain.
size_t CKDR7Caption708ServiceBlockQueue::PopBlock(uint8_t* array, std::vector<uint8_t>* vector, bool withHeader,
                                                  const char* operation) {
  ZUKAutoLock lock(mLock);
  if (mBytes.empty()) {
    Report(withHeader ? 7 : 3, __LINE__, operation, "Queue empty");
    return 0;
  }
  if (!array && !vector) return 0;
  if (vector) vector->clear();
  const uint8_t h = mBytes.front();
  const size_t header = HeaderBytes(h), data = h & 0x1F, total = header + data;
  if (total > mBytes.size()) {
    // A block cut short: what is there is taken out, moved into a vector
    // output as far as it goes, and the result is 0.
    if (vector)
      for (size_t i = withHeader ? 0 : header; i < mBytes.size(); ++i) vector->push_back(mBytes[i]);
    mBytes.clear();
    Report(3, __LINE__, operation, "Queue emptied prematurely");
    return 0;
  }
  // Without the header, copying starts behind it: for a block headed 0x44, bytes 1-4 are copied
  // and 4 is returned.
  for (size_t i = withHeader ? 0 : header; i < total; ++i) {
    if (vector)
      vector->push_back(mBytes[i]);
    else
      *array++ = mBytes[i];
  }
  // The header is removed even when it was not copied out, which leaves the next block's header at
  // the front.
  mBytes.pop_front(total);
  ++mDequeueTally;
  // Header bytes count here even for a data-only pop, so this tally stays comparable with the
  // enqueued bytes.
  mDequeueByteTally += total;
  if (ZUKDebug::IsActive(ZUK_DebugUnit_CC708ServiceBlockQueue)) {
    std::ostringstream oss;
    oss << "Popped " << total << "-byte Service Block, remaining: ";
    Print(oss, true);
    Report(6, __LINE__, operation, oss.str());
  }
  // A data-only pop of a block with data size 0, such as header 0x40, also returns 0. Use IsEmpty
  // or the peek to tell that from an empty queue.
  return withHeader ? total : data;
}

size_t CKDR7Caption708ServiceBlockQueue::PopServiceBlock(std::vector<uint8_t>& out) {
  return PopBlock(nullptr, &out, true, "PopServiceBlock");
}
size_t CKDR7Caption708ServiceBlockQueue::PopServiceBlockData(std::vector<uint8_t>& out) {
  return PopBlock(nullptr, &out, false, "PopServiceBlockData");
}
size_t CKDR7Caption708ServiceBlockQueue::PopServiceBlock(uint8_t* out) {
  return PopBlock(out, nullptr, true, "PopServiceBlock");
}
size_t CKDR7Caption708ServiceBlockQueue::PopServiceBlockData(uint8_t* out) {
  return PopBlock(out, nullptr, false, "PopServiceBlockData");
}

// Safe to mix with other output on the same stream: decimal base, lower case and blank fill are
// set again at the end.
std::ostream& CKDR7Caption708ServiceBlockQueue::Print(std::ostream& out, bool dumpBytes) const {
  ZUKAutoLock lock(mLock);
  out << std::dec << mBytes.size() << " byte(s) queued";
  if (dumpBytes) {
    for (size_t index = 0; index < mBytes.size(); ++index) {
      // The width applies to one output only and is set for each byte; the cast makes the byte
      // print as a number.
      out << " " << std::hex << std::uppercase << std::setw(2) << std::setfill('0') << unsigned(mBytes[index]);
      // Index 32 is the 33rd byte, so the dump covers at most the length of one largest block.
      if (index == 32) {
        out << "...";
        break;
      }
    }
  }
  return out << std::dec << std::nouppercase << std::setfill(' ');
}

std::ostream& operator<<(std::ostream& out, const CKDR7Caption708ServiceBlockQueue& queue) {
  return queue.Print(out, true);
}
