#include "relmohttpserver.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QBasicTimer>
#include <QTimer>
#include <QTimerEvent>
#include <QtDebug>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <limits>
#include <mutex>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <poll.h>

#include <sys/ioctl.h>
#include <sys/resource.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include "OAIApiRouter.h"
#include "relmorequestcheck.h"

namespace {
const char *const kHeaderBlockProperty = "relmoRequestHeaderBlock";
const char *const kConnectionProperty = "relmoConnection";

// Bytes the client sent that nobody read yet: in Qt's buffer or still in the
// kernel's.
bool socketHasUnreadBytes(QTcpSocket *tcp)
{
    if (tcp->bytesAvailable() > 0)
        return true;
    int pending = 0;
    return ::ioctl(int(tcp->socketDescriptor()), FIONREAD, &pending) == 0 && pending > 0;
}
}

QByteArray relmoRequestHeaderBlock(const QHttpSocket *socket)
{
    return socket ? socket->property(kHeaderBlockProperty).toByteArray() : QByteArray();
}

// The web interface and the API browser (swagger-ui) load scripts, styles,
// images and data only from this origin; previews are data URLs. Nothing
// may frame them.
const QByteArray RelmoHttpTcpSocket::kContentSecurityPolicy =
    "default-src 'self'; script-src 'self'; style-src 'self'; img-src 'self' data:; connect-src 'self'; "
    "font-src 'self'; object-src 'none'; base-uri 'self'; form-action 'self'; frame-ancestors 'none'";

qint64 RelmoHttpTcpSocket::writeData(const char *data, qint64 size)
{
    if (m_headDone) {
        if (m_headOnly)
            return size;
        mirror(data, size);
        return QTcpSocket::writeData(data, size);
    }
    // The reply head is held until its empty line, then sent with the
    // security headers after the status line.
    m_head.append(data, int(size));
    const int end = m_head.indexOf("\r\n\r\n");
    if (end < 0 && m_head.size() <= 64 * 1024)
        return size;
    m_headDone = true;
    QByteArray out;
    out.swap(m_head);
    const int lineEnd = out.indexOf("\r\n");
    if (end >= 0 && lineEnd >= 0) {
        // The fields up to the head's last line end, the status line's end
        // included: a field counts only where a line begins.
        const int fieldsEnd = end + 2;
        auto has = [&](const char *name) {
            const int length = int(qstrlen(name));
            for (int at = lineEnd; at >= 0 && at < fieldsEnd; at = out.indexOf("\r\n", at + 2)) {
                const int start = at + 2;
                if (start + length < fieldsEnd && out.at(start + length) == ':' &&
                    qstrnicmp(out.constData() + start, name, uint(length)) == 0)
                    return true;
            }
            return false;
        };
        QByteArray extra;
        auto add = [&](const char *name, const QByteArray &value) {
            if (!has(name))
                extra += QByteArray(name) + ": " + value + "\r\n";
        };
        add("X-Frame-Options", "DENY");
        add("X-Content-Type-Options", "nosniff");
        add("Content-Security-Policy", kContentSecurityPolicy);
        extra += m_extraHead;
        out.insert(lineEnd + 2, extra);
        if (m_headOnly)
            out.truncate(out.indexOf("\r\n\r\n") + 4);
    }
    mirror(out.constData(), out.size());
    return QTcpSocket::writeData(out.constData(), out.size()) < 0 ? -1 : size;
}

namespace {
// The reply's last bytes and the end of the connection leave in one
// segment, not two: the client is woken once.
void corkForClose(int fd)
{
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_CORK, &on, sizeof on);
}

// Sends the last reply of a closing connection and ends it, on a thread of
// its own. Over loopback most of what a small request costs the event loop
// is the kernel's work for its reply (delivering it and waking the client)
// and for the close; the sender does that work instead. It takes only a
// reply the kernel takes in one send on a fresh connection
// (kHandOffBytes), on a descriptor of its own (the socket's own is closed
// by Qt at once); the send does not wait, and a reply the kernel does not
// take whole within kSlowMs is cut there.
class RelmoReplySender {
public:
    // Each waiting reply holds a descriptor: no more than the batch the
    // descriptor budget keeps for replies on their way out, so a tight limit
    // of open files still leaves the saves theirs.
    static constexpr int kMaxQueued = RelmoHttpServer::kReplySenderDescriptors - 1;
    static constexpr int kSlowMs = 100;

    static RelmoReplySender &instance()
    {
        static RelmoReplySender sender;
        return sender;
    }

    // Takes `fd` and the bytes to send on it; false when too many wait.
    bool take(int fd, QByteArray bytes)
    {
        std::lock_guard<std::mutex> hold(m_lock);
        if (m_stopped || int(m_queue.size()) >= kMaxQueued)
            return false;
        m_queue.emplace_back(fd, std::move(bytes));
        if (m_idle)
            m_wake.notify_one();
        return true;
    }

private:
    RelmoReplySender() : m_thread([this] { run(); }) {}
    ~RelmoReplySender()
    {
        {
            std::lock_guard<std::mutex> hold(m_lock);
            m_stopped = true;
        }
        m_wake.notify_one();
        m_thread.join();
    }

    void run()
    {
        std::unique_lock<std::mutex> hold(m_lock);
        for (;;) {
            while (m_queue.empty() && !m_stopped) {
                m_idle = true;
                m_wake.wait(hold);
                m_idle = false;
            }
            if (m_queue.empty())
                return;  // stopped, every reply sent
            std::pair<int, QByteArray> next = std::move(m_queue.front());
            m_queue.pop_front();
            hold.unlock();
            send(next.first, next.second);
            hold.lock();
        }
    }

    static void send(int fd, const QByteArray &bytes)
    {
        corkForClose(fd);
        const char *at = bytes.constData();
        qint64 left = bytes.size();
        bool waited = false;
        while (left > 0) {
            const ssize_t sent = ::send(fd, at, size_t(left), MSG_NOSIGNAL | MSG_DONTWAIT);
            if (sent > 0) {
                at += sent;
                left -= sent;
                continue;
            }
            if (sent < 0 && errno == EINTR)
                continue;
            if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && !waited) {
                waited = true;
                pollfd writable{fd, POLLOUT, 0};
                if (::poll(&writable, 1, kSlowMs) > 0)
                    continue;
            }
            break;  // the client left, or it does not take the reply
        }
        ::close(fd);
    }

    std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<std::pair<int, QByteArray>> m_queue;
    bool m_idle = false;
    bool m_stopped = false;
    std::thread m_thread;  // last: started once the rest is made
};
}  // namespace

