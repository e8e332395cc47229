// TCP server of the web server: one QHttpSocket per connection, with the
// limits that protect the service (header size and deadline, body size and
// rate, idle time, count of connections in all and per client address),
// the security headers on every reply, then the handler tree.
#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QHostAddress>
#include <QHttpEngine/QHttpHandler>
#include <QHttpEngine/QHttpSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QString>

#include "relmoconnectionmanager.h"

#include <functional>

struct RelmoHttpLimits {
    qint64 maxHeaderBytes = 16 * 1024;           // request line and headers; above: 431
    qint64 maxBodyBytes = 1024 * 1024;           // bodies read whole (JSON); above: 413
    // Bodies a handler streams (the upload, a software package); above: 413.
    // The largest package also bounds how long an upload holds the one
    // upload place (below), so it is what a package needs with room to
    // spare, not what a disk holds.
    qint64 maxStreamedBodyBytes = 1LL << 30;
    int idleTimeoutMs = 30000;                   // no byte for this long before the request is complete,
                                                 // or no byte of the reply leaves for this long
    int headDeadlineMs = 5000;                   // the first byte and the whole head must arrive this soon
                                                 // after the connection was accepted
    qint64 minBodyBytesPerSecond = 1024;         // a body slower than this over a window is cut off
    int bodyRateWindowMs = 10000;                // the window over which the body rate is taken
    // A streamed body (the software upload) holds the one upload place: one
    // slower than this over a window, or still arriving at its deadline, is
    // answered 408 and its place freed. Its deadline is the time its declared
    // length takes at this rate (and one window): an upload that keeps to
    // the floor is never cut, a small one cannot hold the place for long,
    // and none holds it longer than the largest package takes at the floor
    // (1 GiB: 4.6 h).
    qint64 minStreamedBytesPerSecond = 64 * 1024;
    int streamedBodyDeadlineMs = 0;              // a shorter cap of that deadline; 0: none
    int maxConnections = 256;                    // open connections; more are answered 503 (room for a
                                                 // control room's browsers and automation clients at once)
    int maxConnectionsPerAddress = 16;           // open connections of one client (RelmoConnectionManager::clientKey)
    int reservedConnections = 16;                // of maxConnections, only for trusted clients (see setStanding)
    qint64 maxDiscardBytes = 16 * 1024 * 1024;   // after a refusal: request bytes read and dropped at most
    int lingerMs = 5000;                         // after a refusal: how long the rest of the request is drained
    // After a refusal the rest of the request is read at a bounded pace (the
    // kernel holds back the sender meanwhile): one drain at most this many
    // bytes a second, after a first second's worth at once (a body somewhat
    // above its limit is read whole at once, its client reads its answer),
    // and all drains together at most the total: senders that declare
    // gigabytes cost the event loop a bounded share, however many they are.
    qint64 drainBytesPerSecond = 8 * 1024 * 1024;
    qint64 drainTotalBytesPerSecond = 16 * 1024 * 1024;
    int maxDraining = 256;                       // refused connections drained at once; beyond, a refusal
                                                 // ends once its answer is out
    int maxBacklog = 256;                        // accepted connections waiting to be taken in at most;
                                                 // beyond, accepting pauses until they are in

    // The limits that fit `descriptorLimit` open files when `inUse` are
    // open already: the connection cap, the drains and the backlog take
    // what is left after a reserve for the engines, saves, logins and the
    // support log, and never more than `base` allows.
    // `how` (when given) says how the cap was reached, for the log.
    static RelmoHttpLimits fitDescriptors(const RelmoHttpLimits &base, qint64 descriptorLimit, int inUse,
                                          QString *how = nullptr);
    // Descriptors the service needs beyond those open when the web server
    // starts: engines that start later (NDI sockets, card buffers), saves,
    // logins, the support log's programs, an upload and the statistics
    // archive. Measured on the simulated cards: 16 holders, a direction
    // change to 8 receivers and a 4K switch peaked at 117 descriptors, 20 to
    // 25 above the 92 to 97 open at the start; twice that is kept.
    static constexpr int kDescriptorReserve = 48;
    // The untrusted places a fitted cap keeps before the places for
    // signed-in clients shrink below their configured count.
    static constexpr int kMinUntrustedPlaces = 16;
    // Of a body whose login is still being checked: bytes read from the
    // kernel at most (the rest waits there).
    static constexpr qint64 kHeldBodyBytes = 64 * 1024;
};

