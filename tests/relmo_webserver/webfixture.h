// A web server on a free loopback port with its own configuration
// directory, web root and html directory, around any operation handler.
#pragma once

#include <QCoreApplication>
#include <QFile>
#include <QHostAddress>
#include <QSharedPointer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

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
QByteArray readFile(const QString &path);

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

    QTemporaryDir configDir;
    QTemporaryDir webRoot;
    QTemporaryDir htmlDir;
    std::unique_ptr<RelmoWebServer> server;
    quint16 port = 0;
    QByteArray password;  // the initial password the server made
};