bool RelmoHttpTcpSocket::handOff()
{
    // Only a reply still whole in the socket's buffer (nothing of it sent).
    if (!m_mirrorWhole || m_mirror.isEmpty() || bytesToWrite() != m_mirror.size())
        return false;
    const int fd = ::fcntl(int(socketDescriptor()), F_DUPFD_CLOEXEC, 0);
    if (fd < 0)
        return false;
    QByteArray bytes;
    bytes.swap(m_mirror);
    m_mirrorWhole = false;
    if (!RelmoReplySender::instance().take(fd, std::move(bytes))) {
        ::close(fd);
        return false;
    }
    // Qt's copy is dropped and its descriptor closed; the sender's keeps
    // the connection until the reply is out.
    abortNow();
    return true;
}

void RelmoHttpTcpSocket::close()
{
    if (!m_aborting && m_closeHook && m_closeHook())
        return;
    // The reply leaves now, in this pass of the event loop, rather than in
    // the next one when the socket would be writable: a client waits one
    // pass less, and a pass that carries many replies costs no later one.
    if (!m_aborting && state() == QAbstractSocket::ConnectedState) {
        if (handOff())
            return;
        corkForClose(int(socketDescriptor()));
        flush();
    }
    QTcpSocket::close();
}

void RelmoHttpTcpSocket::abortNow()
{
    m_aborting = true;  // abort() closes through close()
    abort();
}

// Watches one connection: checks the request head before the HTTP socket
// parses it (size, deadline, Content-Length), checks the declared body
// against the limits and its arrival rate, closes connections that stay
// idle before their request is complete or whose reply stops leaving (the
// client reads nothing), and answers refusals so that the
// client sees them even while it is still sending: the reply, then the end
// of our side, then the rest of the request read and dropped for a while.
class RelmoHttpConnection : public QObject {
public:
    // A counted connection has its place `id` in the server's table already.
    RelmoHttpConnection(RelmoHttpServer *server, RelmoHttpTcpSocket *tcp, quint64 id, bool counted)
        : QObject(tcp), m_server(server), m_tcp(tcp), m_counted(counted), m_order(id)
    {
        const RelmoHttpLimits &limits = m_server->m_limits;
        if (m_counted)
            m_server->m_connections.insert(m_order, this);
        tcp->setProperty(kConnectionProperty, QVariant::fromValue(static_cast<void *>(this)));
        // Its deadlines are basic timers of this object (timerEvent): six
        // timer objects, their connections and their teardown for every
        // connection cost the one event loop more than the requests' work.
        m_idleMs = limits.idleTimeoutMs;
        m_rateMs = limits.bodyRateWindowMs;
        m_idle.start(m_idleMs, this);
        // A connection that sends nothing, or its head a byte at a time,
        // keeps its place only this long.
        m_headDeadline.start(limits.headDeadlineMs, this);
        // Connected before the HTTP socket's own slot, so it sees the bytes first.
        connect(tcp, &QTcpSocket::readyRead, this, &RelmoHttpConnection::beforeRead);
        connect(tcp, &QTcpSocket::bytesWritten, this, [this] {
            m_wroteSinceCheck = true;
            endOurSideWhenWritten();
        });
        // A reply that comes before the whole request (a login refused, an
        // upload refused early) is followed by a drain as well.
        tcp->setCloseHook([this] { return drainInsteadOfClose(); });
        // The connection stops counting the moment its socket closes.
        connect(tcp, &QTcpSocket::disconnected, this, &RelmoHttpConnection::release);
        connect(tcp, &QTcpSocket::stateChanged, this, [this](QAbstractSocket::SocketState state) {
            if (state == QAbstractSocket::UnconnectedState)
                release();
        });
    }
    ~RelmoHttpConnection() override
    {
        stopCountingDrain();
        release();
    }

protected:
    void timerEvent(QTimerEvent *event) override
    {
        const int id = event->timerId();
        if (id == m_idle.timerId()) {
            m_idle.stop();
            m_tcp->abortNow();
        } else if (id == m_headDeadline.timerId()) {
            m_headDeadline.stop();
            m_tcp->abortNow();
        } else if (id == m_rate.timerId()) {
            checkRate();
        } else if (id == m_streamDeadline.timerId()) {
            m_streamDeadline.stop();
            if (!m_bodyComplete && !m_refused)
                refuseSlowStream(QStringLiteral("%1 did not arrive within %2 s").arg(streamName())
                                     .arg(qMax(1, m_streamDeadlineMs / 1000)));
        } else if (id == m_writeStall.timerId()) {
            // A reply the client does not read: no byte of it leaves for an idle time.
            if (m_tcp->bytesToWrite() > 0 && !m_wroteSinceCheck)
                m_tcp->abortNow();
            m_wroteSinceCheck = false;
        } else if (id == m_drainWait.timerId()) {
            m_drainWait.stop();
            drainSome();
        } else if (id == m_linger.timerId()) {
            m_linger.stop();
            stopCountingDrain();
            m_tcp->abortNow();
        } else {
            QObject::timerEvent(event);
        }
    }

public:

    // Closes the connection to make room for another (its place is gone
    // from the table already).
    void evict()
    {
        m_released = true;
        if (m_server)
            m_server->m_connections.remove(m_order);
        m_tcp->abortNow();
    }
    // Its body is held back while its password check waits; meanwhile a
    // proven newcomer may close it.
    void setAwaitingLogin(bool awaiting)
    {
        holdBody(awaiting);
        if (m_server && m_counted)
            m_server->m_places.setChecking(m_order, awaiting);
    }
    void addReplyHeader(const QByteArray &name, const QByteArray &value) { m_tcp->addReplyHeader(name, value); }
    void setProven(bool byKey)
    {
        if (m_server && m_counted)
            m_server->m_places.setProven(m_order);
        m_keyed = m_keyed || byKey;
    }
    // Bytes of the client that neither this connection nor the kernel's
    // socket buffer has handed on yet.
    bool hasUnreadBytes() const { return socketHasUnreadBytes(m_tcp); }

