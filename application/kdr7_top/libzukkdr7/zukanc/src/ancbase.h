// What the ancillary data library takes from the base services library:
// status codes, locks, the debug log, and the SDK's fixed-width integer names.
#ifndef ZUKANC_ANCBASE_H
#define ZUKANC_ANCBASE_H

#include <cstdint>
#include <iosfwd>
#include <string>

#include "system/zukdebug.h"
#include "system/zuklock.h"
#include "system/zukstatus.h"

typedef uint8_t u8;
typedef uint16_t u16;
typedef uint32_t u32;
typedef uint64_t u64;
typedef int64_t int64;

// Debug-log severities used by the library.
enum { kAncSeverityError = 3, kAncSeverityWarning = 4, kAncSeverityNotice = 5, kAncSeverityInfo = 6, kAncSeverityDebug = 7 };

// Records one message in the shared-memory debug log (when a viewer is attached).
void AncReport(int group, int severity, const char* file, int line, const std::string& message);
// True when a message of this group would be recorded: callers build costly texts only then.
bool AncReportActive(int group);

// Diagnostics hook: when set, every report of the library is also handed to it
// (used by tests and tools to watch the library's messages). Not thread-safe to change
// while reports are being made.
typedef void (*AncReportHook)(int group, int severity, const char* file, int line, const std::string& message);
void AncSetReportHook(AncReportHook hook);

#endif  // ZUKANC_ANCBASE_H
