// A small blocking HTTP client for the tests: sends raw request bytes to a
// server on this thread's event loop and reads the reply until the server
// closes the connection.
#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

// Creates the process's QCoreApplication once (the tests run on its thread).
void ensureCoreApplication();

struct HttpReply {
    bool complete = false;  // the server closed the connection
    int status = 0;
    QByteArray statusLine;
    QList<QPair<QByteArray, QByteArray>> headers;  // in the order sent
    QByteArray body;
    QByteArray raw;

    QByteArray header(const QByteArray &name) const;
    int headerCount() const { return headers.size(); }
};

// Sends `request` in pieces (all at once when `pieces` is empty) and waits
// up to `timeoutMs` for the server to close the connection.
HttpReply sendRaw(quint16 port, const QList<QByteArray> &pieces, int timeoutMs = 20000);
HttpReply sendRaw(quint16 port, const QByteArray &request, int timeoutMs = 20000);
// The same from a given loopback source address (127.0.0.2, ...).
HttpReply sendRawFrom(const QString &source, quint16 port, const QByteArray &request, int timeoutMs = 20000);

// A blocking TCP connection to the loopback server at `port` (from the
// loopback `source` address when given), with send and receive time-outs
// of `timeoutMs`; the descriptor, or -1.
int connectLoopback(quint16 port, int timeoutMs, const QString &source = QString());

// Sends the whole request with blocking writes before it reads anything, as
// simple clients do (the exchange runs on a thread of its own while this
// thread's events are processed). `complete` only when the server ended the
// connection in order (not reset).
HttpReply sendBodyFirst(quint16 port, const QByteArray &request, int timeoutMs = 60000);
// The same from a given loopback source address (127.0.0.2, ...).
HttpReply sendBodyFirstFrom(const QString &source, quint16 port, const QByteArray &request, int timeoutMs = 60000);

// A request with the usual headers; `auth` is "user:password" for Basic, or
// empty for none; extra header lines end in \r\n. A PUT or POST gets
// Content-Type application/json unless the extra lines bring a Content-Type.
QByteArray makeRequest(const QByteArray &method, const QByteArray &path, const QByteArray &body = QByteArray(),
                       const QByteArray &auth = QByteArray(), const QByteArray &extraHeaders = QByteArray());