    void attach(QHttpSocket *http)
    {
        m_http = http;
        // The HTTP socket's private part owns the TCP socket and reads it
        // on readyRead; holdBody stops and resumes it.
        m_reader = m_tcp->parent();
        if (m_reader && !m_reader->inherits("QHttpSocketPrivate"))
            m_reader = nullptr;
        // Until the request is routed, bytes come from the kernel in bounded
        // reads: what the HTTP socket takes before the login is checked is
        // bounded too.
        m_tcp->setReadBufferSize(RelmoHttpLimits::kHeldBodyBytes);
        connect(http, &QHttpSocket::headersParsed, this, &RelmoHttpConnection::headersParsed);
        connect(http, &QIODevice::readChannelFinished, this, &RelmoHttpConnection::bodyComplete);
    }

    // Answers `status` with no body and drains the rest of the request.
    // `message`, when given, goes as the service's JSON error {"message": ...}.
    void refuse(const QByteArray &status, const QString &message = QString())
    {
        if (m_refused)
            return;
        // A newcomer refused a place was read (while held) before it was
        // watched: those bytes count as read with the others.
        if (!m_counted)
            m_received += m_tcp->bytesAvailable();
        discard(m_tcp->readAll().size());  // the HTTP socket never sees these bytes
        m_tcp->write(message.isEmpty() ? "HTTP/1.0 " + status + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"
                                       : jsonRefusal(status, message));
        startDraining();
    }

    static QByteArray jsonRefusal(const QByteArray &status, const QString &message)
    {
        const QByteArray body =
            QJsonDocument(QJsonObject{{QStringLiteral("message"), message}}).toJson(QJsonDocument::Compact);
        return "HTTP/1.0 " + status + "\r\nContent-Type: application/json\r\nContent-Length: " +
               QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    }

private:
    // A streamed body (an upload) too slow or past its deadline: 408 with
    // the service's JSON error, the rest of the body drained, and the
    // request's handlers (the upload with its file and its place) ended now
    // rather than when the drain is over.
    void refuseSlowStream(const QString &why)
    {
        if (m_refused || !m_http)
            return;
        qWarning().noquote() << "web server:" << (m_upload ? "an upload" : "a request body") << "from"
                             << m_tcp->peerAddress().toString() << "was ended:" << why;
        if (m_holding)
            holdBody(false);
        discard(m_tcp->readAll().size());
        m_tcp->write(jsonRefusal("408 REQUEST TIMEOUT", QStringLiteral("Error: ") + why));
        startDraining();
        detachRequest();
    }

    // The TCP socket leaves the HTTP socket, which goes with the request
    // object and whatever a handler hung on it; the TCP socket drains on its
    // own and deletes itself once it has ended.
    void detachRequest()
    {
        if (!m_http)
            return;
        QHttpSocket *http = m_http;
        m_http = nullptr;
        if (m_reader)
            QObject::disconnect(m_tcp, nullptr, m_reader, nullptr);
        QObject::disconnect(m_tcp, nullptr, http, nullptr);
        QObject::disconnect(http, nullptr, this, nullptr);
        m_reader = nullptr;
        m_tcp->setParent(m_server.data());
        connect(m_tcp, &QTcpSocket::disconnected, m_tcp, &QObject::deleteLater);
        http->deleteLater();
    }

private:
    const RelmoHttpLimits &limits() const { return m_server->m_limits; }

    // While its password check waits, a request's body is left unread: the
    // HTTP socket stops reading the TCP socket, and that one reads no more
    // than kHeldBodyBytes from the kernel, so TCP flow control stops the
    // sender. Clients that have not signed in cannot make the service hold
    // their bodies (an upload may announce gigabytes). Once the check is
    // done the HTTP socket reads on.
    void holdBody(bool hold)
    {
        if (hold == m_holding)
            return;
        if (hold) {
            if (m_refused || m_bodyComplete || !m_headSeen)
                return;  // nothing more of this request to read
            if (!m_reader || !QObject::disconnect(m_tcp, SIGNAL(readyRead()), m_reader, SLOT(onReadyRead()))) {
                qWarning() << "web server: a body cannot be held back while its login is checked";
                return;
            }
            m_holding = true;
            m_rateWhenReleased = m_rate.isActive();
            m_rate.stop();
            m_tcp->setReadBufferSize(RelmoHttpLimits::kHeldBodyBytes);
            return;
        }
        m_holding = false;
        if (m_refused)
            return;  // drained at its own pace; the HTTP socket reads nothing more
        m_tcp->setReadBufferSize(0);
        QObject::connect(m_tcp, SIGNAL(readyRead()), m_reader, SLOT(onReadyRead()));
        m_received += m_tcp->bytesAvailable();
        if (m_rateWhenReleased && !m_bodyComplete && !m_refused) {
            m_rateMark = m_received;
            m_rate.start(m_rateMs, this);
        }
        // What arrived meanwhile is read as if it came now.
        if (m_tcp->bytesAvailable() > 0)
            QMetaObject::invokeMethod(m_reader, "onReadyRead", Qt::QueuedConnection);
    }

    bool drainInsteadOfClose()
    {
        if (m_refused || m_bodyComplete || !m_headSeen || !m_server || m_tcp->state() != QAbstractSocket::ConnectedState)
            return false;
        startDraining();
        return true;
    }

