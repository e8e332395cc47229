// Request bodies as the request object checks them: parse, then the schema
// check of every record type a body can hold (JSON types, number ranges,
// text lengths and control characters).
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstddef>
#include <cstdint>

#include "OAIObject.h"
#include "OAISchemaCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body(reinterpret_cast<const char *>(data), int(size));
    // The request object's order: repeated keys are refused first.
    if (!OpenAPI::OAIObject::isParsableJson(QString::fromUtf8(body)))
        return 0;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError)
        return 0;
    static const char *const schemas[] = {"Tile", "Bank", "VideoDevice", "Settings", "SystemConfig", "SystemStatus",
                                          "SystemPassword", "TimeConfig", "Debug", "NetParams", "NetConfig",
                                          "NetStatus", "TileCoordinate", "FavoriteSource", "SystemDiscover"};
    const QJsonValue value = doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
    for (const char *schema : schemas) {
        // A refused member named by its path, and the numbers it takes.
        QString where;
        if (!OpenAPI::jsonFitsSchema(QString::fromLatin1(schema), value, &where))
            (void)OpenAPI::jsonSchemaChoices(QString::fromLatin1(schema), where);
    }
    return 0;
}
