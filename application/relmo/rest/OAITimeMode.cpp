// One class per schema of openapi.yaml, field for field; keep the two in
// agreement (tests/relmo_rest checks that they are).

#include "OAITimeMode.h"

namespace OpenAPI {

namespace {

const QLatin1String kTexts[] = {
    QLatin1String("Manual"),
    QLatin1String("Automatic"),
};
static_assert(sizeof(kTexts) / sizeof(kTexts[0]) == OAITimeMode::textCount, "one text per value");

}  // namespace

OAITimeMode::OAITimeMode()
    : OAITextEnum(kTexts, textCount)
{
}

OAITimeMode::OAITimeMode(const QString &json)
    : OAITimeMode()
{
    this->fromJson(json);
}

OAITimeMode::~OAITimeMode() = default;

OAITimeMode::eOAITimeMode OAITimeMode::getValue() const
{
    return static_cast<eOAITimeMode>(valueNumber());
}

void OAITimeMode::setValue(const eOAITimeMode &value)
{
    setValueNumber(value);
}

}  // namespace OpenAPI