// A budget of bytes a second (a token bucket on a clock of milliseconds
// given by the caller): a second's worth at most is saved up, and it starts
// full.
class RelmoDrainBudget {
public:
    RelmoDrainBudget() = default;
    RelmoDrainBudget(qint64 bytesPerSecond, qint64 nowMs)
        : m_rate(qMax<qint64>(1, bytesPerSecond)), m_credit(m_rate * 1000), m_lastMs(nowMs)
    {
    }
    // Bytes that may be taken at `nowMs`.
    qint64 available(qint64 nowMs)
    {
        refill(nowMs);
        return m_credit / 1000;
    }
    void take(qint64 bytes) { m_credit -= bytes * 1000; }
    // Milliseconds from the last `available` until `bytes` (at most a
    // second's worth) may be taken.
    qint64 msUntil(qint64 bytes) const
    {
        const qint64 missing = qMin(bytes, m_rate) * 1000 - m_credit;
        return missing <= 0 ? 0 : (missing + m_rate - 1) / m_rate;
    }
    qint64 bytesPerSecond() const { return m_rate; }

private:
    void refill(qint64 nowMs)
    {
        if (nowMs <= m_lastMs)
            return;
        // Credit in thousandths of a byte: bytes a second times milliseconds.
        m_credit = qMin(m_rate * 1000, m_credit + qMin<qint64>(nowMs - m_lastMs, 1000) * m_rate);
        m_lastMs = nowMs;
    }

    qint64 m_rate = 1;
    qint64 m_credit = 0;
    qint64 m_lastMs = 0;
};

// The TCP socket of one connection. It adds the security headers to the
// first header block written on it (the reply's), whoever writes it, and
// drops the body of a reply to HEAD.
class RelmoHttpTcpSocket : public QTcpSocket {
    Q_OBJECT

public:
    explicit RelmoHttpTcpSocket(QObject *parent = nullptr) : QTcpSocket(parent) {}
    // Asked on close(): true when the connection ends the socket itself (a
    // reply given before the request was read whole: the rest is drained).
    void setCloseHook(std::function<bool()> hook) { m_closeHook = std::move(hook); }
    void close() override;
    // Ends the connection at once, drain or not.
    void abortNow();
    // The request is a HEAD: the reply goes out without its body.
    void setHeadOnly(bool headOnly) { m_headOnly = headOnly; }
    // A header the reply head carries beside what the handler sets (which
    // may replace the handler's whole header map): the login's own.
    void addReplyHeader(const QByteArray &name, const QByteArray &value) { m_extraHead += name + ": " + value + "\r\n"; }

    static const QByteArray kContentSecurityPolicy;  // this origin only

protected:
    qint64 writeData(const char *data, qint64 size) override;

private:
    // A reply this small is sent and its connection ended off the event
    // loop (see RelmoReplySender): the kernel takes it in one send.
    static constexpr int kHandOffBytes = 8 * 1024;

    // Keeps a copy of what goes to the socket's buffer while the reply is
    // small enough to be handed off.
    void mirror(const char *data, qint64 size)
    {
        if (!m_mirrorWhole)
            return;
        if (m_mirror.size() + size > kHandOffBytes) {
            m_mirrorWhole = false;
            m_mirror.clear();
            return;
        }
        m_mirror.append(data, int(size));
    }
    // Hands the reply and the connection's end to the sender; false when
    // the socket sends and closes them itself.
    bool handOff();

    std::function<bool()> m_closeHook;
    QByteArray m_mirror;
    bool m_mirrorWhole = true;
    bool m_aborting = false;
    QByteArray m_head;  // the reply head while it is being written
    bool m_headDone = false;
    bool m_headOnly = false;
    QByteArray m_extraHead;  // addReplyHeader's lines
};

// The request line and header lines of a request as they arrived (empty for a
// socket of another server): the parsed header map keeps one value per name,
// the login's checks need to see repeated headers.
QByteArray relmoRequestHeaderBlock(const QHttpSocket *socket);

class RelmoHttpConnection;

class RelmoHttpServer : public QTcpServer {
    Q_OBJECT

public:
    // `streams(method, path)` tells which requests a handler reads while they
    // arrive; they are routed at once and get the larger body limit.
    using StreamPredicate = bool (*)(const QByteArray &method, const QString &path);

    explicit RelmoHttpServer(QHttpHandler *handler, QObject *parent = nullptr);
    ~RelmoHttpServer() override;

