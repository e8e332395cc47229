// One class per schema of openapi.yaml, field for field; keep the two in
// agreement (tests/relmo_rest checks that they are).

#include "OAINdiSourceDiscovery.h"

namespace OpenAPI {

namespace {

const QLatin1String kTexts[] = {
    QLatin1String("NdiSourceDiscoveryAll"),
    QLatin1String("NdiSourceDiscoveryNames"),
    QLatin1String("NdiSourceDiscoveryNone"),
};
static_assert(sizeof(kTexts) / sizeof(kTexts[0]) == OAINdiSourceDiscovery::textCount, "one text per value");

}  // namespace

OAINdiSourceDiscovery::OAINdiSourceDiscovery()
    : OAITextEnum(kTexts, textCount)
{
}

OAINdiSourceDiscovery::OAINdiSourceDiscovery(const QString &json)
    : OAINdiSourceDiscovery()
{
    this->fromJson(json);
}

OAINdiSourceDiscovery::~OAINdiSourceDiscovery() = default;

OAINdiSourceDiscovery::eOAINdiSourceDiscovery OAINdiSourceDiscovery::getValue() const
{
    return static_cast<eOAINdiSourceDiscovery>(valueNumber());
}

void OAINdiSourceDiscovery::setValue(const eOAINdiSourceDiscovery &value)
{
    setValueNumber(value);
}

}  // namespace OpenAPI
