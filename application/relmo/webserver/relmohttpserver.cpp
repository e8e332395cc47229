#include "relmohttpserver.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include "OAIApiRouter.h"

namespace {
const char *const kHeaderBlockProperty = "relmoRequestHeaderBlock";
}

QByteArray relmoRequestHeaderBlock(const QHttpSocket *socket)
{
    return socket ? socket->property(kHeaderBlockProperty).toByteArray() : QByteArray();
}

// Watches one connection: counts header bytes before the HTTP socket parses
// them, checks the declared body against the limits, and closes connections
// that stay idle before their request is complete.
class RelmoHttpConnection : public QObject {
public:
    RelmoHttpConnection(RelmoHttpServer *server, QTcpSocket *tcp)
        : QObject(tcp), m_server(server), m_tcp(tcp)
    {
        ++m_server->m_open;
        m_idle.setSingleShot(true);
        m_idle.setInterval(m_server->m_limits.idleTimeoutMs);
        connect(&m_idle, &QTimer::timeout, this, [this] { m_tcp->abort(); });
        m_idle.start();
        // Connected before the HTTP socket's own slot, so it sees the bytes first.
        connect(tcp, &QTcpSocket::readyRead, this, &RelmoHttpConnection::beforeRead);
    }
    ~RelmoHttpConnection() override
    {
        if (m_server)
            --m_server->m_open;
    }

    void attach(QHttpSocket *http)
    {
        m_http = http;
        connect(http, &QHttpSocket::headersParsed, this, &RelmoHttpConnection::headersParsed);
        connect(http, &QIODevice::readChannelFinished, this, [this] { m_idle.stop(); });
    }

private:
    void beforeRead()
    {
        if (m_refused) {
            m_tcp->readAll();
            return;
        }
        m_idle.start();
        if (m_http && m_http->isHeadersParsed())
            return;
        const QByteArray fresh = m_tcp->peek(m_tcp->bytesAvailable());
        const QByteArray window = m_tail + fresh;
        const int end = window.indexOf("\r\n\r\n");
        const qint64 headerBytes = end >= 0 ? m_seen - m_tail.size() + end + 4 : m_seen + fresh.size();
        if (headerBytes > m_server->m_limits.maxHeaderBytes) {
            refuse("431 REQUEST HEADER FIELDS TOO LARGE");
            return;
        }
        m_seen += fresh.size();
        m_tail = window.right(3);
        if (!m_block.contains("\r\n\r\n")) {
            m_block += fresh;
            const int blockEnd = m_block.indexOf("\r\n\r\n");
            if (blockEnd >= 0)
                m_block.truncate(blockEnd + 4);
        }
    }

    void headersParsed()
    {
        const RelmoHttpLimits &limits = m_server->m_limits;
        m_http->setProperty(kHeaderBlockProperty, m_block);
        m_block.clear();
        const QString path = OpenAPI::OAIApiRouter::requestPath(m_http);
        if (!path.startsWith(QLatin1Char('/'))) {
            m_http->writeError(QHttpSocket::BadRequest);
            m_refused = true;
            return;
        }
        const bool streams = m_server->m_streams && m_server->m_streams(m_http->method(), path);
        const qint64 declared = m_http->contentLength();
        if (declared > (streams ? limits.maxStreamedBodyBytes : limits.maxBodyBytes)) {
            m_http->writeError(413, "PAYLOAD TOO LARGE");
            m_refused = true;
            return;
        }
        if (declared <= 0 || m_http->bytesAvailable() >= declared)
            m_idle.stop();
        m_server->m_handler->route(m_http, path.mid(1));
    }

    void refuse(const QByteArray &status)
    {
        m_refused = true;
        m_tcp->readAll();  // the HTTP socket never sees these bytes
        m_tcp->write("HTTP/1.0 " + status + "\r\nContent-Length: 0\r\n\r\n");
        m_tcp->disconnectFromHost();
    }

    QPointer<RelmoHttpServer> m_server;
    QTcpSocket *m_tcp;
    QHttpSocket *m_http = nullptr;
    QTimer m_idle;
    QByteArray m_tail;
    QByteArray m_block;  // request line and headers, for relmoRequestHeaderBlock
    qint64 m_seen = 0;
    bool m_refused = false;
};

RelmoHttpServer::RelmoHttpServer(QHttpHandler *handler, QObject *parent) : QTcpServer(parent), m_handler(handler) {}

void RelmoHttpServer::incomingConnection(qintptr descriptor)
{
    auto *tcp = new QTcpSocket(this);
    if (!tcp->setSocketDescriptor(descriptor)) {
        delete tcp;
        return;
    }
    connect(tcp, &QTcpSocket::disconnected, tcp, &QObject::deleteLater);
    if (m_open >= m_limits.maxConnections) {
        // Answer at once; what the client sends is read and dropped so that
        // the close is an orderly one.
        connect(tcp, &QTcpSocket::readyRead, tcp, [tcp] { tcp->readAll(); });
        QTimer::singleShot(m_limits.idleTimeoutMs, tcp, [tcp] { tcp->abort(); });
        tcp->write("HTTP/1.0 503 SERVICE UNAVAILABLE\r\nContent-Length: 0\r\n\r\n");
        tcp->disconnectFromHost();
        return;
    }
    auto *connection = new RelmoHttpConnection(this, tcp);
    // The HTTP socket takes the TCP socket as its own child; it is deleted
    // once the connection has ended, and with it the request object.
    auto *http = new QHttpSocket(tcp, this);
    disconnect(tcp, &QTcpSocket::disconnected, tcp, &QObject::deleteLater);
    connect(tcp, &QTcpSocket::disconnected, http, &QObject::deleteLater);
    connection->attach(http);
}
