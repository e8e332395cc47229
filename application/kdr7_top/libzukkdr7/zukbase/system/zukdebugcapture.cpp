/*
 * Redirects the process-wide debug log to a private shared segment and reads back what was
 * reported there. The constructor switches segments and stores the current sequence number in
 * mStart, which marks where the capture begins. Messages() copies the ring entries after that
 * mark; Texts() filters them, and Contains() and Count() build on Texts(), so each query reads the
 * ring afresh.
 */
#include "system/zukdebugcapture.h"

#include <unistd.h>

#include <atomic>

#include "system/zukdebug.h"
#include "system/zukmemory.h"

namespace {
std::atomic<uint32_t> gCaptureCounter{0};
}

ZUKDebugCapture::ZUKDebugCapture(bool enableAllGroups) : mOpenStatus(ZUK_STATUS_FAIL), mStart(0)
{
    mPreviousName = ZUKDebug::SegmentName();
    mName = "zuk-shm-debug-capture-" + std::to_string(getpid()) + "-" + std::to_string(++gCaptureCounter);
    // SetSegmentName refuses with ZUK_STATUS_BUSY while the log is open, so closing comes first.
    ZUKDebug::Close(false);
    ZUKMemory::RemoveShared(mName.c_str());
    mOpenStatus = ZUKDebug::SetSegmentName(mName);
    if (mOpenStatus < 0)
        return;
    mOpenStatus = ZUKDebug::Open(true);
    // The mapping outlives the name, so a test that crashes leaves no segment.
    ZUKMemory::RemoveShared(mName.c_str());
    if (mOpenStatus < 0)
        return;
    if (enableAllGroups) {
        for (int32_t g = 0; g < ZUK_DebugUnit_Count; ++g)
            ZUKDebug::SetDestination(g, 1);
    }
    ZUKDebug::GetSequenceNumber(mStart);
}

ZUKDebugCapture::~ZUKDebugCapture()
{
    // The log must be closed before the old name can be set again; it stays closed afterwards.
    ZUKDebug::Close(true);
    ZUKMemory::RemoveShared(mName.c_str());
    ZUKDebug::SetSegmentName(mPreviousName);
}

std::vector<ZUKDebugCapture::Message> ZUKDebugCapture::Messages() const
{
    std::vector<Message> out;
    uint64_t last = 0;
    if (ZUKDebug::GetSequenceNumber(last) < 0)
        return out;
    const uint64_t capacity = ZUKDebugLayout::kRingCapacity;
    uint64_t first = mStart + 1;
    // Skips overwritten entries: with mStart 0 and last 5000, first becomes 905, leaving
    // 905..5000, which is 4096 messages. Testing last >= capacity first keeps the unsigned
    // subtraction from wrapping.
    if (last >= capacity && first <= last - capacity)
        first = last - capacity + 1;
    for (uint64_t s = first; s <= last; ++s) {
        Message m;
        // A slot holding another sequence number no longer belongs to message s, so it is skipped.
        if (ZUKDebug::GetMessageSequenceNumber(s, m.sequence) < 0 || m.sequence != s)
            continue;
        ZUKDebug::GetMessageGroup(s, m.group);
        ZUKDebug::GetMessageSeverity(s, m.severity);
        ZUKDebug::GetMessageDestination(s, m.destination);
        ZUKDebug::GetMessageFileName(s, m.file);
        ZUKDebug::GetMessageLineNumber(s, m.line);
        ZUKDebug::GetProcessId(s, m.processId);
        ZUKDebug::GetThreadId(s, m.threadId);
        ZUKDebug::GetMessageText(s, m.text);
        out.push_back(std::move(m));
    }
    return out;
}

std::vector<std::string> ZUKDebugCapture::Texts(int32_t group) const
{
    std::vector<std::string> out;
    for (Message& m : Messages())
        if (group < 0 || m.group == group)
            out.push_back(std::move(m.text));
    return out;
}

bool ZUKDebugCapture::Contains(const std::string& fragment) const
{
    for (const std::string& t : Texts())
        if (t.find(fragment) != std::string::npos)
            return true;
    return false;
}

size_t ZUKDebugCapture::Count(int32_t group) const
{
    return Texts(group).size();
}

void ZUKDebugCapture::Clear()
{
    // Only the start mark moves; the ring entries stay in place.
    ZUKDebug::GetSequenceNumber(mStart);
}
