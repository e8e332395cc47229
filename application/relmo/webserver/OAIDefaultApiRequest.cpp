// The shared mechanics of the request object: headers, body reading and the
// reply writers. The per-operation readers and writers are generated
// (OAIDefaultApiRequest_ops.cpp).
#include "OAIDefaultApiRequest.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "OAIDefaultApiHandler.h"
#include "OAIObject.h"
#include "OAISchemaCheck.h"
#include "relmogzip.h"
#include "relmorequestcheck.h"

#include <QtDebug>

namespace OpenAPI {

OAIDefaultApiRequest::OAIDefaultApiRequest(QHttpSocket *s, QSharedPointer<OAIDefaultApiHandler> hdl)
    : QObject(s), socket(s), handler(std::move(hdl))
{
}

QMap<QString, QString> OAIDefaultApiRequest::getRequestHeaders() const
{
    QMap<QString, QString> requestHeaders;
    const QHttpHeaderMap headers = socket->headers();
    for (auto it = headers.begin(); it != headers.end(); ++it)
        requestHeaders.insert(QString::fromUtf8(it.key()), QString::fromUtf8(it.value()));
    return requestHeaders;
}

OAIDefaultApiRequest::~OAIDefaultApiRequest()
{
    disconnect();
}

void OAIDefaultApiRequest::setResponseHeaders(const QMultiMap<QString, QString> &headers)
{
    for (auto it = headers.begin(); it != headers.end(); ++it)
        responseHeaders.insert(it.key(), it.value());
}

void OAIDefaultApiRequest::setSocketResponseHeaders()
{
    QHttpHeaderMap map;
    for (auto it = responseHeaders.begin(); it != responseHeaders.end(); ++it)
        map.insert(QIByteArray(it.key().toUtf8()), it.value().toUtf8());
    socket->setHeaders(map);
}

void OAIDefaultApiRequest::closeSocket()
{
    if (socket->isOpen())
        socket->close();
}

void OAIDefaultApiRequest::sendCustomResponse(QByteArray &bytes, QNetworkReply::NetworkError)
{
    if (!socket->isOpen())
        return;
    socket->write(bytes);
    closeSocket();
}

void OAIDefaultApiRequest::sendCustomResponse(QIODevice *device, QNetworkReply::NetworkError)
{
    if (!socket->isOpen())
        return;
    QByteArray bytes = device ? device->readAll() : QByteArray();
    socket->write(bytes);
    closeSocket();
}

bool OAIDefaultApiRequest::readJsonBody(QJsonValue &out)
{
    // The server has refused bodies above its limit before routing (413), so
    // the whole body lies in the socket's buffer.
    // A raw U+FEFF that begins a text is kept as sent (Qt's parser would drop it).
    const QByteArray body = OAIObject::keepByteOrderMarks(socket->readAll());
    // Repeated keys are refused before Qt's parser sees them: it leaks the
    // value it replaces.
    QJsonParseError error{};
    const bool parsable = OAIObject::isParsableJson(QString::fromUtf8(body));
    const QJsonDocument doc = parsable ? QJsonDocument::fromJson(body, &error) : QJsonDocument();
    if (!parsable || error.error != QJsonParseError::NoError || doc.isNull()) {
        // Kept: JSON nested past the parser's depth is refused with the JSON reason of every other refused body, members the description leaves open included, not the library's page.
        if (OAIObject::nestsDeeperThan(body, OAIObject::kMaxNesting)) {
            writeJsonMessage(socket, QHttpSocket::BadRequest, "BAD REQUEST",
                             QStringLiteral("(body): arrays and objects nested deeper than %1 levels")
                                 .arg(OAIObject::kMaxNesting));
            return false;
        }
        if (socket->isOpen())
            socket->writeError(QHttpSocket::BadRequest);
        return false;
    }
    out = doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
    return true;
}

bool OAIDefaultApiRequest::acceptBody(const QString &refusal)
{
    if (refusal.isEmpty())
        return true;
    // Kept: a body with one member the service cannot take is refused whole, with that member named, rather than half-applied.
    writeJsonMessage(socket, QHttpSocket::BadRequest, "BAD REQUEST", refusal);
    return false;
}

void OAIDefaultApiRequest::writeJsonMessage(QHttpSocket *socket, int status, const QByteArray &reason,
                                            const QString &message)
{
    // Kept: each refusal (404 and 405 included) leaves one log line, so an operator sees why a client failed.
    qInfo().noquote() << "refused" << socket->method() << socket->path() << status << message;
    if (!socket->isOpen())
        return;
    const QByteArray body =
        QJsonDocument(QJsonObject{{QStringLiteral("message"), message}}).toJson(QJsonDocument::Compact);
    socket->setStatusCode(status, reason);
    socket->setHeader("Content-Type", "application/json");
    socket->setHeader("Content-Length", QByteArray::number(body.size()));
    socket->write(body);
    socket->close();
}

void OAIDefaultApiRequest::writePlain()
{
    if (!socket->isOpen())
        return;
    setSocketResponseHeaders();
    socket->writeHeaders();
    closeSocket();
}

void OAIDefaultApiRequest::writePlainError(const QString &message)
{
    if (!socket->isOpen())
        return;
    setSocketResponseHeaders();
    socket->setStatusCode(QHttpSocket::NotFound);
    socket->write(message.toUtf8());
    closeSocket();
}

void OAIDefaultApiRequest::writeJson(const QJsonValue &value)
{
    if (!socket->isOpen())
        return;
    const QByteArray body = value.isArray() ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Indented)
                                            : QJsonDocument(value.toObject()).toJson(QJsonDocument::Indented);
    // Kept: a reply past the bound is a fault of ours; 500 rather than a reply that can swell without limit.
    if (body.size() > RelmoRequestCheck::kMaxJsonReplyBytes) {
        qWarning() << "reply of" << body.size() << "bytes not sent for" << socket->path();
        socket->writeError(QHttpSocket::InternalServerError);
        return;
    }
    setSocketResponseHeaders();
    RelmoGzip::writeJsonBody(socket, body);
    closeSocket();
}

void OAIDefaultApiRequest::writeCount(qint32 count)
{
    if (!socket->isOpen())
        return;
    setSocketResponseHeaders();
    socket->write(QByteArray::number(count));
    closeSocket();
}

}  // namespace OpenAPI
