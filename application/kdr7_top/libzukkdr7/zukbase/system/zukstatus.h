// Status codes of the base services library.
#pragma once

#include <cstdint>
#include <string>

// Signed result code: zero and positive values are success (1 is the "true"
// answer of predicate-style operations), negative values are failures.
enum ZUKStatus : int32_t {
    ZUK_STATUS_TRUE = 1,
    ZUK_STATUS_SUCCESS = 0,
    ZUK_STATUS_FAIL = -1,
    ZUK_STATUS_UNKNOWN = -2,
    ZUK_STATUS_TIMEOUT = -3,
    ZUK_STATUS_RANGE = -4,
    ZUK_STATUS_INITIALIZE = -5,
    ZUK_STATUS_NULL = -6,
    ZUK_STATUS_OPEN = -7,
    ZUK_STATUS_IO = -8,
    ZUK_STATUS_DISABLED = -9,
    ZUK_STATUS_BUSY = -10,
    ZUK_STATUS_BAD_PARAM = -11,
    ZUK_STATUS_FEATURE = -12,
    ZUK_STATUS_UNSUPPORTED = -13,
    ZUK_STATUS_READONLY = -14,
    ZUK_STATUS_WRITEONLY = -15,
    ZUK_STATUS_MEMORY = -16,
    ZUK_STATUS_ALIGN = -17,
    ZUK_STATUS_FLUSH = -18,
    ZUK_STATUS_NOINPUT = -19,
    ZUK_STATUS_SURPRISE_REMOVAL = -20,
    ZUK_STATUS_NOT_FOUND = -21,
    ZUK_STATUS_NOBUFFER = -100,
    ZUK_STATUS_INVALID_TIME = -101,
    ZUK_STATUS_NOSTREAM = -102,
    ZUK_STATUS_TIMEEXPIRED = -103,
    ZUK_STATUS_BADBUFFERCOUNT = -104,
    ZUK_STATUS_BADBUFFERSIZE = -105,
    ZUK_STATUS_STREAMCONFLICT = -106,
    ZUK_STATUS_NOTINITIALIZED = -107,
    ZUK_STATUS_STREAMRUNNING = -108,
    ZUK_STATUS_REBOOT = -109,
    ZUK_STATUS_POWER_CYCLE = -110,
};

inline bool ZUK_SUCCESS(int32_t status) { return status >= 0; }
inline bool ZUK_FAILURE(int32_t status) { return status < 0; }

// Text of a status: the readable phrase when `detailed` is true, the
// enumerator name otherwise; "<bad ZUKStatus>" for any value not listed.
std::string ZUKStatusToString(int32_t status, bool detailed);
