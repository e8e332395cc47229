/*
 * Sends requests to a server on the loopback address and turns the bytes that come back into an
 * HttpReply. One route uses a QTcpSocket and keeps this thread's event loop turning, so that a
 * server living on the same thread can answer. The other does plain blocking socket calls on a
 * second thread while the calling thread processes events. Both collect the raw reply until the
 * connection ends or time runs out and then pass it to the same parser. Both need a
 * QCoreApplication to exist for the event processing.
 */
#include "httpclient.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QTcpSocket>
#include <QTimer>

#include <atomic>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

void ensureCoreApplication()
{
    // QCoreApplication keeps references to argc and argv for as long as it lives, so they are
    // static rather than locals.
    static int argc = 1;
    static char name[] = "relmo_tests";
    static char *argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
}

// Names are compared without regard to case and the first match wins. A missing header gives a
// null array.
QByteArray HttpReply::header(const QByteArray &name) const
{
    for (const auto &h : headers)
        if (h.first.toLower() == name.toLower())
            return h.second;
    return QByteArray();
}

// Splits at the first blank line. Without one, the whole input counts as head and the body stays
// empty, so a reply cut short can still be examined. "HTTP/1.1 200 OK" gives status 200; a second
// word that is no number gives 0. The body is kept as received, without undoing any transfer
// encoding.
static HttpReply parse(const QByteArray &raw, bool complete)
{
    HttpReply reply;
    reply.raw = raw;
    reply.complete = complete;
    const int end = raw.indexOf("\r\n\r\n");
    const QByteArray head = end >= 0 ? raw.left(end) : raw;
    reply.body = end >= 0 ? raw.mid(end + 4) : QByteArray();
    const QList<QByteArray> lines = head.split('\n');
    if (lines.isEmpty())
        return reply;
    reply.statusLine = lines.first().trimmed();
    const QList<QByteArray> parts = reply.statusLine.split(' ');
    if (parts.size() >= 2)
        reply.status = parts.at(1).toInt();
    for (int i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const int colon = line.indexOf(':');
        // Only the first colon separates, so a value may contain more of them. Lines with no colon
        // or no name are dropped.
        if (colon > 0)
            reply.headers.append({line.left(colon), line.mid(colon + 1).trimmed()});
    }
    return reply;
}

static HttpReply send(const QString &source, quint16 port, const QList<QByteArray> &pieces, int timeoutMs)
{
    QTcpSocket socket;
    if (!source.isEmpty())
        socket.bind(QHostAddress(source));
    QByteArray raw;
    bool closed = false;
    QEventLoop loop;
    QObject::connect(&socket, &QTcpSocket::readyRead, [&] { raw += socket.readAll(); });
    QObject::connect(&socket, &QTcpSocket::disconnected, [&] {
        raw += socket.readAll();
        closed = true;
        loop.quit();
    });
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    // This single deadline covers connecting, sending and waiting for the reply together.
    timeout.start(timeoutMs);
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    for (const QByteArray &piece : pieces) {
        while (!closed && socket.state() != QAbstractSocket::ConnectedState && timeout.isActive())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (closed)
            break;
        socket.write(piece);
        socket.flush();
        // Let the server see each piece on its own.
        if (pieces.size() > 1) {
            QElapsedTimer t;
            t.start();
            while (t.elapsed() < 30)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
    }
    // Calling quit() on a loop that is not running has no effect, so a connection that has already
    // closed must not enter exec(), which would then wait for the deadline.
    if (!closed && timeout.isActive())
        loop.exec();
    // The handlers go first, because abort() can emit disconnected and would then set closed for a
    // connection the server had left open.
    QObject::disconnect(&socket, nullptr, nullptr, nullptr);
    socket.abort();
    return parse(raw, closed);
}

HttpReply sendRaw(quint16 port, const QList<QByteArray> &pieces, int timeoutMs)
{
    return send(QString(), port, pieces, timeoutMs);
}

HttpReply sendRawFrom(const QString &source, quint16 port, const QByteArray &request, int timeoutMs)
{
    return send(source, port, QList<QByteArray>{request}, timeoutMs);
}

HttpReply sendRaw(quint16 port, const QByteArray &request, int timeoutMs)
{
    return sendRaw(port, QList<QByteArray>{request}, timeoutMs);
}

// The caller owns the returned descriptor and has to close it; the failure paths close it here.
int connectLoopback(quint16 port, int timeoutMs, const QString &source)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return -1;
    // The limit is split into seconds and microseconds: 2500 ms becomes 2 s and 500000 µs.
    timeval limit{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    sockaddr_in from{};
    from.sin_family = AF_INET;
    const bool bound = source.isEmpty() ||
                       (::inet_pton(AF_INET, source.toLatin1().constData(), &from.sin_addr) == 1 &&
                        ::bind(fd, reinterpret_cast<const sockaddr *>(&from), sizeof from) == 0);
    if (!bound || ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

HttpReply sendBodyFirst(quint16 port, const QByteArray &request, int timeoutMs)
{
    return sendBodyFirstFrom(QString(), port, request, timeoutMs);
}

HttpReply sendBodyFirstFrom(const QString &source, quint16 port, const QByteArray &request, int timeoutMs)
{
    std::atomic<bool> done{false};
    QByteArray raw;
    bool orderly = false;
    // raw and orderly are plain variables written by this thread. The caller reads them only after
    // join(), and done is the one value shared while both run.
    std::thread client([&] {
        const int fd = connectLoopback(port, timeoutMs, source);
        if (fd >= 0) {
            const char *at = request.constData();
            size_t left = size_t(request.size());
            while (left > 0) {
                // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a
                // SIGPIPE that would end the process. A partial send moves on by what was taken.
                // After an error the reading below still runs, so a reply sent early can be
                // collected.
                const ssize_t sent = ::send(fd, at, left, MSG_NOSIGNAL);
                if (sent <= 0)
                    break;
                at += sent;
                left -= size_t(sent);
            }
            char buffer[65536];
            for (;;) {
                const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
                if (got <= 0) {
                    // Zero means the server ended the connection in order; a negative result is a
                    // reset, a time-out or another error.
                    orderly = got == 0;
                    break;
                }
                raw.append(buffer, int(got));
            }
        }
        if (fd >= 0)
            ::close(fd);
        // Set also when the connection failed, or the loop below would not end.
        done = true;
    });
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    client.join();
    return parse(raw, orderly);
}

QByteArray makeRequest(const QByteArray &method, const QByteArray &path, const QByteArray &body,
                       const QByteArray &auth, const QByteArray &extraHeaders)
{
    QByteArray r = method + ' ' + path + " HTTP/1.1\r\nHost: localhost\r\n";
    if (!auth.isEmpty())
        r += "Authorization: Basic " + auth.toBase64() + "\r\n";
    r += extraHeaders;
    // The service takes bodies of its operations as JSON only.
    if ((method == "PUT" || method == "POST") && !extraHeaders.toLower().contains("content-type:"))
        r += "Content-Type: application/json\r\n";
    // The test is for null, not empty: a GET with the default body gets no Content-Length, while
    // one with an empty but non-null body gets "Content-Length: 0".
    if (!body.isNull() || method == "PUT" || method == "POST")
        r += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    r += "\r\n" + body;
    return r;
}
