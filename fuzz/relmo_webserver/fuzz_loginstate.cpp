// The kept login counts ("login-state") of any content, read back at a
// start. Reading never crashes and never overflows (whatever shift its
// "stored" line asks for); what it takes lies within the login's windows at
// the wall clock given and within the bounds, and is written back in the
// file's own form and read back the same at the same clocks.
#include "relmowebserverauthstate.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray text(reinterpret_cast<const char *>(data), int(size));
    RelmoLoginState::Limits limits;
    limits.failures = 16;
    limits.addresses = 16;
    limits.devices = 16;
    const qint64 wall = 1766900000000;
    // A boot of its own: the same boot as the seeds' "stored" lines of aaa…
    const RelmoLoginState::Clock now{wall, QByteArray(32, 'a'), 3600000};
    int leftOut = -1;
    RelmoLoginState::Reading reading;
    const RelmoLoginState state = RelmoLoginState::parse(text, now, limits, &leftOut, &reading);
    if (reading.lines < 0 || reading.lines > text.count('\n') + 1 || (reading.empty && !state.budget.isEmpty()))
        __builtin_trap();
    if (leftOut < 0 || leftOut > text.count('\n') + 1 || state.budget.size() > limits.failures ||
        state.addresses.size() > limits.addresses || state.devices.size() > limits.devices)
        __builtin_trap();
    for (const RelmoLoginState::Failure &f : state.budget)
        if (f.atWallMs <= wall - limits.budgetWindowMs || f.atWallMs > wall + limits.skewMs || f.prefix.isEmpty())
            __builtin_trap();
    for (const RelmoLoginState::Address &a : state.addresses)
        if (a.failures <= 0 || a.lastFailureWallMs <= wall - limits.forgetMs ||
            a.lockedUntilWallMs > a.lastFailureWallMs + limits.maxLockMs)
            __builtin_trap();
    for (const RelmoLoginState::Device &d : state.devices)
        if (d.id.size() != limits.deviceIdBytes || d.failures <= 0 || d.failures > limits.deviceFailures ||
            d.endsWallMs <= wall)
            __builtin_trap();
    int again = -1;
    RelmoLoginState stamped = state;
    stamped.stored = now;
    const RelmoLoginState back = RelmoLoginState::parse(stamped.text(), now, limits, &again);
    if (again != 0 || back.text() != state.text())
        __builtin_trap();
    return 0;
}
