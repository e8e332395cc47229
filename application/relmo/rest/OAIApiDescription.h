// The embedded API description (OpenAPI 3.0.1, YAML).
#pragma once

#include <QByteArray>
#include <QString>

namespace OpenAPI {

// Resource path of the API description inside the program.
QString apiDescriptionResourcePath();  // ":/www/api/openapi.yaml"

// Makes sure the resource is registered (the library is static, so its
// resource initialiser is not linked in by itself). Safe to call repeatedly.
void initApiDescriptionResource();

// The document's bytes; empty if the resource is missing.
QByteArray apiDescription();

}  // namespace OpenAPI
