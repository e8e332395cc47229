// A web server on a free loopback port with its own configuration
// directory, web root and html directory, around any operation handler.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QSharedPointer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <sys/stat.h>

#include "OAIDefaultApiHandler.h"
#include "httpclient.h"
#include "relmowebserver.h"
#include "relmowebserverauth.h"

void writeFile(const QString &path, const QByteArray &bytes);

// A reply without header lines of its own and without body, as the server
// sends it: the status line and the security headers every reply carries.
inline QByteArray bareReply(const QByteArray &statusLine)
{
    return statusLine + "\r\nX-Frame-Options: DENY\r\nX-Content-Type-Options: nosniff\r\nContent-Security-Policy: "
           + RelmoHttpTcpSocket::kContentSecurityPolicy + "\r\n\r\n";
}
constexpr int kSecurityHeaderCount = 3;
// A reply to a request that signed in with the password and carried no
// device cookie also carries one (the login's header, after the security
// headers): the reply as its handler framed it, without that line.
inline QByteArray withoutDeviceCookie(QByteArray raw)
{
    const int head = raw.indexOf("\r\n\r\n");
    const int at = raw.indexOf("\r\nSet-Cookie: relmo-device=");
    if (at >= 0 && at < head)
        raw.remove(at, raw.indexOf("\r\n", at + 2) - at);
    return raw;
}
QByteArray readFile(const QString &path);

// The permission bits of a file, 0 when it cannot be read.
inline mode_t fileMode(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    return st.st_mode & 0777;
}

class WebServerTest : public ::testing::Test {
protected:
    void SetUp() override { ensureCoreApplication(); }
    void TearDown() override { server.reset(); }

    // Builds and starts the server; the handler defaults to the base handler.
    // Unless `firstStart` or the test stored a password of its own, an operator
    // password (kOperatorPassword) is stored first, as on a unit whose initial
    // password has been replaced.
    void startServer(QSharedPointer<OpenAPI::OAIDefaultApiHandler> handler = {}, const RelmoHttpLimits *limits = nullptr,
                     bool firstStart = false);
    static constexpr const char *kOperatorPassword = "operator-password";

    QByteArray adminAuth() const { return "admin:" + password; }
    HttpReply get(const QByteArray &path, const QByteArray &extra = QByteArray())
    {
        return sendRaw(port, makeRequest("GET", path, QByteArray(), adminAuth(), extra));
    }
    HttpReply put(const QByteArray &path, const QByteArray &body, const QByteArray &extra = QByteArray())
    {
        return sendRaw(port, makeRequest("PUT", path, body, adminAuth(), extra));
    }

    // Connects `a` and `b` to the server and waits until it holds both.
    void openTwoConnections(QTcpSocket &a, QTcpSocket &b)
    {
        a.connectToHost("127.0.0.1", port);
        b.connectToHost("127.0.0.1", port);
        ASSERT_TRUE(a.waitForConnected(5000));
        ASSERT_TRUE(b.waitForConnected(5000));
        while (server->httpServer()->openConnections() < 2)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    // Serves until `done()` holds, at most `ms`; whether it held.
    static bool serveUntil(const std::function<bool()> &done, int ms = 60000)
    {
        QElapsedTimer clock;
        clock.start();
        while (!done()) {
            if (clock.elapsed() >= ms)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        return true;
    }
    // Serves while `client` stays connected (at most `ms`), sending what it
    // has still to send; everything it received.
    static QByteArray serveUntilClosed(QTcpSocket &client, int ms = 120000)
    {
        QByteArray raw;
        QElapsedTimer clock;
        clock.start();
        while (client.state() == QAbstractSocket::ConnectedState && clock.elapsed() < ms) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            if (!client.waitForBytesWritten(10))
                client.waitForReadyRead(10);
            raw += client.readAll();
        }
        return raw + client.readAll();
    }
    // Serves until the server holds at most `count` open connections.
    void waitForOpenConnectionsAtMost(int count)
    {
        while (server->httpServer()->openConnections() > count)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }

    QTemporaryDir configDir;
    QTemporaryDir webRoot;
    QTemporaryDir htmlDir;
    std::unique_ptr<RelmoWebServer> server;
    quint16 port = 0;
    QByteArray password;  // the initial password the server made
};
