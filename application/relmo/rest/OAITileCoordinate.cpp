// One class per schema of openapi.yaml, field for field; keep the two in
// agreement (tests/relmo_rest checks that they are).

#include "OAITileCoordinate.h"

namespace OpenAPI {

OAITileCoordinate::OAITileCoordinate() = default;

OAITileCoordinate::OAITileCoordinate(const QString &json)
    : OAITileCoordinate()
{
    this->fromJson(json);
}

OAITileCoordinate::~OAITileCoordinate() = default;

}  // namespace OpenAPI
