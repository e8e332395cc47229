#include "relmohttpserver.h"

#include <QPointer>
#include <QTimer>
#include <QtDebug>

#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include "OAIApiRouter.h"
#include "relmorequestcheck.h"

namespace {
const char *const kHeaderBlockProperty = "relmoRequestHeaderBlock";
const char *const kConnectionProperty = "relmoConnection";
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
    if (m_headDone)
        return m_headOnly ? size : QTcpSocket::writeData(data, size);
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
        const QByteArray head = out.left(end + 2).toLower();
        QByteArray extra;
        auto add = [&](const QByteArray &name, const QByteArray &value) {
            if (!head.contains("\r\n" + name.toLower() + ':'))
                extra += name + ": " + value + "\r\n";
        };
        add("X-Frame-Options", "DENY");
        add("X-Content-Type-Options", "nosniff");
        add("Content-Security-Policy", kContentSecurityPolicy);
        out.insert(lineEnd + 2, extra);
        if (m_headOnly)
            out.truncate(out.indexOf("\r\n\r\n") + 4);
    }
    return QTcpSocket::writeData(out.constData(), out.size()) < 0 ? -1 : size;
}

void RelmoHttpTcpSocket::close()
{
    if (!m_aborting && m_closeHook && m_closeHook())
        return;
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
    RelmoHttpConnection(RelmoHttpServer *server, RelmoHttpTcpSocket *tcp, const QString &addressKey, bool counted)
        : QObject(tcp), m_server(server), m_tcp(tcp), m_key(addressKey), m_counted(counted)
    {
        const RelmoHttpLimits &limits = m_server->m_limits;
        if (m_counted) {
            ++m_server->m_open;
            ++m_server->m_openByAddress[m_key];
            m_order = ++m_server->m_accepted;
            m_server->m_waiting.insert(this, m_order);
        }
        tcp->setProperty(kConnectionProperty, QVariant::fromValue(static_cast<void *>(this)));
        m_idle.setSingleShot(true);
        m_idle.setInterval(limits.idleTimeoutMs);
        connect(&m_idle, &QTimer::timeout, this, [this] { m_tcp->abortNow(); });
        m_idle.start();
        // A connection that sends nothing, or its head a byte at a time,
        // keeps its place only this long.
        m_headDeadline.setSingleShot(true);
        m_headDeadline.setInterval(limits.headDeadlineMs);
        connect(&m_headDeadline, &QTimer::timeout, this, [this] { m_tcp->abortNow(); });
        m_headDeadline.start();
        m_rate.setInterval(limits.bodyRateWindowMs);
        connect(&m_rate, &QTimer::timeout, this, &RelmoHttpConnection::checkRate);
        // A reply the client does not read: no byte of it leaves for an idle time.
        m_writeStall.setInterval(limits.idleTimeoutMs);
        connect(&m_writeStall, &QTimer::timeout, this, [this] {
            if (m_tcp->bytesToWrite() > 0 && !m_wroteSinceCheck)
                m_tcp->abortNow();
            m_wroteSinceCheck = false;
        });
        m_linger.setSingleShot(true);
        connect(&m_linger, &QTimer::timeout, this, [this] {
            stopCountingDrain();
            m_tcp->abortNow();
        });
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

    // Closes the connection to make room for another.
    void evict() { m_tcp->abortNow(); }
    void setAwaitingLogin(bool awaiting)
    {
        holdBody(awaiting);
        if (!m_server || !m_counted || m_released)
            return;
        if (awaiting)
            m_server->m_waiting.insert(this, m_order);
        else
            m_server->m_waiting.remove(this);
    }
    const QString &addressKey() const { return m_key; }
    // Bytes of the client that neither this connection nor the kernel's
    // socket buffer has handed on yet.
    bool hasUnreadBytes() const
    {
        if (m_tcp->bytesAvailable() > 0)
            return true;
        int pending = 0;
        return ::ioctl(int(m_tcp->socketDescriptor()), FIONREAD, &pending) == 0 && pending > 0;
    }
    QHostAddress peer() const { return m_tcp->peerAddress(); }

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
    void refuse(const QByteArray &status)
    {
        if (m_refused)
            return;
        m_discarded += m_tcp->readAll().size();  // the HTTP socket never sees these bytes
        m_tcp->write("HTTP/1.0 " + status + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        startDraining();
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
        m_tcp->setReadBufferSize(0);
        QObject::connect(m_tcp, SIGNAL(readyRead()), m_reader, SLOT(onReadyRead()));
        m_received += m_tcp->bytesAvailable();
        if (m_rateWhenReleased && !m_bodyComplete && !m_refused) {
            m_rateMark = m_received;
            m_rate.start();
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
        if (m_server && m_server->m_draining < limits().maxConnections) {
            linger = limits().lingerMs;
            ++m_server->m_draining;
            m_drainCounted = true;
        }
        m_linger.start(linger);
        m_tcp->flush();
        endOurSideWhenWritten();
    }
    void stopCountingDrain()
    {
        if (m_drainCounted && m_server)
            --m_server->m_draining;
        m_drainCounted = false;
    }

    void headArrived()
    {
        if (m_server)
            m_server->m_waiting.remove(this);
    }

    void release()
    {
        if (m_released)
            return;
        m_released = true;
        if (!m_counted || !m_server)
            return;
        m_server->m_waiting.remove(this);
        --m_server->m_open;
        auto it = m_server->m_openByAddress.find(m_key);
        if (it != m_server->m_openByAddress.end() && --it.value() <= 0)
            m_server->m_openByAddress.erase(it);
    }

    void beforeRead()
    {
        if (!m_server) {
            m_tcp->abortNow();
            return;
        }
        if (m_refused) {
            m_discarded += m_tcp->readAll().size();
            if (m_discarded > limits().maxDiscardBytes)
                m_tcp->abortNow();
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
        m_idle.start();
        if (m_headSeen)
            return;  // body bytes: counted for the rate only
        // The head is taken out of the socket until it is whole, so that the
        // HTTP socket parses it only once its header names are in their usual
        // capitals (that socket finds a body's length by its usual spelling
        // alone); then it goes back, with whatever came after it.
        m_head += m_tcp->read(fresh);
        const int end = m_head.indexOf("\r\n\r\n");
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
            refuse("501 NOT IMPLEMENTED");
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
        if (declared <= 0 || m_http->bytesAvailable() >= declared) {
            bodyComplete();
        } else {
            m_rateMark = m_received;
            m_rate.start();
        }
        m_server->m_handler->route(m_http, path.mid(1));
        // Past the head, the body is read at the pace it comes, unless it is
        // held for its login check.
        if (!m_holding)
            m_tcp->setReadBufferSize(0);
    }

    void bodyComplete()
    {
        m_bodyComplete = true;
        m_idle.stop();
        m_rate.stop();
        if (!m_refused)
            m_writeStall.start();
    }

    void checkRate()
    {
        if (m_bodyComplete || m_refused || !m_server) {
            m_rate.stop();
            return;
        }
        const qint64 got = m_received - m_rateMark;
        m_rateMark = m_received;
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
    QString m_key;
    QTimer m_idle;
    QTimer m_headDeadline;
    QTimer m_rate;
    QTimer m_linger;
    QTimer m_writeStall;
    QByteArray m_head;
    qint64 m_received = 0;
    qint64 m_rateMark = 0;
    qint64 m_discarded = 0;
    bool m_counted;
    bool m_drainCounted = false;
    quint64 m_order = 0;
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
    // Qt stops accepting for good after an accept that fails for lack of
    // resources (no file descriptor left): accept again a moment later.
    connect(this, &QTcpServer::acceptError, this, [this](QAbstractSocket::SocketError error) {
        qWarning() << "web server: a connection could not be accepted:" << error << errorString()
                   << "- accepting again in 100 ms";
        QTimer::singleShot(100, this, [this] { resumeAccepting(); });
    });
}

RelmoHttpServer::~RelmoHttpServer()
{
    for (const qintptr descriptor : qAsConst(m_backlog))
        ::close(int(descriptor));
}

QString RelmoHttpServer::addressKey(const QHostAddress &address)
{
    bool v4 = false;
    const quint32 ipv4 = address.toIPv4Address(&v4);
    if (v4)
        return QHostAddress(ipv4).toString();
    // One IPv6 host usually holds a whole /64.
    Q_IPV6ADDR bytes = address.toIPv6Address();
    for (int i = 8; i < 16; ++i)
        bytes[i] = 0;
    return QHostAddress(bytes).toString() + QStringLiteral("/64");
}

// Accepting is split from taking connections in. Qt accepts every pending
// connection in one go; were each one taken in (and, at the cap, a waiting
// one cut for it) as it is accepted, clients that reconnect at once when cut
// would keep that loop going while no request is ever read. Accepted
// descriptors are queued here and taken in a batch at a time, between which
// the event loop reads the requests of the connections already in.
void RelmoHttpServer::incomingConnection(qintptr descriptor)
{
    m_backlog.append(descriptor);
    if (m_backlog.size() >= kMaxBacklog && !m_backlogPaused) {
        m_backlogPaused = true;
        pauseAccepting();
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
        admit(m_backlog.takeFirst());
    if (!m_backlog.isEmpty()) {
        m_admitQueued = true;
        QMetaObject::invokeMethod(this, [this] { admitBacklog(); }, Qt::QueuedConnection);
    } else if (m_backlogPaused) {
        m_backlogPaused = false;
        resumeAccepting();
    }
}

void RelmoHttpServer::admit(qintptr descriptor)
{
    auto *tcp = new RelmoHttpTcpSocket(this);
    if (!tcp->setSocketDescriptor(descriptor)) {
        delete tcp;
        ::close(int(descriptor));
        return;
    }
    connect(tcp, &QTcpSocket::disconnected, tcp, &QObject::deleteLater);
    const QString key = addressKey(tcp->peerAddress());
    // Connections that have sent no request yet make room for a newcomer, so
    // that a few addresses holding silent connections cannot fill the
    // server; the last few places are kept for trusted clients.
    const Standing standing = m_standing ? m_standing(tcp->peerAddress()) : Standing::Unknown;
    const bool trusted = standing == Standing::Trusted;
    const int cap = trusted ? m_limits.maxConnections
                            : qMax(1, m_limits.maxConnections - qMax(0, m_limits.reservedConnections));
    const bool addressFull = m_openByAddress.value(key) >= m_limits.maxConnectionsPerAddress;
    bool full = m_open >= cap;
    while (full && !addressFull && evictOne(standing, key))
        full = m_open >= cap;
    if (full || addressFull) {
        // Answered at once, not counted; what the client sends meanwhile is
        // read and dropped so that it sees the answer.
        auto *refusal = new RelmoHttpConnection(this, tcp, key, false);
        refusal->refuse("503 SERVICE UNAVAILABLE");
        return;
    }
    auto *connection = new RelmoHttpConnection(this, tcp, key, true);
    // The HTTP socket takes the TCP socket as its own child; it is deleted
    // once the connection has ended, and with it the request object.
    auto *http = new QHttpSocket(tcp, this);
    disconnect(tcp, &QTcpSocket::disconnected, tcp, &QObject::deleteLater);
    connect(tcp, &QTcpSocket::disconnected, http, &QObject::deleteLater);
    connection->attach(http);
}

void RelmoHttpServer::setAwaitingLogin(QHttpSocket *socket, bool awaiting)
{
    const auto *tcp = socket ? socket->findChild<RelmoHttpTcpSocket *>() : nullptr;
    if (!tcp)
        return;
    auto *connection = static_cast<RelmoHttpConnection *>(tcp->property(kConnectionProperty).value<void *>());
    if (connection)
        connection->setAwaitingLogin(awaiting);
}

bool RelmoHttpServer::evictOne(Standing newcomer, const QString &newcomerKey)
{
    const int newcomerCount = m_openByAddress.value(newcomerKey);
    if (m_waiting.isEmpty())
        return false;
    // Failed addresses first, trusted ones last; then the address with the
    // most connections; then the oldest connection.
    RelmoHttpConnection *victim = nullptr;
    int victimStanding = -1;
    int victimCount = -1;
    quint64 victimOrder = 0;
    QHash<QString, int> standings;
    for (auto it = m_waiting.constBegin(); it != m_waiting.constEnd(); ++it) {
        // A connection whose request is already here, unread, is not idle:
        // it is about to be served.
        if (it.key()->hasUnreadBytes())
            continue;
        const QString &key = it.key()->addressKey();
        auto known = standings.find(key);
        if (known == standings.end())
            known = standings.insert(key, m_standing ? int(m_standing(it.key()->peer())) : int(Standing::Unknown));
        const int standing = known.value();
        const int count = m_openByAddress.value(key);
        // The newcomer's own address may give up its own oldest one.
        if (key != newcomerKey &&
            (standing < int(newcomer) || (standing == int(newcomer) && count <= newcomerCount)))
            continue;
        if (standing > victimStanding || (standing == victimStanding && count > victimCount) ||
            (standing == victimStanding && count == victimCount && it.value() < victimOrder)) {
            victim = it.key();
            victimStanding = standing;
            victimCount = count;
            victimOrder = it.value();
        }
    }
    if (!victim)
        return false;
    const int before = m_open;
    ++m_evicted;
    victim->evict();
    m_waiting.remove(victim);  // should the abort not have released it
    return m_open < before;
}
