// The login's counts that must outlive a restart, as the text of the file
// "login-state" in the configuration folder: the account's failed checks of
// the last hour, the addresses with failures (locked out or counting) and
// the device cookies with failures. A restart (an update, a reboot, a crash)
// then gives a guesser no new candidates. Times are wall-clock milliseconds;
// addresses and ids only, never a password. Pure text in and out, so that
// it is tested and fuzzed without files.
//
// The text begins with the store's own time ("stored <wall> <boot id>
// <boot clock>"): at the next start every entry keeps the age it had at the
// store, plus the time that has passed since by the boot clock when the
// machine has not been restarted meanwhile (nothing when it has). A wall
// clock set back or forward while the service was stopped then neither
// drops an entry nor ages one. A text of the earlier form (no such line) is
// taken from its newest entry's time when that lies ahead of the clock.
#pragma once

#include <QByteArray>
#include <QList>

struct RelmoLoginState {
    struct Failure {
        qint64 atWallMs = 0;
        QByteArray prefix;  // RelmoLoginQueue::prefixKey
    };
    struct Address {
        QByteArray client;  // RelmoLoginBackoff::clientKey
        int failures = 0;
        qint64 lastFailureWallMs = 0;
        qint64 lockedUntilWallMs = 0;
        bool noFreeFailures = false;
    };
    struct Device {
        QByteArray id;  // the cookie's device id (raw bytes)
        int failures = 0;
        qint64 endsWallMs = 0;
    };
    // What is taken back at most, and how far back and ahead a time may lie.
    struct Limits {
        int failures = 200;
        int addresses = 4096;
        int devices = 4096;
        qint64 budgetWindowMs = 3600 * 1000;
        qint64 forgetMs = 15 * 60 * 1000;
        qint64 maxLockMs = 60 * 1000;
        qint64 deviceLifetimeMs = 30LL * 24 * 3600 * 1000;
        int deviceFailures = 5;
        int deviceIdBytes = 16;
        qint64 skewMs = 60 * 1000;  // a time this far ahead of the clock is still taken
    };
    static constexpr qint64 kMaxBytes = 1024 * 1024;

    // The clocks at a store or a load: the wall clock, and the machine's
    // boot id with the milliseconds since that boot (empty / -1: unknown).
    struct Clock {
        qint64 wallMs = 0;
        QByteArray bootId;
        qint64 bootMs = -1;
    };
    // The clocks of this machine now.
    static Clock machineClock(qint64 wallMs);
    // What a parse found beside its entries.
    struct Reading {
        int lines = 0;          // lines that are not empty
        bool empty = true;      // nothing but blanks
        bool stored = false;    // of the current form (with its "stored" line)
        qint64 shiftMs = 0;     // added to every time to keep its age
    };

    QList<Failure> budget;
    QList<Address> addresses;
    QList<Device> devices;
    // When the text was made; wallMs 0: no "stored" line (the earlier form).
    Clock stored;

    // "stored <wall> <boot id hex or -> <boot ms or -1>" (when `stored` is
    // set), then one line per entry: "failure <time> <prefix>", "address
    // <client> <failures> <last failure> <locked until> <0|1>", "device
    // <hex id> <failures> <ends>".
    QByteArray text() const;
    // Takes a text back at the clocks `now`: every time is first moved by
    // the shift that keeps its age (see above); then lines not of that
    // form, keys that hold other characters, and times outside what the
    // login could have written within its windows are left out (counted in
    // `leftOut`); at most the limits' entries of each kind. Lines may end in
    // CR LF. The result's `stored` is left unset.
    static RelmoLoginState parse(const QByteArray &text, const Clock &now, const Limits &limits, int *leftOut,
                                 Reading *reading = nullptr);
    static RelmoLoginState parse(const QByteArray &text, qint64 wallMs, const Limits &limits, int *leftOut)
    {
        return parse(text, Clock{wallMs, QByteArray(), -1}, limits, leftOut);
    }
};
