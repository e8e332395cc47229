// The support log's reading of host program output: the input is the output
// of `systemd-analyze time`, of `systemd-analyze timespan` and of
// `uptime -s`, separated by zero bytes.
#include <cstddef>
#include <cstdint>

#include "relmosupportlogparse.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    const QList<QByteArray> parts = bytes.split('\0');
    const QString analyzeTime = QString::fromUtf8(parts.value(0));
    const QString timespan = QString::fromUtf8(parts.value(1));
    const QString uptime = QString::fromUtf8(parts.value(2));
    const int seconds = relmo_supportlog::bootSeconds(analyzeTime, [&timespan](const QString&) { return timespan; });
    if (seconds < 1 || seconds > 24 * 3600 + 1)
        __builtin_trap();
    const QString end = relmo_supportlog::bootWindowEnd(uptime, seconds);
    if (!end.isEmpty() && end.size() < 19)
        __builtin_trap();
    return 0;
}
