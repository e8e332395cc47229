// TCP server of the web server: one QHttpSocket per connection, with the
// limits that protect the service (header size and deadline, body size and
// rate, idle time, count of connections in all and per client address),
// the security headers on every reply, then the handler tree.
#pragma once

#include <QHash>
#include <QHostAddress>
#include <QHttpEngine/QHttpHandler>
#include <QHttpEngine/QHttpSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QString>

#include <functional>

struct RelmoHttpLimits {
    qint64 maxHeaderBytes = 16 * 1024;           // request line and headers; above: 431
    qint64 maxBodyBytes = 1024 * 1024;           // bodies read whole (JSON); above: 413
    qint64 maxStreamedBodyBytes = 4LL << 30;     // bodies a handler streams (upload); above: 413
    int idleTimeoutMs = 30000;                   // no byte for this long before the request is complete,
                                                 // or no byte of the reply leaves for this long
    int headDeadlineMs = 10000;                  // the whole head must arrive this soon after its first byte
    qint64 minBodyBytesPerSecond = 1024;         // a body slower than this over a window is cut off
    int bodyRateWindowMs = 10000;                // the window over which the body rate is taken
    int maxConnections = 64;                     // open connections; more are answered 503
    int maxConnectionsPerAddress = 16;           // open connections of one client address (IPv6: its /64)
    qint64 maxDiscardBytes = 16 * 1024 * 1024;   // after a refusal: request bytes read and dropped at most
    int lingerMs = 5000;                         // after a refusal: how long the rest of the request is drained
};

// The TCP socket of one connection. It adds the security headers to the
// first header block written on it (the reply's), whoever writes it.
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

    static const QByteArray kContentSecurityPolicy;  // this origin only

protected:
    qint64 writeData(const char *data, qint64 size) override;

private:
    std::function<bool()> m_closeHook;
    bool m_aborting = false;
    QByteArray m_head;  // the reply head while it is being written
    bool m_headDone = false;
};

// The request line and header lines of a request as they arrived (empty for a
// socket of another server): the parsed header map keeps one value per name,
// the login's checks need to see repeated headers.
QByteArray relmoRequestHeaderBlock(const QHttpSocket *socket);

class RelmoHttpServer : public QTcpServer {
    Q_OBJECT

public:
    // `streams(method, path)` tells which requests a handler reads while they
    // arrive; they are routed at once and get the larger body limit.
    using StreamPredicate = bool (*)(const QByteArray &method, const QString &path);

    explicit RelmoHttpServer(QHttpHandler *handler, QObject *parent = nullptr);

    void setLimits(const RelmoHttpLimits &limits) { m_limits = limits; }
    const RelmoHttpLimits &limits() const { return m_limits; }
    void setStreamPredicate(StreamPredicate predicate) { m_streams = predicate; }
    int openConnections() const { return m_open; }

    // The key under which connections of one client are counted.
    static QString addressKey(const QHostAddress &address);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    friend class RelmoHttpConnection;
    QHttpHandler *m_handler;
    RelmoHttpLimits m_limits;
    StreamPredicate m_streams = nullptr;
    int m_open = 0;
    QHash<QString, int> m_openByAddress;
};
