// Capturing debug-log sink for tests and tools.
//
// While a ZUKDebugCapture exists, the process's debug log runs on a private
// shared segment (never the machine's "zuk-shm-debug"), this object counts as
// an attached reader and every group is switched on, so every ZUKDebug::Report
// is recorded and can be read back here. The destructor closes the log,
// removes the private segment and restores the previous segment name.
// Only one capture may exist at a time in a process.
//
//   ZUKDebugCapture capture;
//   CodeUnderTest();
//   EXPECT_TRUE(capture.Contains("mutex lock reported error"));
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "system/zukstatus.h"

class ZUKDebugCapture {
public:
    struct Message {
        uint64_t sequence = 0;
        int32_t group = 0;
        int32_t severity = 0;
        uint32_t destination = 0;
        std::string file;
        int32_t line = 0;
        uint64_t processId = 0;
        uint64_t threadId = 0;
        std::string text;
    };

    // enableAllGroups=false leaves only group 1 on (a fresh log's state), for
    // tests of the group switches themselves.
    explicit ZUKDebugCapture(bool enableAllGroups = true);
    ~ZUKDebugCapture();
    ZUKDebugCapture(const ZUKDebugCapture&) = delete;
    ZUKDebugCapture& operator=(const ZUKDebugCapture&) = delete;

    // Status of opening the private log (negative: nothing will be captured).
    ZUKStatus OpenStatus() const { return mOpenStatus; }
    const std::string& SegmentName() const { return mName; }

    // Messages recorded since construction or the last Clear, oldest first
    // (at most the ring's 4096 newest).
    std::vector<Message> Messages() const;
    // Texts only, optionally of one group (-1: all groups).
    std::vector<std::string> Texts(int32_t group = -1) const;
    // True when some captured text contains `fragment`.
    bool Contains(const std::string& fragment) const;
    size_t Count(int32_t group = -1) const;
    // Forgets what was captured so far.
    void Clear();

private:
    std::string mName;
    std::string mPreviousName;
    ZUKStatus mOpenStatus;
    uint64_t mStart;
};