    // The answer is given: what is left of the request is read and dropped,
    // bounded by the linger time and the bytes dropped, and no longer takes a
    // place of the limits.
    void startDraining()
    {
        m_refused = true;
        release();
        m_idle.stop();
        m_headDeadline.stop();
        m_rate.stop();
        m_writeStall.stop();
        // Drains are bounded in number too: beyond as many as the server
        // holds connections, a refused connection ends once its answer is out.
        int linger = 0;
        if (m_server && m_server->m_draining < limits().maxDraining) {
            linger = limits().lingerMs;
            ++m_server->m_draining;
            m_drainCounted = true;
        }
        m_linger.start(linger, this);
        // The rest is read here alone, a bounded piece at a time.
        if (m_reader && !m_holding)
            QObject::disconnect(m_tcp, SIGNAL(readyRead()), m_reader, SLOT(onReadyRead()));
        if (m_server) {
            m_drainBudget = RelmoDrainBudget(limits().drainBytesPerSecond, m_server->m_drainClock.elapsed());
            // What was read of the request before its refusal counts in the
            // budget of all drains (and as read by them): senders refused
            // as they come cannot each have a piece read outside it.
            const qint64 before = m_received + (m_holding ? m_tcp->bytesAvailable() : 0);
            m_server->m_drainBudget.available(m_server->m_drainClock.elapsed());
            m_server->m_drainBudget.take(before);
            m_server->m_drainedBytes += before;
        }
        m_pulledSeen = m_tcp->bytesAvailable();
        m_drainWindow = 0;
        // From here the socket takes from the kernel only what the budgets
        // granted beforehand (openDrainWindow): however many drains there
        // are, none reads a piece outside the budget of all drains.
        openDrainWindow();
        m_tcp->flush();
        endOurSideWhenWritten();
        m_drainWait.start(0, this);
    }

    // The socket's read buffer ends where the grant ends: what it holds and
    // the bytes granted but not read yet. Qt reads from the kernel only
    // while its buffer is below that size.
    void openDrainWindow()
    {
        const qint64 held = m_tcp->bytesAvailable();
        if (held + m_drainWindow <= 0) {
            // A size of 0 would let Qt read without bound: one byte is
            // granted instead, and charged like any grant.
            grantDrain(1);
        }
        // The size set again (through 0) makes Qt look at the socket anew.
        m_tcp->setReadBufferSize(0);
        m_tcp->setReadBufferSize(held + m_drainWindow);
    }

    void grantDrain(qint64 bytes)
    {
        m_drainWindow += bytes;
        m_drainBudget.take(bytes);
        if (m_server)
            m_server->m_drainBudget.take(bytes);
    }

    // Drops what the socket holds (granted before it was read, or read
    // before the refusal: charged either way) but its last byte, which keeps
    // the read buffer's size above 0, then grants the next piece when both
    // budgets hold it, or waits until they may.
    void drainSome()
    {
        if (!m_server) {
            m_tcp->abortNow();
            return;
        }
        notePulled();
        const qint64 held = m_tcp->bytesAvailable();
        if (held > 1) {
            m_tcp->skip(held - 1);
            discard(held - 1);
            m_pulledSeen = m_tcp->bytesAvailable();
        }
        if (m_discarded > limits().maxDiscardBytes) {
            m_tcp->abortNow();
            return;
        }
        const qint64 now = m_server->m_drainClock.elapsed();
        RelmoDrainBudget &all = m_server->m_drainBudget;
        // A whole piece at a time (a second's worth at most of a slow
        // budget): many drains do not each wake for a few bytes.
        const qint64 piece = qMin(kDrainPieceBytes, qMin(m_drainBudget.bytesPerSecond(), all.bytesPerSecond()));
        const bool granted = m_drainWindow == 0 && m_drainBudget.available(now) >= piece && all.available(now) >= piece;
        if (granted)
            grantDrain(piece);
        openDrainWindow();
        if (m_drainWindow == 0 && !granted && !m_drainWait.isActive()) {
            // Of the total, each drain waits for its share: drains that
            // ran dry together do not all wake for the same piece.
            const qint64 share = piece * qMax(1, m_server->m_draining);
            m_drainWait.start(int(qBound<qint64>(kDrainMinWaitMs, qMax(m_drainBudget.msUntil(piece), all.msUntil(share)),
                                                 1000)),
                              this);
        }
    }
    void discard(qint64 bytes) { m_discarded += bytes; }
    // What a refused connection's socket took from the kernel since the
    // last look, counted as read by the drains whether dropped yet or not;
    // it comes out of the bytes granted.
    void notePulled()
    {
        const qint64 available = m_tcp->bytesAvailable();
        if (available > m_pulledSeen) {
            if (m_server)
                m_server->m_drainedBytes += available - m_pulledSeen;
            m_drainWindow = qMax<qint64>(0, m_drainWindow - (available - m_pulledSeen));
        }
        m_pulledSeen = available;
    }
    void stopCountingDrain()
    {
        if (m_drainCounted && m_server)
            --m_server->m_draining;
        m_drainCounted = false;
    }

    void headArrived()
    {
        if (m_server && m_counted)
            m_server->m_places.headArrived(m_order);
    }

    void release()
    {
        if (m_released)
            return;
        m_released = true;
        if (!m_counted || !m_server)
            return;
        m_server->m_connections.remove(m_order);
        m_server->m_places.remove(m_order);
    }

