#include "OAIApiRouter.h"

#include <QMap>
#include <QRegularExpression>
#include <QUrl>

#include "OAIDefaultApiRequest.h"

namespace OpenAPI {

namespace {
const OAIApiOperation kOperations[] = {
#include "OAIApiOperations.inc"
};
}  // namespace

const QList<const OAIApiOperation *> &apiOperations()
{
    static const QList<const OAIApiOperation *> all = [] {
        QList<const OAIApiOperation *> list;
        for (const OAIApiOperation &op : kOperations)
            list.append(&op);
        return list;
    }();
    return all;
}

// ---- request handler -------------------------------------------------------

OAIApiRequestHandler::OAIApiRequestHandler(QObject *parent) : QHttpHandler(parent) {}

void OAIApiRequestHandler::process(QHttpSocket *socket, const QString &)
{
    bool streams = false;
    const QString path = OAIApiRouter::requestPath(socket);
    for (const OAIApiOperation *op : apiOperations())
        streams = streams || (op->streamsBody && socket->method() == op->method && path == QLatin1String(op->path));
    // The upload goes on at once and reads its body as it comes: waiting for all of it would hold gigabytes.
    if (streams || socket->bytesAvailable() >= socket->contentLength()) {
        emit requestReceived(socket);
        return;
    }
    connect(socket, &QIODevice::readChannelFinished, socket, [this, socket] { emit requestReceived(socket); },
            Qt::DirectConnection);
}

// ---- router ------------------------------------------------------------------

OAIApiRouter::OAIApiRouter()
{
    createApiHandlers();
}

OAIApiRouter::~OAIApiRouter() = default;

void OAIApiRouter::createApiHandlers()
{
    defaultApiHandler.reset(new OAIDefaultApiHandler());
}

void OAIApiRouter::setOAIDefaultApiHandler(QSharedPointer<OAIDefaultApiHandler> handler)
{
    defaultApiHandler = std::move(handler);
}

void OAIApiRouter::setUpRoutes()
{
    routes.clear();
    templates.clear();
    // Compiling a pattern costs far more than matching it: each is built here once.
    static const QRegularExpression placeholder(QStringLiteral("\\{([^\\/\\s]+)\\}"));
    for (const OAIApiOperation *op : apiOperations()) {
        const QString key = routeKey(QString::fromLatin1(op->method), QString::fromLatin1(op->path));
        if (op->paramCount == 0) {
            routes.insert(key, op);
            continue;
        }
        Template entry;
        entry.op = op;
        entry.prefix = key.left(key.indexOf(QStringLiteral("/{")));
        const QString pattern = QRegularExpression::escape(key)
                                    .replace(QStringLiteral("\\{"), QStringLiteral("{"))
                                    .replace(QStringLiteral("\\}"), QStringLiteral("}"))
                                    .replace(placeholder, QStringLiteral("([^\\/\\s]+)"))
                                // Decided: no trailing slash on templated paths either, as on the exact ones.
                                + QStringLiteral("$");
        entry.pattern = QRegularExpression(pattern);
        entry.pattern.optimize();
        templates.append(entry);
    }
}

QString OAIApiRouter::fromMethod(const QByteArray &method)
{
    static const char *const known[] = {"OPTIONS", "GET", "HEAD", "POST", "PUT", "DELETE", "TRACE", "CONNECT"};
    for (const char *m : known)
        if (method == m)
            return QString::fromLatin1(m);
    return QString();
}

// Decided: the key keeps the letter case of method and path, so a path is
// matched exactly as the API description spells it; a key in lower case
// would let PUT /v2/DEBUG write the debug record, a path no client is given.
QString OAIApiRouter::routeKey(const QString &method, const QString &path)
{
    return method + QLatin1Char(' ') + path;
}

QString OAIApiRouter::requestPath(QHttpSocket *socket)
{
    QByteArray raw = socket->path();
    const int query = raw.indexOf('?');
    if (query >= 0)
        raw.truncate(query);
    // A fragment is no part of the path either (RFC 3986), though no client should send one.
    const int fragment = raw.indexOf('#');
    if (fragment >= 0)
        raw.truncate(fragment);
    // Sounder: an encoded slash is no slash, so "/v2%2Fdebug" names no path
    // (404, as any other spelling): only the parts between are decoded, and
    // "%2F" stays as it was sent.
    static const QRegularExpression encodedSlash(QStringLiteral("%2F"), QRegularExpression::CaseInsensitiveOption);
    const QString text = QString::fromLatin1(raw);
    QString path;
    int from = 0;
    for (QRegularExpressionMatchIterator it = encodedSlash.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        path += QUrl::fromPercentEncoding(text.mid(from, m.capturedStart() - from).toLatin1()) + m.captured();
        from = m.capturedEnd();
    }
    return path + QUrl::fromPercentEncoding(text.mid(from).toLatin1());
}

const OAIApiOperation *OAIApiRouter::match(const QByteArray &method, const QString &path, QStringList *params) const
{
    const QString methodText = fromMethod(method);
    if (methodText.isEmpty())
        return nullptr;
    const QString key = routeKey(methodText, path);
    if (const OAIApiOperation *op = routes.value(key, nullptr))
        return op;
    for (const Template &entry : templates) {
        if (!key.startsWith(entry.prefix))
            continue;
        const QRegularExpressionMatch m = entry.pattern.match(key);
        if (!m.hasMatch())
            continue;
        if (params) {
            params->clear();
            for (int group = 1; group <= entry.pattern.captureCount(); ++group)
                params->append(m.captured(group));
        }
        return entry.op;
    }
    return nullptr;
}

void OAIApiRouter::dispatch(QHttpSocket *socket, const OAIApiOperation *op, const QStringList &params)
{
    auto *request = new OAIDefaultApiRequest(socket, defaultApiHandler);
    for (const char *type : op->contentTypes) {
        if (!type)
            continue;
        QMultiMap<QString, QString> header;
        header.insert(QStringLiteral("Content-Type"), QString::fromLatin1(type));
        request->setResponseHeaders(header);
    }
    op->call(request, params);
}

bool OAIApiRouter::isDecimalIndex(const QString &text)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    bool ok = false;
    text.toInt(&ok, 10);
    return ok && digits.match(text).hasMatch();
}

