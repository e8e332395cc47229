// One class per schema of openapi.yaml, field for field; keep the two in
// agreement (tests/relmo_rest checks that they are).

#include "OAIViewMode.h"

namespace OpenAPI {

namespace {

const QLatin1String kTexts[] = {
    QLatin1String("DeviceViewModeAll"),
    QLatin1String("DeviceViewModeBank1"),
    QLatin1String("DeviceViewModeBank2"),
    QLatin1String("DeviceViewModeBank3"),
    QLatin1String("DeviceViewModeBank4"),
};
static_assert(sizeof(kTexts) / sizeof(kTexts[0]) == OAIViewMode::textCount, "one text per value");

}  // namespace

OAIViewMode::OAIViewMode()
    : OAITextEnum(kTexts, textCount)
{
}

OAIViewMode::OAIViewMode(const QString &json)
    : OAIViewMode()
{
    this->fromJson(json);
}

OAIViewMode::~OAIViewMode() = default;

OAIViewMode::eOAIViewMode OAIViewMode::getValue() const
{
    return static_cast<eOAIViewMode>(valueNumber());
}

void OAIViewMode::setValue(const eOAIViewMode &value)
{
    setValueNumber(value);
}

}  // namespace OpenAPI