    void beforeRead()
    {
        if (!m_server) {
            m_tcp->abortNow();
            return;
        }
        if (m_refused) {
            notePulled();
            if (!m_drainWait.isActive())
                drainSome();
            return;
        }
        if (m_holding)
            return;  // left in the TCP socket until the login is checked
        const qint64 fresh = m_tcp->bytesAvailable();
        m_received += fresh;
        if (m_bodyComplete) {
            // One request per connection: what comes after it is not read
            // as another one, only dropped (and the connection ended when
            // a client keeps sending).
            m_discarded += m_tcp->read(fresh).size();
            if (m_discarded > limits().maxDiscardBytes)
                m_tcp->abortNow();
            return;
        }
        m_idle.start(m_idleMs, this);
        if (m_headSeen)
            return;  // body bytes: counted for the rate only
        // The head is taken out of the socket until it is whole, so that the
        // HTTP socket parses it only once its header names are in their usual
        // capitals (that socket finds a body's length by its usual spelling
        // alone); then it goes back, with whatever came after it.
        // The search for the head's end resumes where the last one stopped:
        // a head sent a byte at a time is searched once, not once per byte.
        const int resume = qMax(0, m_head.size() - 3);
        m_head += m_tcp->read(fresh);
        const int end = m_head.indexOf("\r\n\r\n", resume);
        const qint64 headBytes = end >= 0 ? end + 4 : m_head.size();
        if (headBytes > limits().maxHeaderBytes) {
            refuse("431 REQUEST HEADER FIELDS TOO LARGE");
            return;
        }
        if (end < 0)
            return;
        m_headSeen = true;
        m_headDeadline.stop();
        headArrived();
        const RelmoRequestCheck::HeadCheck check = RelmoRequestCheck::checkHead(m_head.left(end));
        m_block = m_head.left(end + 4);
        if (check.status == 501) {
            refuse("501 NOT IMPLEMENTED",
                   QStringLiteral("Error: a body in chunks (Transfer-Encoding) is not taken; send it with its "
                                  "Content-Length."));
        } else if (check.status == 431) {
            refuse("431 REQUEST HEADER FIELDS TOO LARGE");
        } else if (check.status != 0) {
            refuse("400 BAD REQUEST");
        } else {
            RelmoRequestCheck::canonicalizeHeaderNames(m_head, end);
            for (int i = m_head.size(); i-- > 0;)
                m_tcp->ungetChar(m_head.at(i));
        }
        m_head.clear();
    }

    void headersParsed()
    {
        if (m_refused || !m_server)
            return;
        m_http->setProperty(kHeaderBlockProperty, m_block);
        m_block.clear();
        m_tcp->setHeadOnly(m_http->method() == "HEAD");
        const QString path = OpenAPI::OAIApiRouter::requestPath(m_http);
        if (!path.startsWith(QLatin1Char('/'))) {
            refuse("400 BAD REQUEST");
            return;
        }
        const bool streams = m_server->m_streams && m_server->m_streams(m_http->method(), path);
        const qint64 declared = m_http->contentLength();
        if (declared > (streams ? limits().maxStreamedBodyBytes : limits().maxBodyBytes)) {
            refuse("413 PAYLOAD TOO LARGE");
            return;
        }
        m_streamed = streams;
        m_upload = streams;
        if (declared <= 0 || m_http->bytesAvailable() >= declared) {
            bodyComplete();
        } else {
            m_rateMark = m_received;
            m_rate.start(m_rateMs, this);
            if (m_streamed)
                startStreamDeadline(declared);
        }
        m_server->m_handler->route(m_http, path.mid(1));
        // Refused while routed (a login refused): its drain reads it a
        // bounded piece at a time, never the whole socket.
        if (m_refused)
            return;
        if (m_keyed && !m_streamed && !m_bodyComplete && !m_refused && m_http) {
            // Proven by the API key: its body keeps the upload's pace.
            m_streamed = true;
            startStreamDeadline(declared);
        }
        // Past the head, the body is read at the pace it comes, unless it is
        // held for its login check.
        if (!m_holding)
            m_tcp->setReadBufferSize(0);
    }

    // The time a streamed body of `declared` bytes takes at the upload's
    // floor, and its rate window: never more than the largest streamed body
    // takes, however long a length was declared.
    void startStreamDeadline(qint64 declared)
    {
        const qint64 bytes = qBound<qint64>(0, declared, limits().maxStreamedBodyBytes);
        qint64 atFloor = bytes * 1000 / qMax<qint64>(1, limits().minStreamedBytesPerSecond) + limits().bodyRateWindowMs;
        if (limits().streamedBodyDeadlineMs > 0)
            atFloor = qMin<qint64>(atFloor, limits().streamedBodyDeadlineMs);
        m_streamDeadlineMs = int(qBound<qint64>(1, atFloor, std::numeric_limits<int>::max()));
        m_streamDeadline.start(m_streamDeadlineMs, this);
    }

    void bodyComplete()
    {
        m_bodyComplete = true;
        m_idle.stop();
        m_rate.stop();
        m_streamDeadline.stop();
        if (!m_refused)
            m_writeStall.start(m_idleMs, this);
    }

    void checkRate()
    {
        if (m_bodyComplete || m_refused || !m_server) {
            m_rate.stop();
            return;
        }
        const qint64 got = m_received - m_rateMark;
        m_rateMark = m_received;
        if (m_streamed) {
            // The upload holds the one upload place: it must keep a pace
            // that ends even the largest upload in hours, not days.
            if (got * 1000 < limits().minStreamedBytesPerSecond * limits().bodyRateWindowMs)
                refuseSlowStream(QStringLiteral("%1 arrived at %2 bytes/s, below %3 bytes/s")
                                     .arg(streamName())
                                     .arg(got * 1000 / qMax(1, limits().bodyRateWindowMs))
                                     .arg(limits().minStreamedBytesPerSecond));
            return;
        }
        if (got * 1000 < limits().minBodyBytesPerSecond * limits().bodyRateWindowMs)
            m_tcp->abortNow();
    }

    void endOurSideWhenWritten()
    {
        if (!m_refused || m_ourSideEnded || m_tcp->bytesToWrite() > 0 || m_tcp->state() != QAbstractSocket::ConnectedState)
            return;
        m_ourSideEnded = true;
        ::shutdown(int(m_tcp->socketDescriptor()), SHUT_WR);
    }

