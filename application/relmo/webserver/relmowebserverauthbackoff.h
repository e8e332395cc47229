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
#include <QList>
#include <QPair>

#include <deque>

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
    // No success clears a client's failures: they end with time (forgetMs
    // after the last), so that the operator's sign-in from a guesser's
    // address (a NAT, a proxy) never restarts the guesser's count.
    // An attempt refused before any check (busy, the account's budget):
    // counted with the refusals for the log; nothing else changes.
    void attempted(const QByteArray &client);

    int failures(const QByteArray &client) const;
    // Past its free failures (none once its prefix failed too often).
    bool failing(const QByteArray &client) const;
    // Failures of a prefix within the current window.
    int prefixFailures(const QByteArray &prefix, qint64 nowMs) const;
    // Refusals while locked since the last call, for the log.
    int takeRefusals(const QByteArray &client);
    int trackedClients() const { return m_clients.size(); }
    const Policy &policy() const { return m_policy; }

    // What is kept across a restart: the clients that still have failures
    // (not forgotten at `nowMs`), and their taking back (into a table with room).
    struct Saved {
        QByteArray client;
        int failures = 0;
        qint64 lastFailureMs = 0;
        qint64 lockedUntilMs = 0;
        bool noFreeFailures = false;
    };
    QList<Saved> saved(qint64 nowMs) const;
    void restore(const Saved &client);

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
    // False when the table is full of clients that may not go.
    bool makeRoom(qint64 nowMs);
    // Counts a failure of `prefix`; true when the prefix is past its bound.
    bool prefixFailed(const QByteArray &prefix, qint64 nowMs);

    Policy m_policy;
    QHash<QByteArray, Client> m_clients;
    QHash<QByteArray, Prefix> m_prefixes;
};

// The failed password checks of the whole account (the service has one),
// from clients without a device cookie: at most perHour in any rolling
// window of windowMs, whatever the number and placement of the addresses,
// and at most perPrefix of them from one larger prefix (IPv4 /24, IPv6 /48:
// RelmoLoginQueue::prefixKey), so that an operator elsewhere still signs
// in under a flood from one. A check that waits for the slow hash holds a
// place (reserve) until it fails (failed) or not (release), so that checks
// in flight cannot carry the count past the bound. Times from the caller.
class RelmoLoginBudget {
public:
    struct Policy {
        int perHour = 100;
        int perPrefix = 20;  // a fifth
        qint64 windowMs = 3600 * 1000;
    };
    RelmoLoginBudget() = default;
    explicit RelmoLoginBudget(const Policy &policy) : m_policy(policy) {}

    // Milliseconds until a check from `prefix` may run; 0: now. With a
    // wait, `prefixOnly` (when given) tells whether the prefix's fifth alone
    // holds it back (the account's own bound would take the check now).
    qint64 waitMs(const QByteArray &prefix, qint64 nowMs, bool *prefixOnly = nullptr);
    void reserve(const QByteArray &prefix);
    void release(const QByteArray &prefix);
    // A failed check: its reservation (when `reserved`) becomes a failure.
    void failed(const QByteArray &prefix, qint64 nowMs, bool reserved);
    // Failures in the window now, of the account or of one prefix.
    int failures(qint64 nowMs);
    int failures(const QByteArray &prefix, qint64 nowMs);
    int reserved() const { return m_reservedTotal; }
    const Policy &policy() const { return m_policy; }
    // The failures of the window now, each with its time and prefix, then
    // (when `withReserved`) each reservation as a failure at `nowMs`: kept
    // across a restart, a check in flight counts as failed.
    QList<QPair<qint64, QByteArray>> saved(qint64 nowMs, bool withReserved);
    // Takes a failure back (oldest first; past perHour plus the queue's
    // bound, none).
    void restore(qint64 atMs, const QByteArray &prefix);

private:
    void expire(qint64 nowMs);
    struct Failure {
        qint64 atMs;
        QByteArray prefix;
    };
    Policy m_policy;
    std::deque<Failure> m_failures;  // oldest first; at most perHour (plus reservations)
    QHash<QByteArray, int> m_prefixFailures;
    QHash<QByteArray, int> m_reserved;
    int m_reservedTotal = 0;
};
