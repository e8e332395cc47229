// Slows down password guessing: failed logins are counted per client (the
// key the web server counts its connections by); after a few free failures
// each further one locks the client out for a time that doubles up to a cap.
// While locked out its credentials are not checked at all. Times are passed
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
    // Records a failed login; returns the lock-out it starts (0 while the
    // client's failures are still free).
    qint64 failed(const QByteArray &client, qint64 nowMs);
    // A successful login clears the client's failures.
    void succeeded(const QByteArray &client);

    int failures(const QByteArray &client) const;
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
    };
    void makeRoom(qint64 nowMs);

    Policy m_policy;
    QHash<QByteArray, Client> m_clients;
};
