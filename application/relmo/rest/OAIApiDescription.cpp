/*
 * Registers the compiled-in Qt resource on demand and reads the whole API description from it
 * again at each call.
 */
#include "OAIApiDescription.h"

#include <QFile>

// Stays outside the namespace because Q_INIT_RESOURCE cannot be used inside one.
static void initOpenApiQrc()
{
    Q_INIT_RESOURCE(openapi);
}

namespace OpenAPI {

QString apiDescriptionResourcePath()
{
    return QStringLiteral(":/www/api/openapi.yaml");
}

void initApiDescriptionResource()
{
    static const bool done = (initOpenApiQrc(), true);
    (void)done;
}

QByteArray apiDescription()
{
    initApiDescriptionResource();
    QFile file(apiDescriptionResourcePath());
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

}  // namespace OpenAPI
