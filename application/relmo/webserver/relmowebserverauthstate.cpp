#include "relmowebserverauthstate.h"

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

}  // namespace

QByteArray RelmoLoginState::text() const
{
    QByteArray out;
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

RelmoLoginState RelmoLoginState::parse(const QByteArray &text, qint64 wallMs, const Limits &limits, int *leftOut)
{
    RelmoLoginState state;
    int bad = 0;
    const qint64 latest = wallMs + limits.skewMs;
    for (const QByteArray &line : text.left(int(kMaxBytes)).split('\n')) {
        if (line.isEmpty())
            continue;
        const QList<QByteArray> p = line.split(' ');
        qint64 a = 0;
        qint64 b = 0;
        qint64 c = 0;
        if (p.at(0) == "failure" && p.size() == 3 && number(p.at(1), &a) && plainKey(p.at(2)) &&
            a > wallMs - limits.budgetWindowMs && a <= latest) {
            if (state.budget.size() < limits.failures)
                state.budget.append({a, p.at(2)});
            continue;
        }
        if (p.at(0) == "address" && p.size() == 6 && plainKey(p.at(1)) && number(p.at(2), &a) && a > 0 &&
            a <= 1000000 && number(p.at(3), &b) && number(p.at(4), &c) && (p.at(5) == "0" || p.at(5) == "1") &&
            b > wallMs - limits.forgetMs && b <= latest && c <= b + limits.maxLockMs) {
            if (state.addresses.size() < limits.addresses)
                state.addresses.append({p.at(1), int(a), b, c, p.at(5) == "1"});
            continue;
        }
        if (p.at(0) == "device" && p.size() == 4 && p.at(1).size() == 2 * limits.deviceIdBytes &&
            number(p.at(2), &a) && a > 0 && a <= limits.deviceFailures && number(p.at(3), &b) && b > wallMs &&
            b <= latest + limits.deviceLifetimeMs) {
            const QByteArray id = QByteArray::fromHex(p.at(1));
            if (id.size() == limits.deviceIdBytes && id.toHex() == p.at(1).toLower()) {
                if (state.devices.size() < limits.devices)
                    state.devices.append({id, int(a), b});
                continue;
            }
        }
        ++bad;
    }
    if (leftOut)
        *leftOut = bad;
    return state;
}
