// Slows down password guessing: failed logins are counted per client (the
// key the web server counts its connections by); after a few free failures
// each further one locks the client out for a time that doubles up to a cap.
// While locked out its credentials are not checked at all. Failures are also
// counted per larger prefix (IPv4 /24, IPv6 /48): once a prefix has failed
// more than a bound within a window, its addresses that fail from then on get
// no free failures, so that a flood spread over a prefix's addresses is held
// to the back-off's rate rather than to a few free guesses per address. Times are passed
// in by the caller (milliseconds of a monotonic clock), so that the class
// needs no clock of its own and tests control time.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>

class RelmoLoginBackoff {
public:
    struct Policy {
        int freeFailures = 5;                // failures before the first lock-out
        qint64 firstLockMs = 1000;           // the first lock-out; each further failure doubles it
        qint64 maxLockMs = 60000;            // the longest lock-out
        qint64 forgetMs = 15 * 60 * 1000;    // failures are forgotten this long after the last one
        int maxClients = 4096;               // clients tracked at once
        int prefixFailures = 20;             // failures of one prefix per window before its
                                             // addresses lose their free failures
        qint64 prefixWindowMs = 60 * 1000;
    };

    RelmoLoginBackoff() = default;
    explicit RelmoLoginBackoff(const Policy &policy) : m_policy(policy) {}

    // The key a client is tracked by: RelmoConnectionManager::clientKey, so
    // that a neighbour the server tells apart from the operator for its
    // places cannot lock the operator's logins either.
    static QByteArray clientKey(const QHostAddress &address);

    // Milliseconds the client must still wait before its credentials are
    // checked again; 0 when it may try now. A refusal while locked is counted
    // (see `takeRefusals`) but does not lengthen the lock.
    qint64 lockedForMs(const QByteArray &client, qint64 nowMs);
    // Records a failed login of `client`, whose address lies in `prefix`
    // (RelmoLoginQueue::prefixKey; empty: counted for the client alone);
    // returns the lock-out it starts (0 while the client's failures are
    // still free).
    qint64 failed(const QByteArray &client, qint64 nowMs, const QByteArray &prefix = QByteArray());
    // A verified password clears the client's failures; a lock-out that
    // runs still runs (a guesser beside the operator gains nothing by it).
    void succeeded(const QByteArray &client, qint64 nowMs);

    int failures(const QByteArray &client) const;
    // Past its free failures (none once its prefix failed too often).
    bool failing(const QByteArray &client) const;
    // Failures of a prefix within the current window.
    int prefixFailures(const QByteArray &prefix, qint64 nowMs) const;
    // Refusals while locked since the last call, for the log.
    int takeRefusals(const QByteArray &client);
    int trackedClients() const { return m_clients.size(); }
    const Policy &policy() const { return m_policy; }

private:
    struct Client {
        int failures = 0;
        int refusals = 0;
        qint64 lastFailureMs = 0;
        qint64 lockedUntilMs = 0;
        bool noFreeFailures = false;  // failed while its prefix was past the bound
    };
    struct Prefix {
        qint64 windowStartMs = 0;
        int failures = 0;
    };
    void makeRoom(qint64 nowMs);
    // Counts a failure of `prefix`; true when the prefix is past its bound.
    bool prefixFailed(const QByteArray &prefix, qint64 nowMs);

    Policy m_policy;
    QHash<QByteArray, Client> m_clients;
    QHash<QByteArray, Prefix> m_prefixes;
};
