// One class per schema of openapi.yaml, field for field; keep the two in
// agreement (tests/relmo_rest checks that they are).

#include "OAIDHCPState.h"

namespace OpenAPI {

namespace {

const QLatin1String kTexts[] = {
    QLatin1String("Disabled"),
    QLatin1String("Discover"),
    QLatin1String("Request"),
    QLatin1String("Bound"),
};
static_assert(sizeof(kTexts) / sizeof(kTexts[0]) == OAIDHCPState::textCount, "one text per value");

}  // namespace

OAIDHCPState::OAIDHCPState()
    : OAITextEnum(kTexts, textCount)
{
}

OAIDHCPState::OAIDHCPState(const QString &json)
    : OAIDHCPState()
{
    this->fromJson(json);
}

OAIDHCPState::~OAIDHCPState() = default;

OAIDHCPState::eOAIDHCPState OAIDHCPState::getValue() const
{
    return static_cast<eOAIDHCPState>(valueNumber());
}

void OAIDHCPState::setValue(const eOAIDHCPState &value)
{
    setValueNumber(value);
}

}  // namespace OpenAPI
