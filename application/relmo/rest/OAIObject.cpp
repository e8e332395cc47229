#include "OAIObject.h"

#include <QByteArray>
#include <QJsonParseError>

namespace OpenAPI {

QJsonObject OAIObject::parseObject(const QString &jsonString)
{
    QByteArray utf8 = jsonString.toUtf8();
    const int nul = utf8.indexOf('\0');
    if (nul >= 0)
        utf8.truncate(nul);
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(utf8, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return QJsonObject();
    return doc.object();
}

void OAIObject::fromJson(const QString &jsonString)
{
    jObj = parseObject(jsonString);
}

}  // namespace OpenAPI