    QPointer<RelmoHttpServer> m_server;
    RelmoHttpTcpSocket *m_tcp;
    QHttpSocket *m_http = nullptr;
    QObject *m_reader = nullptr;  // the HTTP socket's reader of the TCP socket
    QBasicTimer m_idle;          // single shot, restarted by every read before the body is in
    QBasicTimer m_headDeadline;  // single shot
    QBasicTimer m_rate;          // every m_rateMs while a body arrives
    QBasicTimer m_linger;        // single shot
    QBasicTimer m_drainWait;     // single shot: the drain's budget allows more
    RelmoDrainBudget m_drainBudget;  // of this drain
    qint64 m_drainWindow = 0;        // bytes granted to the drain, not read from the kernel yet
    // A drain reads at most this much from the kernel at a time, and waits
    // at least this long for its budget.
    static constexpr qint64 kDrainPieceBytes = 64 * 1024;
    static constexpr int kDrainMinWaitMs = 10;
    QBasicTimer m_writeStall;    // every m_idleMs once the request is in
    QBasicTimer m_streamDeadline;  // single shot
    int m_idleMs = 0;
    int m_rateMs = 0;
    int m_streamDeadlineMs = 0;
    QByteArray m_head;
    qint64 m_received = 0;
    qint64 m_rateMark = 0;
    qint64 m_discarded = 0;
    qint64 m_pulledSeen = 0;  // of the refused socket's buffer, counted in the server's drainedBytes
    bool m_counted;
    bool m_streamed = false;  // a body a handler reads as it arrives (upload), or one proven by the key
    bool m_keyed = false;     // its request was proven by the API key
    bool m_upload = false;    // a body a handler streams
    QString streamName() const { return m_upload ? QStringLiteral("the upload") : QStringLiteral("the request body"); }
    bool m_drainCounted = false;
    quint64 m_order = 0;  // its id in the server's table
    bool m_released = false;
    bool m_headSeen = false;
    bool m_bodyComplete = false;
    QByteArray m_block;  // request line and headers, for relmoRequestHeaderBlock
    bool m_refused = false;
    bool m_holding = false;          // body held back while the login is checked
    bool m_rateWhenReleased = false;
    bool m_ourSideEnded = false;
    bool m_wroteSinceCheck = false;
};

RelmoHttpServer::RelmoHttpServer(QHttpHandler *handler, QObject *parent) : QTcpServer(parent), m_handler(handler)
{
    setLimits(m_limits);
    // Qt stops accepting for good after an accept that fails for lack of
    // resources (no file descriptor left): accept again a moment later.
    connect(this, &QTcpServer::acceptError, this, [this](QAbstractSocket::SocketError error) {
        // Qt emits this right after the failed accept(): errno is still its.
        const int errorNumber = errno;
        acceptFailed(error, errorNumber);
    });
}

RelmoHttpServer::~RelmoHttpServer()
{
    for (const qintptr descriptor : qAsConst(m_backlog))
        ::close(int(descriptor));
}

void RelmoHttpServer::setLimits(const RelmoHttpLimits &limits)
{
    m_setLimits = limits;
    applyLimits(limits);
}

void RelmoHttpServer::fitLimitsToDescriptors()
{
    applyLimits(fitToDescriptorLimit(m_setLimits));
}

void RelmoHttpServer::applyLimits(const RelmoHttpLimits &limits)
{
    m_limits = limits;
    if (!m_drainClock.isValid())
        m_drainClock.start();
    m_drainBudget = RelmoDrainBudget(limits.drainTotalBytesPerSecond, m_drainClock.elapsed());
    RelmoConnectionManager::Limits places;
    places.maxConnections = limits.maxConnections;
    places.maxPerAddress = limits.maxConnectionsPerAddress;
    places.reservedForTrusted = limits.reservedConnections;
    m_places.setLimits(places);
}

// The first failed accept is logged with its reason; later ones are counted
// and summed up at most once a minute (a minute after the last report, even
// when no failure follows), so that a descriptor shortage under a flood of
// connections does not flood the log as well, and no burst goes unlogged.
void RelmoHttpServer::acceptFailed(QAbstractSocket::SocketError error, int errorNumber)
{
    ++m_failedAccepts;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (m_failedAccepts == 1) {
        qWarning().noquote() << QStringLiteral("web server: a connection could not be accepted: errno %1 (%2), %3 "
                                               "(error %4); accepting again in 100 ms, later failures are counted")
                                    .arg(errorNumber)
                                    .arg(QString::fromLocal8Bit(std::strerror(errorNumber)), errorString())
                                    .arg(int(error));
        m_lastFailureReport = now;
    } else {
        ++m_unreportedFailures;
        m_lastFailureErrno = errorNumber;
        if (now - m_lastFailureReport >= 60000) {
            reportFailedAccepts();
        } else if (!m_failureReportPending) {
            m_failureReportPending = true;
            QTimer::singleShot(int(m_lastFailureReport + 60000 - now), this, [this] { reportFailedAccepts(); });
        }
    }
    QTimer::singleShot(100, this, [this] { resumeAccepting(); });
}

void RelmoHttpServer::reportFailedAccepts()
{
    m_failureReportPending = false;
    if (m_unreportedFailures == 0)
        return;
    qWarning().noquote() << QStringLiteral("web server: %1 more connections could not be accepted (last: errno %2, %3)")
                                .arg(m_unreportedFailures)
                                .arg(m_lastFailureErrno)
                                .arg(QString::fromLocal8Bit(std::strerror(m_lastFailureErrno)));
    m_unreportedFailures = 0;
    m_lastFailureReport = QDateTime::currentMSecsSinceEpoch();
}

RelmoHttpLimits RelmoHttpLimits::fitDescriptors(const RelmoHttpLimits &base, qint64 descriptorLimit, int inUse,
                                                QString *how)
{
    RelmoHttpLimits fitted = base;
    // What the web server may hold: its counted connections, the refused
    // ones being drained, the accepted ones waiting to be taken in, one
    // batch of refusals whose answer is on its way out, and the replies the
    // sender thread holds (its queue and the one in hand), each a
    // descriptor of its own beside those.
    const qint64 onTheirWay = RelmoHttpServer::kAdmitBatch + RelmoHttpServer::kReplySenderDescriptors;
    const qint64 budget = descriptorLimit - qint64(inUse) - kDescriptorReserve - onTheirWay;
    // The cap never rises above the configured one: each connection holds
    // buffers of its own, and the configured cap already serves a control
    // room; the descriptor limit only lowers it.
    const qint64 wanted = qint64(base.maxConnections) + base.maxDraining + base.maxBacklog;
    if (how)
        *how = QStringLiteral("%1 open files allowed, %2 in use, %3 kept for the engines and saves, %4 for refusals "
                              "and replies on their way out: %5 for the web server, %6")
                   .arg(descriptorLimit)
                   .arg(inUse)
                   .arg(kDescriptorReserve)
                   .arg(onTheirWay)
                   .arg(budget)
                   .arg(budget >= wanted ? QStringLiteral("the configured caps fit")
                                         : QStringLiteral("the caps are fitted to it (two thirds for connections, "
                                                          "a sixth each for drains and waiting ones)"));
    if (budget >= wanted)
        return fitted;
    // Two thirds for connections, a sixth each for drains and the backlog;
    // a handful of each at the very least.
    const qint64 room = qMax<qint64>(budget, 24);
    fitted.maxConnections = int(qMin<qint64>(base.maxConnections, qMax<qint64>(16, room * 2 / 3)));
    fitted.maxDraining = int(qMin<qint64>(base.maxDraining, qMax<qint64>(4, room / 6)));
    fitted.maxBacklog = int(qMin<qint64>(base.maxBacklog, qMax<qint64>(RelmoHttpServer::kAdmitBatch, room / 6)));
    // The places for signed-in clients keep their count; they shrink only
    // once the untrusted places are down to their least.
    fitted.reservedConnections =
        qMin(base.reservedConnections, qMax(1, fitted.maxConnections - kMinUntrustedPlaces));
    fitted.maxConnectionsPerAddress = qMin(base.maxConnectionsPerAddress, fitted.maxConnections);
    return fitted;
}

