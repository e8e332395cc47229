// One class per schema of openapi.yaml, field for field; keep the two in
// agreement (tests/relmo_rest checks that they are).

#include "OAIIpConfig.h"

namespace OpenAPI {

namespace {

const QLatin1String kTexts[] = {
    QLatin1String("DHCP"),
    QLatin1String("Static"),
};
static_assert(sizeof(kTexts) / sizeof(kTexts[0]) == OAIIpConfig::textCount, "one text per value");

}  // namespace

OAIIpConfig::OAIIpConfig()
    : OAITextEnum(kTexts, textCount)
{
}

OAIIpConfig::OAIIpConfig(const QString &json)
    : OAIIpConfig()
{
    this->fromJson(json);
}

OAIIpConfig::~OAIIpConfig() = default;

OAIIpConfig::eOAIIpConfig OAIIpConfig::getValue() const
{
    return static_cast<eOAIIpConfig>(valueNumber());
}

void OAIIpConfig::setValue(const eOAIIpConfig &value)
{
    setValueNumber(value);
}

}  // namespace OpenAPI
