#include "relmowebserverauthstate.h"

#include <QFile>

#include <time.h>

namespace {

// A key as the login makes them: printable ASCII without spaces.
bool plainKey(const QByteArray &key)
{
    if (key.isEmpty() || key.size() > 64)
        return false;
    for (const char c : key)
        if (c <= ' ' || c > '~')
            return false;
    return true;
}

// A decimal number of at most 18 digits, no sign:
// no overflow in what follows.
bool number(const QByteArray &text, qint64 *out)
{
    if (text.isEmpty() || text.size() > 18)
        return false;
    for (const char c : text)
        if (c < '0' || c > '9')
            return false;
    *out = text.toLongLong();
    return true;
}

// A boot id as the text holds it: 32 lowercase hex digits.
bool bootIdText(const QByteArray &text)
{
    if (text.size() != 32)
        return false;
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

// How far ahead of the clock the newest entry of a text of the earlier form
// may lie and still be taken as a clock set back since.
constexpr qint64 kEarlierFormAheadMs = 24LL * 3600 * 1000;

// One line taken apart, its times as written.
struct Entry {
    enum Kind { Failure, Address, Device } kind;
    QList<QByteArray> parts;
    qint64 a = 0;
    qint64 b = 0;
    qint64 c = 0;
};

}  // namespace

RelmoLoginState::Clock RelmoLoginState::machineClock(qint64 wallMs)
{
    Clock clock;
    clock.wallMs = wallMs;
    QFile id(QStringLiteral("/proc/sys/kernel/random/boot_id"));
    if (id.open(QIODevice::ReadOnly)) {
        const QByteArray text = id.read(64).trimmed().replace('-', QByteArray()).toLower();
        if (bootIdText(text))
            clock.bootId = text;
    }
    timespec ts{};
    if (!clock.bootId.isEmpty() && ::clock_gettime(CLOCK_BOOTTIME, &ts) == 0)
        clock.bootMs = qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
    else
        clock.bootId.clear();
    return clock;
}

QByteArray RelmoLoginState::text() const
{
    QByteArray out;
    if (stored.wallMs > 0)
        out += "stored " + QByteArray::number(stored.wallMs) + ' ' +
               (stored.bootId.isEmpty() ? QByteArray("-") : stored.bootId) + ' ' +
               QByteArray::number(stored.bootId.isEmpty() ? -1 : stored.bootMs) + '\n';
    for (const Failure &f : budget)
        out += "failure " + QByteArray::number(f.atWallMs) + ' ' + f.prefix + '\n';
    for (const Address &a : addresses)
        out += "address " + a.client + ' ' + QByteArray::number(a.failures) + ' ' +
               QByteArray::number(a.lastFailureWallMs) + ' ' + QByteArray::number(a.lockedUntilWallMs) + ' ' +
               (a.noFreeFailures ? '1' : '0') + '\n';
    for (const Device &d : devices)
        out += "device " + d.id.toHex() + ' ' + QByteArray::number(d.failures) + ' ' +
               QByteArray::number(d.endsWallMs) + '\n';
    return out;
}

RelmoLoginState RelmoLoginState::parse(const QByteArray &text, const Clock &now, const Limits &limits, int *leftOut,
                                       Reading *reading)
{
    RelmoLoginState state;
    Reading read;
    int bad = 0;
    const qint64 wallMs = now.wallMs;
    const qint64 latest = wallMs + limits.skewMs;
    // First the lines' forms; the times are judged once the shift is known.
    QList<Entry> entries;
    bool haveStored = false;
    qint64 storedWall = 0;
    qint64 storedBootMs = -1;
    QByteArray storedBoot;
    qint64 newest = 0;  // of the earlier form: its newest entry's time
    for (QByteArray line : text.left(int(kMaxBytes)).split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);  // a file with CR LF line ends reads as it is
        if (!line.trimmed().isEmpty())
            read.empty = false;
        if (line.isEmpty())
            continue;
        ++read.lines;
        const QList<QByteArray> p = line.split(' ');
        Entry e{Entry::Failure, p};
        if (p.at(0) == "stored" && p.size() == 4 && !haveStored && number(p.at(1), &e.a) && e.a > 0 &&
            ((p.at(2) == "-" && p.at(3) == "-1") || (bootIdText(p.at(2)) && number(p.at(3), &e.b)))) {
            haveStored = true;
            storedWall = e.a;
            storedBoot = p.at(2) == "-" ? QByteArray() : p.at(2);
            storedBootMs = storedBoot.isEmpty() ? -1 : e.b;
            continue;
        }
        if (p.at(0) == "failure" && p.size() == 3 && number(p.at(1), &e.a) && plainKey(p.at(2))) {
            newest = qMax(newest, e.a);
            entries.append(e);
            continue;
        }
        if (p.at(0) == "address" && p.size() == 6 && plainKey(p.at(1)) && number(p.at(2), &e.a) && e.a > 0 &&
            e.a <= 1000000 && number(p.at(3), &e.b) && number(p.at(4), &e.c) && (p.at(5) == "0" || p.at(5) == "1")) {
            e.kind = Entry::Address;
            newest = qMax(newest, e.b);
            entries.append(e);
            continue;
        }
        if (p.at(0) == "device" && p.size() == 4 && p.at(1).size() == 2 * limits.deviceIdBytes &&
            number(p.at(2), &e.a) && e.a > 0 && e.a <= limits.deviceFailures && number(p.at(3), &e.b)) {
            e.kind = Entry::Device;
            entries.append(e);
            continue;
        }
        ++bad;
    }
    // Every entry keeps the age it had at the store: the time since then
    // counts only as the boot clock measured it (the same boot), never as
    // the wall clock says, which may have been set back or forward.
    qint64 shift = 0;
    if (haveStored) {
        const bool sameBoot = !storedBoot.isEmpty() && storedBoot == now.bootId && now.bootMs >= storedBootMs;
        const qint64 elapsed = sameBoot ? now.bootMs - storedBootMs : 0;
        shift = wallMs - elapsed - storedWall;
    } else if (newest > wallMs && newest - wallMs <= kEarlierFormAheadMs) {
        // Earlier form, the clock set back since: its newest entry is now
        // (a day at most: a time beyond is no clock's correction, and must
        // not move every other entry out of its window).
        shift = wallMs - newest;
    }
    for (const Entry &e : entries) {
        const QList<QByteArray> &p = e.parts;
        if (e.kind == Entry::Failure) {
            const qint64 a = e.a + shift;
            if (a > wallMs - limits.budgetWindowMs && a <= latest) {
                if (state.budget.size() < limits.failures)
                    state.budget.append({a, p.at(2)});
                continue;
            }
        } else if (e.kind == Entry::Address) {
            const qint64 b = e.b + shift;
            // 0: never locked; a lock that ended before 1970 is none either.
            const qint64 c = e.c > 0 ? qMax<qint64>(0, e.c + shift) : e.c;
            if (b > wallMs - limits.forgetMs && b <= latest && c <= b + limits.maxLockMs) {
                if (state.addresses.size() < limits.addresses)
                    state.addresses.append({p.at(1), int(e.a), b, c, p.at(5) == "1"});
                continue;
            }
        } else {
            const qint64 b = e.b + shift;
            if (b > wallMs && b <= latest + limits.deviceLifetimeMs) {
                const QByteArray id = QByteArray::fromHex(p.at(1));
                if (id.size() == limits.deviceIdBytes && id.toHex() == p.at(1).toLower()) {
                    if (state.devices.size() < limits.devices)
                        state.devices.append({id, int(e.a), b});
                    continue;
                }
            }
        }
        ++bad;
    }
    read.stored = haveStored;
    read.shiftMs = shift;
    if (leftOut)
        *leftOut = bad;
    if (reading)
        *reading = read;
    return state;
}
