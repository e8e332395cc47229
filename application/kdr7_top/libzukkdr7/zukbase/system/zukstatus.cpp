/*
 * Turns a numeric status into text by searching a constant table from the top until the value
 * matches. Each row carries both wordings, and the caller's flag picks one. The argument is a
 * plain integer, so numbers outside the enum are accepted and get a fixed fallback text.
 */
#include "system/zukstatus.h"

namespace {

struct StatusText {
    int32_t value;
    const char* id;
    const char* text;
};

// Lookup goes by value, not position, so the row order is free and the gap between -21 and -100
// needs no filler. A status added to the enum needs a row here too, or it prints as the fallback.
const StatusText kStatusTexts[] = {
    {1, "ZUK_STATUS_TRUE", "True"},
    {0, "ZUK_STATUS_SUCCESS", "Success"},
    {-1, "ZUK_STATUS_FAIL", "Failed"},
    {-2, "ZUK_STATUS_UNKNOWN", "Unknown Error"},
    {-3, "ZUK_STATUS_TIMEOUT", "Timed Out"},
    {-4, "ZUK_STATUS_RANGE", "Out Of Range"},
    {-5, "ZUK_STATUS_INITIALIZE", "Initialize"},
    {-6, "ZUK_STATUS_NULL", "Null"},
    {-7, "ZUK_STATUS_OPEN", "Not Open"},
    {-8, "ZUK_STATUS_IO", "I/O Error"},
    {-9, "ZUK_STATUS_DISABLED", "Disabled"},
    {-10, "ZUK_STATUS_BUSY", "Busy"},
    {-11, "ZUK_STATUS_BAD_PARAM", "Bad Param"},
    {-12, "ZUK_STATUS_FEATURE", "Feature"},
    {-13, "ZUK_STATUS_UNSUPPORTED", "Unsupported"},
    {-14, "ZUK_STATUS_READONLY", "Read-Only"},
    {-15, "ZUK_STATUS_WRITEONLY", "Write-Only"},
    {-16, "ZUK_STATUS_MEMORY", "Out Of Memory"},
    {-17, "ZUK_STATUS_ALIGN", "Misaligned"},
    {-18, "ZUK_STATUS_FLUSH", "Flush"},
    {-19, "ZUK_STATUS_NOINPUT", "No Input"},
    {-20, "ZUK_STATUS_SURPRISE_REMOVAL", "Surprise Removal"},
    {-21, "ZUK_STATUS_NOT_FOUND", "Not Found"},
    {-100, "ZUK_STATUS_NOBUFFER", "No Buffer"},
    {-101, "ZUK_STATUS_INVALID_TIME", "Invalid Time"},
    {-102, "ZUK_STATUS_NOSTREAM", "No Stream"},
    {-103, "ZUK_STATUS_TIMEEXPIRED", "Time Expired"},
    {-104, "ZUK_STATUS_BADBUFFERCOUNT", "Bad Buffer Count"},
    {-105, "ZUK_STATUS_BADBUFFERSIZE", "Bad Buffer Size"},
    {-106, "ZUK_STATUS_STREAMCONFLICT", "Stream Conflict"},
    {-107, "ZUK_STATUS_NOTINITIALIZED", "Uninitialized"},
    {-108, "ZUK_STATUS_STREAMRUNNING", "Stream Running"},
    {-109, "ZUK_STATUS_REBOOT", "Reboot"},
    {-110, "ZUK_STATUS_POWER_CYCLE", "Power Cycle"},
};

}  // namespace

std::string ZUKStatusToString(int32_t status, bool detailed)
{
    for (const StatusText& s : kStatusTexts) {
        // For -101 this yields "Invalid Time" when detailed, otherwise "ZUK_STATUS_INVALID_TIME".
        if (s.value == status)
            return detailed ? s.text : s.id;
    }
    return "<bad ZUKStatus>";
}
