// One class per schema of openapi.yaml, field for field; keep the two in
// agreement (tests/relmo_rest checks that they are).

#include "OAIStatusState.h"

namespace OpenAPI {

namespace {

const QLatin1String kTexts[] = {
    QLatin1String("StatusStateGood"),
    QLatin1String("StatusStateMaybe"),
    QLatin1String("StatusStateBad"),
    QLatin1String("StatusStateUnknown"),
};
static_assert(sizeof(kTexts) / sizeof(kTexts[0]) == OAIStatusState::textCount, "one text per value");

}  // namespace

OAIStatusState::OAIStatusState()
    : OAITextEnum(kTexts, textCount)
{
}

OAIStatusState::OAIStatusState(const QString &json)
    : OAIStatusState()
{
    this->fromJson(json);
}

OAIStatusState::~OAIStatusState() = default;

OAIStatusState::eOAIStatusState OAIStatusState::getValue() const
{
    return static_cast<eOAIStatusState>(valueNumber());
}

void OAIStatusState::setValue(const eOAIStatusState &value)
{
    setValueNumber(value);
}

}  // namespace OpenAPI
