// One class per schema of openapi.yaml, field for field; keep the two in
// agreement (tests/relmo_rest checks that they are).

#include "OAIInterfaceSetupState.h"

namespace OpenAPI {

namespace {

const QLatin1String kTexts[] = {
    QLatin1String("Uninitialized"),
    QLatin1String("Preparing"),
    QLatin1String("Complete"),
};
static_assert(sizeof(kTexts) / sizeof(kTexts[0]) == OAIInterfaceSetupState::textCount, "one text per value");

}  // namespace

OAIInterfaceSetupState::OAIInterfaceSetupState()
    : OAITextEnum(kTexts, textCount)
{
}

OAIInterfaceSetupState::OAIInterfaceSetupState(const QString &json)
    : OAIInterfaceSetupState()
{
    this->fromJson(json);
}

OAIInterfaceSetupState::~OAIInterfaceSetupState() = default;

OAIInterfaceSetupState::eOAIInterfaceSetupState OAIInterfaceSetupState::getValue() const
{
    return static_cast<eOAIInterfaceSetupState>(valueNumber());
}

void OAIInterfaceSetupState::setValue(const eOAIInterfaceSetupState &value)
{
    setValueNumber(value);
}

}  // namespace OpenAPI
