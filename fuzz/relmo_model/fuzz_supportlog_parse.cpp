// The support log's reading of host program output: the input is the output
// of `systemd-analyze time`, of `systemd-analyze timespan` and of
// `uptime -s`, separated by zero bytes; the whole input is also a text the
// login's secrets are removed from.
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
    // A secret of the fixed set never survives, in any letter case.
    static const QStringList secrets{QStringLiteral("0f1e2d3c4b5a69788796a5b4c3d2e1f0"),
                                     QStringLiteral("$argon2id$v=19$m=19456,t=2,p=1$c2FsdHNhbHRzYWx0c2FsdA$"
                                                    "ZGlnZXN0ZGlnZXN0ZGlnZXN0ZGlnZXN0ZGlnZXN0ZGk")};
    const QString clean = relmo_supportlog::redactSecrets(QString::fromUtf8(bytes), secrets);
    for (const QString& secret : secrets)
        for (const QString& part : relmo_supportlog::secretParts(secret))
            if (clean.contains(part, Qt::CaseInsensitive) && !QString::fromUtf8(bytes).isEmpty() &&
                !QStringLiteral("[removed]").contains(part, Qt::CaseInsensitive))
                __builtin_trap();
    return 0;
}
