// REST request handler (waits for the body) and router (maps method and path
// onto one operation of the API).
#pragma once

#include <QHttpEngine/QHttpHandler>
#include <QHttpEngine/QHttpSocket>
#include <QHash>
#include <QRegularExpression>
#include <QRegularExpressionMatch>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

#include <functional>

#include "OAIDefaultApiHandler.h"

namespace OpenAPI {

class OAIDefaultApiRequest;

// One operation of the API: what the router needs to reach it.
struct OAIApiOperation {
    const char *operationId;
    const char *method;
    const char *path;  // as the API description writes it, e.g. /v2/video/device/{devIdx}
    const char *contentTypes[2];  // recorded in this order; null when unused
    int paramCount;
    bool streamsBody;  // the handler reads the body itself as it arrives
    const char *body;   // "", "rec:<Schema>", "list:<Schema>" or "upload"
    const char *reply;  // "plain", "count", "file", "rec:<Schema>" or "list:<Schema>"
    void (*call)(OAIDefaultApiRequest *request, const QStringList &params);
};

// Every operation of the API, in alphabetical order of operationId.
const QList<const OAIApiOperation *> &apiOperations();

// Hands a request under /v2 on once its declared body has arrived; requests
// whose handler streams the body are handed on as soon as the headers are in.
class OAIApiRequestHandler : public QHttpHandler {
    Q_OBJECT

public:
    explicit OAIApiRequestHandler(QObject *parent = nullptr);
    void process(QHttpSocket *socket, const QString &path) override;

signals:
    void requestReceived(QHttpSocket *socket);
};

class OAIApiRouter : public QObject {
    Q_OBJECT

public:
    OAIApiRouter();
    ~OAIApiRouter() override;

    void setOAIDefaultApiHandler(QSharedPointer<OAIDefaultApiHandler> handler);
    void setUpRoutes();
    void processRequest(QHttpSocket *socket);

    // The operation a request would reach, or null (404); `params` receives
    // the path parameters. Exposed for the routing table test.
    const OAIApiOperation *match(const QByteArray &method, const QString &path, QStringList *params) const;

    // The methods a path has operations for ("GET, HEAD, PUT"), as a 405
    // names them in Allow; empty for a path no operation has.
    QByteArray allowedMethods(const QString &path) const;

    // The path of a request as routed: without query string, percent-decoded.
    static QString requestPath(QHttpSocket *socket);
    // Whether a path parameter is a decimal index (digits only, within 32 bits).
    static bool isDecimalIndex(const QString &text);
    // 404 with {"message": message}.
    static void sendNotFound(QHttpSocket *socket, const QString &message);

protected:
    virtual void createApiHandlers();

private:
    // A path with parameters, made ready once when the routes are set up:
    // a request tries them in order and builds nothing of them itself.
    struct Template {
        const OAIApiOperation *op = nullptr;
        QString prefix;              // the route key up to its first parameter
        QRegularExpression pattern;  // the route key, one group per parameter in order
    };

    static QString fromMethod(const QByteArray &method);
    static QString routeKey(const QString &method, const QString &path);
    void dispatch(QHttpSocket *socket, const OAIApiOperation *op, const QStringList &params);

    QHash<QString, const OAIApiOperation *> routes;
    QList<Template> templates;
    QSharedPointer<OAIDefaultApiHandler> defaultApiHandler;
};

}  // namespace OpenAPI
