#include "webfixture.h"

#include <QDir>

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

void WebServerTest::startServer(QSharedPointer<OpenAPI::OAIDefaultApiHandler> handler, const RelmoHttpLimits *limits,
                                bool firstStart)
{
    const bool ownPassword = QFile::exists(configDir.filePath("password"));
    if (!firstStart && !ownPassword)
        writeFile(configDir.filePath("password"), RelmoWebServerAuth::hashPassword(kOperatorPassword).toUtf8() + "\n");
    writeFile(webRoot.filePath("index.html"), "<html>entry</html>");
    writeFile(webRoot.filePath("api/index.html"), "<html>api</html>");
    writeFile(htmlDir.filePath("relmo-ndi_upnp_ssdp_1.xml"), "<root>upnp</root>");
    if (!handler)
        handler.reset(new OpenAPI::OAIDefaultApiHandler);
    server.reset(new RelmoWebServer(configDir.path(), handler, QHostAddress::LocalHost, 0, webRoot.path()));
    server->setHtmlDirectory(htmlDir.path() + "/");
    if (limits)
        server->httpServer()->setLimits(*limits);
    ASSERT_TRUE(server->start());
    port = server->serverPort();
    if (firstStart)
        password = readFile(configDir.filePath("initial-password")).trimmed();
    else if (!ownPassword)
        password = kOperatorPassword;
}
