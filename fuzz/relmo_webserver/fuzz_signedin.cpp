// The kept signed-in clients ("signed-in") of any content, read back at a
// start. Reading never crashes and never overflows; every client it takes
// signed in within the last day (by the wall clock given), and what it
// takes is written back in the file's own form and read back the same.
#include "relmowebserverloginqueue.h"

#include <QByteArray>

#include <algorithm>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray text(reinterpret_cast<const char *>(data), int(size));
    RelmoLoginQueue::Limits limits;
    limits.signedInEntries = 64;
    const qint64 wall = 1766900000000;  // the wall clock at the start
    const qint64 now = 1000;            // the restarted service's clock
    RelmoLoginQueue queue(limits);
    const int leftOut = queue.loadSignedIn(text, now, wall);
    if (leftOut < 0 || leftOut > text.count('\n') + 1 || queue.signedInCount() > limits.signedInEntries)
        __builtin_trap();
    const QByteArray kept = queue.signedInText(now, wall);
    for (const QByteArray &line : kept.split('\n')) {
        if (line.isEmpty())
            continue;
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() != 2 || !queue.recentlySignedIn(parts.at(0), now) ||
            queue.recentlySignedIn(parts.at(0), now + limits.signedInMemoryMs))
            __builtin_trap();
        bool ok = false;
        const qint64 at = parts.at(1).toLongLong(&ok);
        if (!ok || at > wall || at <= wall - limits.signedInMemoryMs)
            __builtin_trap();
    }
    RelmoLoginQueue again(limits);
    auto sorted = [](const QByteArray &lines) {
        QList<QByteArray> list = lines.split('\n');
        std::sort(list.begin(), list.end());
        return list;
    };
    if (again.loadSignedIn(kept, now, wall) != 0 || sorted(again.signedInText(now, wall)) != sorted(kept))
        __builtin_trap();
    return 0;
}
