#include "OAISchemaCheck.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

#include "OAIApiDescription.h"

namespace OpenAPI {

namespace {

const QJsonObject &schemas()
{
    static const QJsonObject all = [] {
        initApiDescriptionResource();
        QFile file(QStringLiteral(":/relmo_rest/openapi-schemas.json"));
        if (!file.open(QIODevice::ReadOnly))
            return QJsonObject();
        return QJsonDocument::fromJson(file.readAll()).object();
    }();
    return all;
}

QJsonObject resolve(QJsonObject schema)
{
    for (int depth = 0; depth < 8; ++depth) {
        if (schema.contains(QStringLiteral("$ref"))) {
            const QString ref = schema.value(QStringLiteral("$ref")).toString();
            schema = schemas().value(ref.section(QLatin1Char('/'), -1)).toObject();
        } else if (schema.contains(QStringLiteral("allOf"))) {
            schema = schema.value(QStringLiteral("allOf")).toArray().first().toObject();
        } else {
            break;
        }
    }
    return schema;
}

// A number within the schema's minimum and maximum, and one of its enum
// values where it lists them.
bool inRange(const QJsonObject &schema, double value)
{
    const QJsonValue minimum = schema.value(QStringLiteral("minimum"));
    const QJsonValue maximum = schema.value(QStringLiteral("maximum"));
    if (minimum.isDouble() && value < minimum.toDouble())
        return false;
    if (maximum.isDouble() && value > maximum.toDouble())
        return false;
    const QJsonValue choices = schema.value(QStringLiteral("enum"));
    if (choices.isArray()) {
        for (const QJsonValue &choice : choices.toArray())
            if (choice.isDouble() && choice.toDouble() == value)
                return true;
        return false;
    }
    return true;
}

// A text no longer than the schema's maxLength (in characters; kMaxTextLength
// where it gives none) without control characters.
bool textFits(const QJsonObject &schema, const QString &text)
{
    const QJsonValue maxLength = schema.value(QStringLiteral("maxLength"));
    const int limit = maxLength.isDouble() ? maxLength.toInt() : kMaxTextLength;
    if (text.size() > limit)
        return false;
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (u < 0x20 || (u >= 0x7f && u <= 0x9f))
            return false;
    }
    return true;
}

bool fits(const QJsonObject &rawSchema, const QJsonValue &value, const QString &path, QString *where)
{
    if (value.isNull() || value.isUndefined())
        return true;
    const QJsonObject schema = resolve(rawSchema);
    const QString type = schema.value(QStringLiteral("type")).toString();
    bool ok = true;
    if (type == QLatin1String("object")) {
        ok = value.isObject();
        if (ok) {
            const QJsonObject props = schema.value(QStringLiteral("properties")).toObject();
            const QJsonObject object = value.toObject();
            for (auto it = object.begin(); it != object.end(); ++it) {
                if (props.contains(it.key())
                    && !fits(props.value(it.key()).toObject(), it.value(), path + QLatin1Char('.') + it.key(), where))
                    return false;
            }
        }
    } else if (type == QLatin1String("array")) {
        ok = value.isArray();
        if (ok) {
            const QJsonObject items = schema.value(QStringLiteral("items")).toObject();
            const QJsonArray array = value.toArray();
            for (int i = 0; i < array.size(); ++i) {
                // An array element may not be null: a list holds records or values.
                if (array.at(i).isNull()
                    || !fits(items, array.at(i), path + QStringLiteral("[%1]").arg(i), where)) {
                    if (where && where->isEmpty())
                        *where = path + QStringLiteral("[%1]").arg(i);
                    return false;
                }
            }
        }
    } else if (type == QLatin1String("string")) {
        ok = value.isString() && textFits(schema, value.toString());
    } else if (type == QLatin1String("boolean")) {
        ok = value.isBool();
    } else if (type == QLatin1String("number")) {
        ok = value.isDouble() && std::isfinite(value.toDouble()) && inRange(schema, value.toDouble());
    } else if (type == QLatin1String("integer")) {
        ok = value.isDouble() && std::isfinite(value.toDouble()) && value.toDouble() == std::floor(value.toDouble()) &&
             inRange(schema, value.toDouble());
    }
    if (!ok && where && where->isEmpty())
        *where = path.isEmpty() ? QStringLiteral("(body)") : path;
    return ok;
}

}  // namespace

bool jsonFitsSchema(const QString &schemaName, const QJsonValue &value, QString *where)
{
    const QJsonObject schema = schemas().value(schemaName).toObject();
    if (schema.isEmpty())
        return false;
    if (value.isNull() || value.isUndefined()) {
        if (where)
            *where = QStringLiteral("(body)");
        return false;
    }
    return fits(schema, value, QString(), where);
}

}  // namespace OpenAPI