RelmoHttpLimits RelmoHttpServer::fitToDescriptorLimit(const RelmoHttpLimits &base)
{
    rlimit limit {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) {
        qWarning().noquote() << "web server: the limit of open files cannot be read:" << std::strerror(errno);
        return base;
    }
    if (limit.rlim_cur < limit.rlim_max) {
        const rlim_t before = limit.rlim_cur;
        limit.rlim_cur = limit.rlim_max;
        if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) {
            qWarning().noquote() << "web server: the limit of open files stays at" << before << ":" << std::strerror(errno);
            limit.rlim_cur = before;
        }
    }
    const int inUse = int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot).size());
    const qint64 soft = limit.rlim_cur == RLIM_INFINITY ? qint64(1) << 30 : qint64(limit.rlim_cur);
    QString how;
    const RelmoHttpLimits fitted = RelmoHttpLimits::fitDescriptors(base, soft, inUse, &how);
    qInfo().noquote() << QStringLiteral("web server: at most %1 connections "
                                        "(%2 of them for signed-in clients, %3 per address), %4 drains, %5 waiting; %6")
                             .arg(fitted.maxConnections)
                             .arg(fitted.reservedConnections)
                             .arg(fitted.maxConnectionsPerAddress)
                             .arg(fitted.maxDraining)
                             .arg(fitted.maxBacklog)
                             .arg(how);
    return fitted;
}

// Accepting is bounded per pass of the event loop. Qt accepts every pending
// connection in one go; were each one taken in (and, at the cap, a waiting
// one cut for it) as it is accepted, clients that reconnect at once when cut
// would keep that loop going while no request is ever read. The first batch
// of a pass is taken in as it is accepted (its requests read at once, so a
// read is answered in the pass that accepts it); the rest are queued here (at
// most maxBacklog, then accepting pauses) and taken in a batch per pass.
void RelmoHttpServer::incomingConnection(qintptr descriptor)
{
    // At once while none wait before it and this pass took in less than a batch.
    if (m_backlog.isEmpty() && m_admittedThisPass < kAdmitBatch) {
        if (m_admittedThisPass++ == 0)
            QMetaObject::invokeMethod(this, [this] { m_admittedThisPass = 0; }, Qt::QueuedConnection);
        takeIn(descriptor);
        return;
    }
    m_backlog.append(descriptor);
    if (backlogFull() && !m_backlogPaused) {
        m_backlogPaused = true;
        pauseAccepting();
        // Qt accepts every pending connection of the kernel's queue in one
        // go, paused or not, unless its own queue is full: with no room in
        // it, it stops after this one. Else, at a low limit of open files, a
        // burst of connections takes the descriptors kept for saves.
        setMaxPendingConnections(0);
    }
    if (!m_admitQueued) {
        m_admitQueued = true;
        QMetaObject::invokeMethod(this, [this] { admitBacklog(); }, Qt::QueuedConnection);
    }
}

void RelmoHttpServer::admitBacklog()
{
    m_admitQueued = false;
    for (int i = 0; i < kAdmitBatch && !m_backlog.isEmpty(); ++i)
        takeIn(m_backlog.takeFirst());
    if (!m_backlog.isEmpty()) {
        m_admitQueued = true;
        QMetaObject::invokeMethod(this, [this] { admitBacklog(); }, Qt::QueuedConnection);
    } else if (m_backlogPaused && !backlogFull()) {
        resumeBacklog();
    }
}

void RelmoHttpServer::resumeBacklog()
{
    m_backlogPaused = false;
    setMaxPendingConnections(kQtPendingConnections);
    resumeAccepting();
}

void RelmoHttpServer::takeIn(qintptr descriptor)
{
    auto *tcp = new RelmoHttpTcpSocket(this);
    if (!tcp->setSocketDescriptor(descriptor)) {
        delete tcp;
        ::close(int(descriptor));
        return;
    }
    admit(tcp);
}

RelmoConnectionManager::Decision RelmoHttpServer::decide(RelmoHttpTcpSocket *tcp, quint64 id, const QString &key,
                                                         Standing standing, bool talks)
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    const RelmoConnectionManager::Decision decision =
        m_places.admit(id, key, standing, clock.elapsed(), talks, [this](quint64 other) {
            RelmoHttpConnection *connection = m_connections.value(other);
            return connection && connection->hasUnreadBytes();
        });
    Q_UNUSED(tcp)
    if (decision.close != 0) {
        if (RelmoHttpConnection *victim = m_connections.value(decision.close)) {
            ++m_evicted;
            victim->evict();
        }
    }
    return decision;
}

