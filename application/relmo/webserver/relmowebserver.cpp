#include "relmowebserver.h"

#include <QElapsedTimer>
#include <QFile>
#include "relmofilehandler.h"
#include <QHttpEngine/QHttpHandler>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QQueue>
#include <QRegExp>
#include <QSet>
#include <QtDebug>

#include <sys/socket.h>

#include "OAIApiDescription.h"
#include "OAIApiRouter.h"
#include "relmowebserverauth.h"

// The web user interface lives in this static library's resources.
static void initWebUiResource()
{
    Q_INIT_RESOURCE(www);
}

const char *const RelmoWebServer::kRealm = "ZUK Relmo|NDI 3G";

namespace {

// The top of the handler tree: login first, then the redirects, then the
// sub-handlers, each pattern searched in the path without its leading "/".
class RelmoTopHandler : public QHttpHandler {
public:
    RelmoWebServerAuth *auth = nullptr;
    QList<QPair<QRegExp, QString>> redirects;
    QList<QPair<QRegExp, QHttpHandler *>> subHandlers;

    void process(QHttpSocket *socket, const QString &path) override
    {
        if (auth && !auth->process(socket, path))
            return;  // answered, or on with routeOn once its password check passed
        routeOn(socket, path);
    }

    // Everything after the login.
    void routeOn(QHttpSocket *socket, const QString &path)
    {
        for (const auto &redirect : redirects) {
            if (redirect.first.indexIn(path) != -1) {
                socket->writeRedirect(redirect.second.toUtf8());
                return;
            }
        }
        for (const auto &sub : subHandlers) {
            QRegExp pattern = sub.first;
            const int at = pattern.indexIn(path);
            if (at == -1)
                continue;
            sub.second->route(socket, path.mid(at + pattern.matchedLength()));
            return;
        }
        socket->writeError(QHttpSocket::NotFound);
    }
};

bool streamsBody(const QByteArray &method, const QString &path)
{
    for (const OpenAPI::OAIApiOperation *op : OpenAPI::apiOperations())
        if (op->streamsBody && method == op->method && path == QLatin1String(op->path))
            return true;
    return false;
}

}  // namespace

// Writes take their turn here, on the one event loop, a bounded slice per
// pass: the reads that arrive meanwhile (GET, HEAD and the previews, which
// take their list as a PUT body) are answered at once from what is stored,
// between two slices, instead of waiting for every write that reached the
// loop first. A slice runs writes one after the other, in the order their
// bodies were complete, until kSliceUs have passed (at least one write); the
// model's changes, the order of the acknowledgements (the saver answers in
// the order of its stamps) and the acknowledgement once on disk are the
// router's as before. Kept on the loop, not on a thread of their own: the
// model, its banks and their tasks live on this thread, and a write merged
// elsewhere would have to lock every read.
class RelmoWebServer::WriteQueue : public QObject {
public:
    static constexpr qint64 kSliceUs = 100;

    explicit WriteQueue(OpenAPI::OAIApiRouter *router) : m_router(router)
    {
        // The upload reads its body as it arrives, from the moment its head
        // is in: it goes on at once too, so that the body never waits in
        // memory for its turn.
        for (const OpenAPI::OAIApiOperation *op : OpenAPI::apiOperations())
            if (op->streamsBody || (qstrcmp(op->method, "GET") != 0 && qstrncmp(op->operationId, "get", 3) == 0))
                m_direct.insert(QString::fromLatin1(op->method) + QLatin1Char(' ') + QString::fromLatin1(op->path));
    }

    void take(QHttpSocket *socket)
    {
        if (!isWrite(socket)) {
            m_router->processRequest(socket);
            return;
        }
        m_waiting.enqueue(QPointer<QHttpSocket>(socket));
        schedule();
    }

private:
    bool isWrite(QHttpSocket *socket) const
    {
        const QByteArray method = socket->method();
        if (method == "GET" || method == "HEAD")
            return false;
        // Paths match in their letter case, as the router matches them.
        const QString path = OpenAPI::OAIApiRouter::requestPath(socket);
        return !m_direct.contains(QString::fromLatin1(method) + QLatin1Char(' ') + path);
    }

    void schedule()
    {
        if (m_scheduled || m_waiting.isEmpty())
            return;
        m_scheduled = true;
        QMetaObject::invokeMethod(this, [this] { runSlice(); }, Qt::QueuedConnection);
    }

    void runSlice()
    {
        m_scheduled = false;
        QElapsedTimer slice;
        slice.start();
        do {
            const QPointer<QHttpSocket> socket = m_waiting.dequeue();
            // A client that left before its turn has nothing to be answered.
            if (socket && socket->isOpen())
                m_router->processRequest(socket);
        } while (!m_waiting.isEmpty() && slice.nsecsElapsed() < kSliceUs * 1000);
        schedule();
    }

    OpenAPI::OAIApiRouter *m_router;
    QSet<QString> m_direct;  // "METHOD /path" of the reads that take a body, and the upload
    QQueue<QPointer<QHttpSocket>> m_waiting;
    bool m_scheduled = false;
};

struct RelmoWebServer::Private {
    RelmoTopHandler handler;
    RelmoHttpServer server{&handler};
    RelmoFileHandler webRootHandler;
    RelmoFileHandler htmlHandler;
    RelmoWebServerAuth auth{QString::fromUtf8(kRealm)};
    OpenAPI::OAIApiRequestHandler *requestHandler = nullptr;
    OpenAPI::OAIApiRouter *router = nullptr;
    RelmoWebServer::WriteQueue *writes = nullptr;
};

