// The queue of password checks waiting for the slow hash. Checks wait in
// three lanes, served in this order: clients (keyed as the back-off and the
// connection places key them, RelmoConnectionManager::clientKey) that
// signed in within the last 24 hours, then clients never seen failing, then failing ones (past the back-off's
// free failures). Within a lane the larger prefixes (IPv4 /24, IPv6 /48)
// take turns, and the clients of a prefix take turns. Never-seen clients of
// one larger prefix (IPv4 /24, IPv6 /48) get the second lane only so many
// each second; the rest of them wait with the failing, so that an attacker
// who makes a fresh address for every guess cannot fill the lane an
// operator's first login waits in. The queue is bounded per client and in
// all, and how long a check may wait is bounded by the caller (expire).
// Pure bookkeeping: the caller runs the checks, tells which clients fail
// and which signed in, and passes the time.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>

#include <functional>

class RelmoLoginQueue {
public:
    struct Limits {
        int perClient = 4;                           // waiting checks of one client
        int total = 64;                              // waiting checks in all
        int newPerPrefixPerSecond = 4;               // never-seen clients of a prefix in the second lane, per second
        qint64 signedInMemoryMs = 24LL * 3600 * 1000;  // how long a sign-in puts a client in the first lane
        int signedInEntries = 4096;                  // clients remembered as signed in at most
    };
    enum class Lane {
        SignedIn,  // signed in within signedInMemoryMs
        New,       // never seen failing, within its prefix's share
        Failing,   // failing, or a never-seen client beyond its prefix's share
    };
    enum class Admit {
        Queued,      // waits for its turn
        ClientFull,  // the client has as many waiting as it may
        Full,        // the queue is full of checks of this lane or higher ones
    };
    // True for a client past the back-off's free failures.
    using FailingTest = std::function<bool(const QByteArray &client)>;

    RelmoLoginQueue() = default;
    explicit RelmoLoginQueue(const Limits &limits) : m_limits(limits) {}

    // The larger prefix a client's address belongs to: /24 for IPv4 (also
    // IPv4-mapped IPv6), /48 for IPv6.
    static QByteArray prefixKey(const QHostAddress &address);
    // The same prefix as people write it ("192.0.2.0/24", "2001:db8:1::/48"),
    // for the messages that name it.
    static QString prefixName(const QHostAddress &address);

    // Queues check `id` of `client` (whose address lies in `prefix`) at
    // `nowMs`. When the queue is full, the newest check of the client with
    // the most waiting in the lowest lane below this check's makes room:
    // its id goes to `dropped` (else `dropped` is left as it is), and the
    // caller answers it.
    Admit push(const QByteArray &client, const QByteArray &prefix, quint64 id, qint64 nowMs,
               const FailingTest &failing, quint64 *dropped);
    // The next check to run: the first client in turn of the highest lane
    // that holds one; that client then goes to the end of its lane's turn.
    // False when nothing waits.
    bool pop(quint64 *id, QByteArray *client = nullptr);
    // Takes every waiting check of a client out (after its check failed,
    // they are refused without a hash), oldest first.
    QList<quint64> takeClient(const QByteArray &client);
    // Takes out the checks that have waited `maxWaitMs` or longer at `nowMs`.
    QList<quint64> expire(qint64 nowMs, qint64 maxWaitMs);
    // Forgets a waiting check (its client went away); true when it waited.
    bool remove(quint64 id);

    // A client signed in at `nowMs` (with the password).
    void signedIn(const QByteArray &client, qint64 nowMs);
    bool recentlySignedIn(const QByteArray &client, qint64 nowMs) const;
    // The signed-in clients as kept across a restart: one line per client,
    // its key and the wall-clock time of its last sign-in in milliseconds
    // since the epoch ("192.0.2.7 1766900000000"); addresses only. `nowMs`
    // is this queue's clock, `wallMs` the wall clock at that moment.
    QByteArray signedInText(qint64 nowMs, qint64 wallMs) const;
    // Takes the clients of such a text back: lines that are not of that
    // form, keys that are no client key, and sign-ins older than the
    // memory or in the future are left out; at most signedInEntries. How
    // many lines were left out (lines past the bound are not counted).
    int loadSignedIn(const QByteArray &text, qint64 nowMs, qint64 wallMs);
    int signedInCount() const { return m_signedIn.size(); }
    // The lane a client's waiting checks are in (Failing when none waits).
    Lane laneOf(const QByteArray &client) const;

    int size() const { return m_size; }
    int waiting(const QByteArray &client) const { return m_clients.value(client).jobs.size(); }
    const Limits &limits() const { return m_limits; }

private:
    static constexpr int kLanes = 3;
    struct Job {
        quint64 id = 0;
        qint64 sinceMs = 0;
    };
    struct Client {
        Lane lane = Lane::Failing;
        QByteArray prefix;
        QList<Job> jobs;  // oldest first
    };
    struct Turn {
        QList<QByteArray> prefixes;                      // next first
        QHash<QByteArray, QList<QByteArray>> clients;    // per prefix, next first
    };
    struct Window {
        qint64 startMs = 0;
        QSet<QByteArray> clients;
    };
    // The lane of a client not waiting yet; `takesShare` tells that it is
    // given the second lane on its prefix's share of this second.
    Lane decideLane(const QByteArray &client, const QByteArray &prefix, qint64 nowMs, const FailingTest &failing,
                    bool *takesShare);
    // Drops the newest check of the client with the most waiting in the
    // lowest lane below `lane`; false when there is none.
    bool makeRoom(Lane lane, quint64 *dropped);
    void forget(const QByteArray &client);
    void enterTurn(const QByteArray &client, const Client &c);

    Limits m_limits;
    QHash<QByteArray, Client> m_clients;  // clients with waiting checks
    Turn m_turn[kLanes];                  // per lane
    int m_size = 0;
    QHash<QByteArray, qint64> m_signedIn;  // client -> last sign-in
    QHash<QByteArray, Window> m_newByPrefix;  // never-seen clients given the second lane this second
};