void OAIApiRouter::sendNotFound(QHttpSocket *socket, const QString &message)
{
    OAIDefaultApiRequest::writeJsonMessage(socket, QHttpSocket::NotFound, "NOT FOUND", message);
}

QByteArray OAIApiRouter::allowedMethods(const QString &path) const
{
    QList<QByteArray> allowed;
    for (const char *method : {"GET", "HEAD", "POST", "PUT"}) {
        // HEAD goes wherever GET goes.
        const QByteArray asked = qstrcmp(method, "HEAD") == 0 ? QByteArray("GET") : QByteArray(method);
        if (match(asked, path, nullptr))
            allowed.append(method);
    }
    return allowed.join(", ");
}

void OAIApiRouter::processRequest(QHttpSocket *socket)
{
    QStringList params;
    const QString path = requestPath(socket);
    // Kept: HTTP has every server that serves GET serve HEAD too (RFC 9110); routes list GET alone.
    // HEAD is the GET of the same path with its headers only: the connection
    // sends no body bytes for it.
    const QByteArray method = socket->method() == "HEAD" ? QByteArray("GET") : socket->method();
    if (const OAIApiOperation *op = match(method, path, &params)) {
        // Kept: an index that is not a decimal number names no entry (404), never entry 0.
        for (const QString &param : params) {
            if (!isDecimalIndex(param)) {
                sendNotFound(socket, QStringLiteral("No entry \"%1\": an index is a decimal number from 0.").arg(param));
                return;
            }
        }
        dispatch(socket, op, params);
        return;
    }
    // Kept: HTTP answers a known path asked with a wrong method 405 with Allow (RFC 9110), not 404.
    // A path that has operations, asked with another method: 405 naming those it has.
    const QByteArray allowed = allowedMethods(path);
    if (!allowed.isEmpty()) {
        socket->setHeader("Allow", allowed);
        OAIDefaultApiRequest::writeJsonMessage(socket, 405, "METHOD NOT ALLOWED",
                                               QStringLiteral("No operation %1 %2; the path takes %3.")
                                                   .arg(QString::fromLatin1(socket->method()), path,
                                                        QString::fromLatin1(allowed)));
        return;
    }
    // Kept: the 404 says why in the JSON shape of every other refusal.
    sendNotFound(socket, QStringLiteral("No operation %1 %2.").arg(QString::fromLatin1(socket->method()), path));
}

}  // namespace OpenAPI
