// Checks the JSON types of a request body against the schemas of the API
// description (the JSON twin openapi-schemas.json, embedded as a resource).
#pragma once

#include <QJsonValue>
#include <QString>

namespace OpenAPI {

// The longest text a schema that gives no maxLength takes.
constexpr int kMaxTextLength = 1024;

// True when every member of `value` that the schema names has the JSON type
// the schema gives it (nested objects and array items included) and lies
// within its bounds: numbers within minimum and maximum (and among the enum
// values of an integer that lists them), texts no longer than maxLength
// (kMaxTextLength without one) and free of control characters. Null members
// count as absent; members the schema does not name are ignored. `where`
// receives the path of the first member that does not fit.
bool jsonFitsSchema(const QString &schemaName, const QJsonValue &value, QString *where = nullptr);

// The values a member takes when its schema lists numbers ("2, 8 or 16"),
// for the member at `where` (a path as jsonFitsSchema gives it); empty for a
// member without such a list.
QString jsonSchemaChoices(const QString &schemaName, const QString &where);

}  // namespace OpenAPI
