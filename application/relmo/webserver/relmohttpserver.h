// TCP server of the web server: one QHttpSocket per connection, with the
// limits that protect the service (header size, body size, idle time, count
// of connections), then the handler tree.
#pragma once

#include <QHttpEngine/QHttpHandler>
#include <QHttpEngine/QHttpSocket>
#include <QTcpServer>
#include <QString>

struct RelmoHttpLimits {
    qint64 maxHeaderBytes = 16 * 1024;           // request line and headers; above: 431
    qint64 maxBodyBytes = 1024 * 1024;           // bodies read whole (JSON); above: 413
    qint64 maxStreamedBodyBytes = 4LL << 30;     // bodies a handler streams (upload); above: 413
    int idleTimeoutMs = 30000;                   // no byte for this long before the request is complete
    int maxConnections = 64;                     // open connections; more are answered 503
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

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    friend class RelmoHttpConnection;
    QHttpHandler *m_handler;
    RelmoHttpLimits m_limits;
    StreamPredicate m_streams = nullptr;
    int m_open = 0;
};
