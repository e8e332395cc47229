// One class per schema of openapi.yaml, field for field; keep the two in
// agreement (tests/relmo_rest checks that they are).

#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QString>

#include "OAIHelpers.h"
#include "OAIObject.h"
#include "OAITileAddress.h"

namespace OpenAPI {

// Address of one tile.
class OAITileCoordinate : public OAITileAddress {
public:
    OAITileCoordinate();
    explicit OAITileCoordinate(const QString &json);
    ~OAITileCoordinate() override;
};

}  // namespace OpenAPI

Q_DECLARE_METATYPE(OpenAPI::OAITileCoordinate)
