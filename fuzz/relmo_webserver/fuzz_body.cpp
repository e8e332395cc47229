// Request bodies as the request object checks them: parse, then the schema
// check of every record type a body can hold (JSON types, number ranges,
// text lengths and control characters) and the one check before a body is
// applied (schema, then what the record's own read refused).
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstddef>
#include <cstdint>

#include "OAIObject.h"
#include "OAISchemaCheck.h"
#include "OAISettings.h"
#include "OAITile.h"
#include "OAIVideoDevice.h"
#include "OAIFavoriteSource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The request object's order: raw byte order marks in strings escaped,
    // repeated keys refused first, then the depth of a body that does not parse.
    const QByteArray body = OpenAPI::OAIObject::keepByteOrderMarks(QByteArray(reinterpret_cast<const char *>(data), int(size)));
    if (!OpenAPI::OAIObject::isParsableJson(QString::fromUtf8(body))) {
        (void)OpenAPI::OAIObject::nestsDeeperThan(body, OpenAPI::OAIObject::kMaxNesting);
        return 0;
    }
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
        (void)OpenAPI::jsonSchemaRefusal(QString::fromLatin1(schema), value);
    }
    // Records with enumerations, nested records and lists of records.
    OpenAPI::OAITile tile;
    (void)OpenAPI::readRecordBody(QStringLiteral("Tile"), value, tile);
    OpenAPI::OAIVideoDevice device;
    (void)OpenAPI::readRecordBody(QStringLiteral("VideoDevice"), value, device);
    OpenAPI::OAISettings settings;
    (void)OpenAPI::readRecordBody(QStringLiteral("Settings"), value, settings);
    QList<OpenAPI::OAIFavoriteSource> favorites;
    (void)OpenAPI::readRecordList(QStringLiteral("FavoriteSource"), value, favorites);
    return 0;
}
