// Checks the JSON types of a request body against the schemas of the API
// description (the JSON twin openapi-schemas.json, embedded as a resource).
#pragma once

#include <QJsonArray>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include "OAIHelpers.h"

namespace OpenAPI {

// The longest text a schema that gives no maxLength takes.
constexpr int kMaxTextLength = 1024;

// True when every member of `value` that the schema names has the JSON type
// the schema gives it (nested objects and array items included) and lies
// within its bounds (arrays no longer than maxItems): numbers within minimum and maximum (and among the enum
// values of an integer that lists them), texts no longer than maxLength in
// characters (code points; kMaxTextLength without one), free of control
// characters and of lone surrogates, and of the form of the schema's pattern
// where it gives one (read as the ECMA-262 expression it is, in Unicode
// mode, as a generated client reads it); a text member whose schema gives
// "x-refusal" is refused in those words. A null member never fits (no schema is
// nullable); members the schema does not name are ignored. `where` receives
// the path of the first member that does not fit.
bool jsonFitsSchema(const QString &schemaName, const QJsonValue &value, QString *where = nullptr);

// The values a member takes when its schema lists numbers ("2, 8 or 16"),
// for the member at `where` (a path as jsonFitsSchema gives it); empty for a
// member without such a list.
QString jsonSchemaChoices(const QString &schemaName, const QString &where);

// The first member of `value` that does not fit the schema, as
// "member: reason" ("audio.maxChannels: must be 2, 8 or 16", "(body): not an
// object"); empty when every member fits.
QString jsonSchemaRefusal(const QString &schemaName, const QJsonValue &value);

// What of a stored value the rules above take, for records kept under other
// rules (an older version's file, or one edited by hand): a text that does
// not fit its schema (length, control characters, lone surrogates) and a null
// member are left out, so that their defaults take their places; a null or
// refused item of a list is dropped, or, in a list of records, replaced by an
// empty record (`{}`), so that the items keep their positions; with
// `cutLists`, a list is cut to its maxItems (its first items stay). Numbers,
// booleans and the other JSON types are left to the records, which clamp or
// refuse them as they read. `removed` receives "path: reason" for each
// change, in the path form of jsonSchemaRefusal.
QJsonValue jsonFittedToSchema(const QString &schemaName, const QJsonValue &value, bool cutLists,
                              QStringList *removed = nullptr);

// The one check of a request body before anything of it is applied: first
// the JSON types and bounds of the description (values a record would clamp
// or take as 0), then what the record's own read refused (enumeration texts,
// date-times). Reads the body into `record`; returns "member: reason" for
// the first member that may not be applied, empty when the whole body may.
template <typename R>
QString readRecordBody(const QString &schemaName, const QJsonValue &json, R &record)
{
    const QString refusal = jsonSchemaRefusal(schemaName, json);
    if (!refusal.isEmpty())
        return refusal;
    fromJsonValue(record, json);
    return record.invalidMember();
}

// The same for a body that is a list of records: "[2].name: not a string".
template <typename R>
QString readRecordList(const QString &schemaName, const QJsonValue &json, QList<R> &list)
{
    if (!json.isArray())
        return QStringLiteral("(body): not an array");
    const QJsonArray array = json.toArray();
    for (int i = 0; i < array.size(); ++i) {
        R item;
        const QString refusal = array.at(i).isObject() ? readRecordBody(schemaName, array.at(i), item)
                                                       : QStringLiteral("(body): not an object");
        if (!refusal.isEmpty())
            return QStringLiteral("[%1]").arg(i) + (refusal.startsWith(QLatin1String("(body)")) ? refusal.mid(6)
                                                                                                  : QLatin1Char('.') + refusal);
        list.append(item);
    }
    return QString();
}

}  // namespace OpenAPI