    void setLimits(const RelmoHttpLimits &limits);
    const RelmoHttpLimits &limits() const { return m_limits; }
    // Fits the limits last set to the open files this process may have now
    // (fitToDescriptorLimit): each start fits them anew from what was set,
    // so caps lowered once for a shortage rise again when it has passed.
    void fitLimitsToDescriptors();
    void setStreamPredicate(StreamPredicate predicate) { m_streams = predicate; }
    // How the login knows a client address: one that signed in (a
    // remembered password or the API key) may use the reserved connections.
    // Nothing else of an address's standing ranks its connections (see
    // RelmoConnectionManager).
    using Standing = RelmoConnectionManager::Standing;
    void setStanding(std::function<Standing(const QHostAddress &)> standing) { m_standing = std::move(standing); }
    int openConnections() const { return m_places.open(); }
    // Connections that could make room for a newcomer now (no whole head yet).
    int waitingConnections() const { return m_places.inHeadPhase(); }
    // Connections closed to make room for a newcomer, since the start.
    int evictedConnections() const { return m_evicted; }
    // Accepts that failed (no descriptor left, say), since the start.
    int failedAccepts() const { return m_failedAccepts; }
    // Bytes of refused requests read (before their refusal and by their
    // drains) and dropped, since the start.
    qint64 drainedBytes() const { return m_drainedBytes; }
    // A request that waits for its password check: its body is held back
    // meanwhile. Its connection is being served all the same and is never
    // closed for a newcomer (for a socket of another server: nothing).
    static void setAwaitingLogin(QHttpSocket *socket, bool awaiting);
    // The request's credential passed (a password or, `byKey`, the API
    // key): its connection is no longer closed for a proven newcomer. A body
    // of a request proven by the key is held to the upload's floor and
    // deadline (408): holding the key does not buy a place for a trickle.
    static void setProven(QHttpSocket *socket, bool byKey = false);
    // Adds a header line to the reply of this request, whatever headers its
    // handler sets (for a socket of another server: nothing).
    static void addReplyHeader(QHttpSocket *socket, const QByteArray &name, const QByteArray &value);
    // Tells whether a request head (request line and headers with their
    // empty line) carries a credential that proves itself without the slow
    // hash (Proven, ProvenByKey; else Unknown): a newcomer held for want of
    // a place is then admitted as proven.
    void setProofTest(std::function<Standing(const QByteArray &head)> test) { m_proves = std::move(test); }
    // A newcomer refused a place before it sent anything is held this long
    // for its request head instead of being answered 503 at once: whether it
    // talks is known only once its bytes arrive.
    static constexpr int kHoldMs = 1000;
    // Newcomers held at once at most: each holds a descriptor, counted with
    // the backlog's (accepting pauses while both together are full).
    int maxHeld() const { return qMax(1, m_limits.maxBacklog / 2); }
    int heldNewcomers() const { return m_held; }

    // Raises this process's soft limit of open files to its hard limit and
    // fits the limits to what it leaves (logged). Returns the limits to use.
    static RelmoHttpLimits fitToDescriptorLimit(const RelmoHttpLimits &base);

    // Accepted connections taken in per pass of the event loop at most (each
    // one's request read as it is taken in, when it is there).
    static constexpr int kAdmitBatch = 16;
    // Replies handed to the sender thread on a descriptor of their own: its
    // queue and the one it sends (counted apart from the refusals above).
    static constexpr int kReplySenderDescriptors = 17;

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    friend class RelmoHttpConnection;
    // Takes in up to kAdmitBatch connections of the backlog; the rest wait
    // for the next pass of the event loop.
    void admitBacklog();
    // Makes the socket of an accepted descriptor and takes it in.
    void takeIn(qintptr descriptor);
    void admit(RelmoHttpTcpSocket *tcp);
    // Takes a newcomer in under `id` once it has its place; `talks`: it has
    // sent bytes (read at once when they are still in the kernel).
    void place(RelmoHttpTcpSocket *tcp, quint64 id, bool talks);
    // Holds a silent newcomer refused a place (see kHoldMs).
    void hold(RelmoHttpTcpSocket *tcp, quint64 id);
    void refuseNewcomer(RelmoHttpTcpSocket *tcp);
    // A hold is over: accepting resumes when it paused for the held ones.
    void holdEnded();
    // Accepting goes on once the backlog has room again.
    void resumeBacklog();
    static constexpr int kQtPendingConnections = 30;  // QTcpServer's own default
    bool backlogFull() const { return m_backlog.size() + m_held >= qMax(kAdmitBatch, m_limits.maxBacklog); }
    RelmoConnectionManager::Decision decide(RelmoHttpTcpSocket *tcp, quint64 id, const QString &key,
                                            Standing standing, bool talks);
    void acceptFailed(QAbstractSocket::SocketError error, int errorNumber);
    // Logs the failed accepts counted since the last report.
    void reportFailedAccepts();
    // Takes `limits` in force (the places' limits with them).
    void applyLimits(const RelmoHttpLimits &limits);

    QHttpHandler *m_handler;
    RelmoHttpLimits m_limits;
    RelmoHttpLimits m_setLimits;  // as set, before fitting to the descriptors
    StreamPredicate m_streams = nullptr;
    std::function<Standing(const QHostAddress &)> m_standing;
    std::function<Standing(const QByteArray &)> m_proves;
    int m_held = 0;  // newcomers held for their head
    RelmoConnectionManager m_places;
    QHash<quint64, RelmoHttpConnection *> m_connections;  // counted ones, by id
    int m_evicted = 0;
    int m_draining = 0;      // refused connections being drained
    QElapsedTimer m_drainClock;
    RelmoDrainBudget m_drainBudget;  // of all drains together
    qint64 m_drainedBytes = 0;
    quint64 m_accepted = 0;  // order of arrival
    QList<qintptr> m_backlog;  // accepted, not yet taken in
    bool m_admitQueued = false;
    int m_admittedThisPass = 0;  // taken in as accepted, since the last pass
    bool m_backlogPaused = false;
    int m_failedAccepts = 0;
    int m_unreportedFailures = 0;
    int m_lastFailureErrno = 0;
    qint64 m_lastFailureReport = 0;  // ms since the epoch
    bool m_failureReportPending = false;  // a report of the counted failures is due
};