void RelmoHttpServer::admit(RelmoHttpTcpSocket *tcp)
{
    if (tcp->state() != QAbstractSocket::ConnectedState) {
        tcp->deleteLater();  // gone while it waited
        return;
    }
    connect(tcp, &QTcpSocket::disconnected, tcp, &QObject::deleteLater);
    const QString key = RelmoConnectionManager::clientKey(tcp->peerAddress());
    // The last few places are kept for clients that signed in; otherwise
    // connections rank by what they have done (RelmoConnectionManager).
    const Standing standing = m_standing ? m_standing(tcp->peerAddress()) : Standing::Unknown;
    const quint64 id = ++m_accepted;
    const bool talks = socketHasUnreadBytes(tcp);
    if (decide(tcp, id, key, standing, talks).admitted) {
        place(tcp, id, talks);
        return;
    }
    if (!talks && m_held < maxHeld()) {
        hold(tcp, id);
        return;
    }
    refuseNewcomer(tcp);
}

void RelmoHttpServer::refuseNewcomer(RelmoHttpTcpSocket *tcp)
{
    // Answered at once, not counted; what the client sends meanwhile is
    // read and dropped so that it sees the answer.
    auto *refusal = new RelmoHttpConnection(this, tcp, 0, false);
    refusal->refuse("503 SERVICE UNAVAILABLE");
}

void RelmoHttpServer::place(RelmoHttpTcpSocket *tcp, quint64 id, bool talks)
{
    // Bytes read while the newcomer was held are kept aside until the
    // connection watches the socket (the HTTP socket would otherwise read
    // them as it is made, before the head's checks), then read again as new.
    const QByteArray early = tcp->readAll();
    auto *connection = new RelmoHttpConnection(this, tcp, id, true);
    // The HTTP socket takes the TCP socket as its own child; it is deleted
    // once the connection has ended, and with it the request object.
    auto *http = new QHttpSocket(tcp, this);
    disconnect(tcp, &QTcpSocket::disconnected, tcp, &QObject::deleteLater);
    connect(tcp, &QTcpSocket::disconnected, http, &QObject::deleteLater);
    connection->attach(http);
    if (!early.isEmpty()) {
        for (int i = early.size(); i-- > 0;)
            tcp->ungetChar(early.at(i));
        QMetaObject::invokeMethod(tcp, "readyRead", Qt::QueuedConnection);
    } else if (talks) {
        // The request came with the connection: it is read in this pass
        // rather than when the next one finds the socket readable.
        tcp->waitForReadyRead(0);
    }
}

namespace {
// A newcomer held for its head: counted by the server while it lives.
class RelmoHeldNewcomer : public QObject {
public:
    RelmoHeldNewcomer(QObject *parent, std::function<void()> ended) : QObject(parent), m_ended(std::move(ended)) {}
    ~RelmoHeldNewcomer() override { end(); }
    // The hold is over: nothing of it runs again, and it stops counting.
    void finish(QObject *tcp)
    {
        over = true;
        QObject::disconnect(tcp, nullptr, this, nullptr);
        end();
        deleteLater();
    }
    bool over = false;

private:
    void end()
    {
        if (m_ended)
            m_ended();
        m_ended = nullptr;
    }
    std::function<void()> m_ended;
};
}  // namespace

void RelmoHttpServer::hold(RelmoHttpTcpSocket *tcp, quint64 id)
{
    ++m_held;
    // The count lives in this server; a socket that outlives it must not touch it.
    const QPointer<RelmoHttpServer> server(this);
    auto *held = new RelmoHeldNewcomer(tcp, [server] {
        if (server)
            server->holdEnded();
    });
    // What a held newcomer may send before it is placed or refused: one head.
    tcp->setReadBufferSize(m_limits.maxHeaderBytes + 4);
    auto retry = [this, tcp, held, id](bool last) {
        if (held->over)
            return;
        if (tcp->state() != QAbstractSocket::ConnectedState) {
            held->finish(tcp);
            return;
        }
        const bool talks = tcp->bytesAvailable() > 0;
        if (!talks && !last)
            return;
        const QString key = RelmoConnectionManager::clientKey(tcp->peerAddress());
        const Standing standing = m_standing ? m_standing(tcp->peerAddress()) : Standing::Unknown;
        const QByteArray head = tcp->peek(m_limits.maxHeaderBytes + 4);
        const int end = head.indexOf("\r\n\r\n");
        bool admitted = talks && decide(tcp, id, key, standing, true).admitted;
        // A head whose credential proves itself gets a place whatever the
        // address holds.
        const Standing proof = !admitted && end >= 0 && m_proves ? m_proves(head.left(end + 4)) : Standing::Unknown;
        if (proof == Standing::Proven || proof == Standing::ProvenByKey)
            admitted = decide(tcp, id, key, proof, true).admitted;
        if (!admitted && end < 0 && !last && head.size() <= m_limits.maxHeaderBytes)
            return;  // the rest of its head is on its way
        held->finish(tcp);
        tcp->setReadBufferSize(0);
        if (admitted)
            place(tcp, id, talks);
        else
            refuseNewcomer(tcp);
    };
    connect(tcp, &QTcpSocket::readyRead, held, [retry] { retry(false); });
    QTimer::singleShot(kHoldMs, held, [retry] { retry(true); });
}

void RelmoHttpServer::holdEnded()
{
    --m_held;
    if (m_backlogPaused && m_backlog.isEmpty() && !backlogFull())
        resumeBacklog();
}

namespace {
// The connection a request of this server arrived on; null for a socket of
// another server.
RelmoHttpConnection *connectionOf(QHttpSocket *socket)
{
    const auto *tcp = socket ? socket->findChild<RelmoHttpTcpSocket *>() : nullptr;
    return tcp ? static_cast<RelmoHttpConnection *>(tcp->property(kConnectionProperty).value<void *>()) : nullptr;
}
}  // namespace

void RelmoHttpServer::setProven(QHttpSocket *socket, bool byKey)
{
    if (RelmoHttpConnection *connection = connectionOf(socket))
        connection->setProven(byKey);
}

void RelmoHttpServer::addReplyHeader(QHttpSocket *socket, const QByteArray &name, const QByteArray &value)
{
    if (RelmoHttpConnection *connection = connectionOf(socket))
        connection->addReplyHeader(name, value);
}

void RelmoHttpServer::setAwaitingLogin(QHttpSocket *socket, bool awaiting)
{
    if (RelmoHttpConnection *connection = connectionOf(socket))
        connection->setAwaitingLogin(awaiting);
}
