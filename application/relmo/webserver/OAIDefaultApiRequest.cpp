// The shared mechanics of the request object: headers, body reading and the
// reply writers. The per-operation readers and writers are generated
// (OAIDefaultApiRequest_ops.cpp).
#include "OAIDefaultApiRequest.h"

#include <QJsonArray>
#include <QJsonDocument>

#include "OAIDefaultApiHandler.h"
#include "OAIObject.h"
#include "OAISchemaCheck.h"
#include "relmorequestcheck.h"

#include <QtDebug>

namespace OpenAPI {

OAIDefaultApiRequest::OAIDefaultApiRequest(QHttpSocket *s, QSharedPointer<OAIDefaultApiHandler> hdl)
    : QObject(s), socket(s), handler(std::move(hdl))
{
    const QHttpHeaderMap headers = socket->headers();
    for (auto it = headers.begin(); it != headers.end(); ++it)
        requestHeaders.insert(QString::fromUtf8(it.key()), QString::fromUtf8(it.value()));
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

bool OAIDefaultApiRequest::readJsonBody(const char *schema, bool expectArray, QJsonValue &out)
{
    // The server has refused bodies above its limit before routing (413), so
    // the whole body lies in the socket's buffer.
    const QByteArray body = socket->readAll();
    // Repeated keys are refused before Qt's parser sees them: it leaks the
    // value it replaces.
    QJsonParseError error{};
    const bool parsable = OAIObject::isParsableJson(QString::fromUtf8(body));
    const QJsonDocument doc = parsable ? QJsonDocument::fromJson(body, &error) : QJsonDocument();
    bool ok = parsable && error.error == QJsonParseError::NoError && !doc.isNull();
    if (ok) {
        out = expectArray ? QJsonValue(doc.array()) : QJsonValue(doc.object());
        // A body of the wrong top-level kind, or with a member of the wrong
        // JSON type, is refused rather than handed on half-read.
        ok = expectArray ? doc.isArray() : doc.isObject();
        if (ok && expectArray) {
            for (const QJsonValue &element : doc.array())
                ok = ok && element.isObject() && jsonFitsSchema(QString::fromLatin1(schema), element);
        } else if (ok) {
            QString where;
            ok = jsonFitsSchema(QString::fromLatin1(schema), out, &where);
            // A member that takes only a few numbers (the audio channel
            // counts the engines take) says which, so that a client can tell
            // the operator.
            const QString choices = ok ? QString() : jsonSchemaChoices(QString::fromLatin1(schema), where);
            if (!choices.isEmpty()) {
                if (socket->isOpen()) {
                    const QString member = where.startsWith(QLatin1Char('.')) ? where.mid(1) : where;
                    const QByteArray text = QStringLiteral("%1 must be %2.\n").arg(member, choices).toUtf8();
                    setSocketResponseHeaders();
                    socket->setStatusCode(QHttpSocket::BadRequest);
                    socket->setHeader("Content-Type", "text/plain; charset=utf-8");
                    socket->setHeader("Content-Length", QByteArray::number(text.size()));
                    socket->writeHeaders();
                    socket->write(text);
                    closeSocket();
                }
                return false;
            }
        }
    }
    if (!ok && socket->isOpen())
        socket->writeError(QHttpSocket::BadRequest);
    return ok;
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
    socket->setHeader("Content-Length", QByteArray::number(body.size()));
    socket->setHeader("Content-Type", "application/json");
    socket->write(body);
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
