// The queue of password checks waiting for the slow hash. Checks are shared
// out by client (an IPv4 address or an IPv6 /64, as the back-off counts
// them): one client after another in turn, and a client without recent
// failed logins goes ahead of clients that have failed, so that many
// guessing addresses cannot keep an operator's first login waiting. The
// queue is bounded per client and in all. Pure bookkeeping: the caller
// runs the checks and tells which clients are clean.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>

#include <functional>

class RelmoLoginQueue {
public:
    struct Limits {
        int perClient = 4;  // waiting checks of one client
        int total = 64;     // waiting checks in all
    };
    enum class Admit {
        Queued,      // waits for its turn
        ClientFull,  // the client has as many waiting as it may
        Full,        // the queue is full of clean clients' checks
    };
    // True for a client without recent failed logins.
    using CleanTest = std::function<bool(const QByteArray &client)>;

    RelmoLoginQueue() = default;
    explicit RelmoLoginQueue(const Limits &limits) : m_limits(limits) {}

    // Queues check `id` of `client`. When the queue is full and the client
    // is clean, the newest check of the failed client with the most waiting
    // ones makes room: its id goes to `dropped` (else `dropped` is left as
    // it is), and the caller answers it.
    Admit push(const QByteArray &client, quint64 id, const CleanTest &clean, quint64 *dropped);
    // The next check to run: the first clean client in turn, else the first
    // failed one; that client then goes to the end of the turn. False when
    // nothing waits.
    bool pop(const CleanTest &clean, quint64 *id, QByteArray *client = nullptr);
    // Forgets a waiting check (its client went away); true when it waited.
    bool remove(quint64 id);

    int size() const { return m_size; }
    int waiting(const QByteArray &client) const { return m_jobs.value(client).size(); }
    const Limits &limits() const { return m_limits; }

private:
    void take(int turnIndex, quint64 *id, QByteArray *client);

    Limits m_limits;
    QHash<QByteArray, QList<quint64>> m_jobs;  // per client, oldest first
    QList<QByteArray> m_turn;                   // clients with waiting checks, next first
    int m_size = 0;
};