RelmoWebServer::RelmoWebServer(const QString &configDir, QSharedPointer<OpenAPI::OAIDefaultApiHandler> handler,
                               QHostAddress address, int port, const QString &webRoot)
    : m_address(std::move(address)), m_port(port)
{
    build(configDir, std::move(handler), webRoot);
}

void RelmoWebServer::build(const QString &configDir, QSharedPointer<OpenAPI::OAIDefaultApiHandler> handler,
                           const QString &webRoot)
{
    OpenAPI::initApiDescriptionResource();
    static const bool uiReady = (initWebUiResource(), true);
    Q_UNUSED(uiReady);
    d = new Private;
    d->requestHandler = new OpenAPI::OAIApiRequestHandler;
    d->router = new OpenAPI::OAIApiRouter;
    d->router->setOAIDefaultApiHandler(std::move(handler));
    d->router->setUpRoutes();
    d->writes = new WriteQueue(d->router);
    WriteQueue *writes = d->writes;
    // Reads go to the router at once; writes wait for their slice
    // (WriteQueue) instead of being routed inside the socket's signal, so
    // that a read never waits behind a storm of writes.
    connect(d->requestHandler, &OpenAPI::OAIApiRequestHandler::requestReceived, d->requestHandler,
            [writes](QHttpSocket *socket) { writes->take(socket); }, Qt::DirectConnection);
    d->handler.subHandlers.append({QRegExp(QStringLiteral("^v2")), d->requestHandler});
    setHtmlDirectory(QStringLiteral("/var/www/html/"));
    d->handler.subHandlers.append({QRegExp(QStringLiteral("^files/")), &d->htmlHandler});
    d->handler.redirects.append(
        {QRegExp(QStringLiteral("^relmo-ndi_upnp_ssdp_1.xml")), QStringLiteral("/files/relmo-ndi_upnp_ssdp_1.xml")});
    d->webRootHandler.setDocumentRoot(webRoot);
    d->handler.subHandlers.append({QRegExp(QString()), &d->webRootHandler});
    d->handler.redirects.append({QRegExp(QStringLiteral("^api[/]{0,1}$")), QStringLiteral("/api/index.html")});
    d->handler.redirects.append({QRegExp(QStringLiteral("^[/]{0,1}$")), QStringLiteral("/index.html")});

    // The login is always on, not only when a password file exists: a service
    // on a network with no login is open to anyone there. Without a usable
    // password file an initial random password is made, the API key too.
    d->auth.setFilePath(configDir, QStringLiteral("password"));
    if (!d->auth.ensureLoginFiles(nullptr, &m_loginFilesError))
        qCritical().noquote() << "error:" << m_loginFilesError;
    const QString hash = d->auth.hashedPasswordFromFile();
    if (!hash.isEmpty())
        d->auth.add(QStringLiteral("admin"), hash);
    d->auth.setRouter(d->router);
    d->handler.auth = &d->auth;
    RelmoTopHandler *top = &d->handler;
    d->auth.setContinuation([top](QHttpSocket *socket, const QString &path) { top->routeOn(socket, path); });
    RelmoWebServerAuth *auth = &d->auth;
    d->server.setStanding([auth](const QHostAddress &address) { return auth->standing(address); });
    d->server.setProofTest([auth](const QByteArray &head) { return auth->proofOf(head); });
    d->server.setStreamPredicate(&streamsBody);
    // The largest software upload, in bytes (default 1 GiB).
    bool ok = false;
    const qint64 maxUpload = qEnvironmentVariable("ZUK_RELMO_MAX_UPLOAD_BYTES").toLongLong(&ok);
    if (ok && maxUpload > 0) {
        RelmoHttpLimits limits = d->server.limits();
        limits.maxStreamedBodyBytes = maxUpload;
        d->server.setLimits(limits);
    }
}

RelmoWebServer::~RelmoWebServer()
{
    if (!d)
        return;
    d->server.close();
    delete d->writes;
    delete d->requestHandler;
    delete d->router;
    delete d;
    d = nullptr;
}

bool RelmoWebServer::start()
{
    if (!d)
        return false;
    if (d->server.isListening())
        d->server.close();
    // The connection cap fits the descriptors this process may open, after
    // what the model and engines hold already (logged).
    d->server.fitLimitsToDescriptors();
    if (!d->server.listen(m_address, quint16(m_port & 0xffff)))
        return false;
    // Qt listens with a queue of 50 connections not yet accepted: clients
    // that open connections again and again as soon as they are cut keep
    // such a queue full, and a newcomer's connection is then dropped by the
    // kernel and retried only seconds later. A longer queue (the kernel caps
    // it at net.core.somaxconn) takes it in its turn.
    if (::listen(int(d->server.socketDescriptor()), 4096) != 0)
        qWarning() << "the web server's listen queue stays at its default length";
    return true;
}

quint16 RelmoWebServer::serverPort() const
{
    return d ? d->server.serverPort() : 0;
}

RelmoWebServerAuth *RelmoWebServer::auth() const
{
    return d ? &d->auth : nullptr;
}

RelmoHttpServer *RelmoWebServer::httpServer() const
{
    return d ? &d->server : nullptr;
}

void RelmoWebServer::setHtmlDirectory(const QString &dir)
{
    d->htmlHandler.setDocumentRoot(dir);
}

QString RelmoWebServer::initialPasswordHint() const
{
    if (!d || !QFile::exists(d->auth.initialPasswordFilePath()))
        return QString();
    return d->auth.initialPasswordFilePath();
}
