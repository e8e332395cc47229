// The service's web server: the REST API under /v2 behind the login, the web
// user interface from the web root and /files/ from the html directory.
#pragma once

#include <QHostAddress>
#include <QObject>
#include <QSharedPointer>
#include <QString>

#include "relmohttpserver.h"

class RelmoAppModel;
class RelmoWebServerAuth;
namespace OpenAPI {
class OAIDefaultApiHandler;
class OAIApiRouter;
}  // namespace OpenAPI

class RelmoWebServer : public QObject {
    Q_OBJECT

public:
    static const char *const kRealm;

    // The service's server: the operation handler works on the model, the
    // password file lies in the model's configuration directory.
    RelmoWebServer(RelmoAppModel *model, QHostAddress address, int port, const QString &webRoot);
    // A server around any operation handler, with the password file in
    // `configDir` (used by the tests and benchmarks).
    RelmoWebServer(const QString &configDir, QSharedPointer<OpenAPI::OAIDefaultApiHandler> handler,
                   QHostAddress address, int port, const QString &webRoot);
    ~RelmoWebServer() override;

    bool start();
    quint16 serverPort() const;

    RelmoWebServerAuth *auth() const;
    RelmoHttpServer *httpServer() const;
    // Directory served under /files/ (default /var/www/html/).
    void setHtmlDirectory(const QString &dir);
    // Where the start-up tells the operator to read the initial password;
    // empty when the password has been changed.
    QString initialPasswordHint() const;
    // Why the login files could not be made (which file and the reason);
    // empty when they are in place. A service without them cannot be
    // opened and must not run.
    QString loginFilesError() const { return m_loginFilesError; }

private:
    struct Private;
    class WriteQueue;
    void build(const QString &configDir, QSharedPointer<OpenAPI::OAIDefaultApiHandler> handler, const QString &webRoot);

    RelmoAppModel *m_model = nullptr;
    QHostAddress m_address;
    int m_port = 0;
    QString m_loginFilesError;
    Private *d = nullptr;
};
