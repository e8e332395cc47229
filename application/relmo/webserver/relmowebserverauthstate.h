// The login's counts that must outlive a restart, as the text of the file
// "login-state" in the configuration folder: the account's failed checks of
// the last hour, the addresses with failures (locked out or counting) and
// the device cookies with failures. A restart (an update, a reboot, a crash)
// then gives a guesser no new candidates. Times are wall-clock milliseconds;
// addresses and ids only, never a password. Pure text in and out, so that
// it is tested and fuzzed without files.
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

    QList<Failure> budget;
    QList<Address> addresses;
    QList<Device> devices;

    // One line per entry: "failure <time> <prefix>", "address <client>
    // <failures> <last failure> <locked until> <0|1>", "device <hex id>
    // <failures> <ends>".
    QByteArray text() const;
    // Takes a text back at the wall-clock time `wallMs`: lines not of that
    // form, keys that hold other characters, and times outside what the
    // login could have written within its windows are left out (counted in
    // `leftOut`); at most the limits' entries of each kind.
    static RelmoLoginState parse(const QByteArray &text, qint64 wallMs, const Limits &limits, int *leftOut);
};
