// One class per schema of openapi.yaml, field for field; keep the two in
// agreement (tests/relmo_rest checks that they are).

#include "OAIVideoConvertChoice.h"

namespace OpenAPI {

namespace {

const QLatin1String kTexts[] = {
    QLatin1String("VideoConvertActual"),
    QLatin1String("VideoConvertScale"),
};
static_assert(sizeof(kTexts) / sizeof(kTexts[0]) == OAIVideoConvertChoice::textCount, "one text per value");

}  // namespace

OAIVideoConvertChoice::OAIVideoConvertChoice()
    : OAITextEnum(kTexts, textCount)
{
}

OAIVideoConvertChoice::OAIVideoConvertChoice(const QString &json)
    : OAIVideoConvertChoice()
{
    this->fromJson(json);
}

OAIVideoConvertChoice::~OAIVideoConvertChoice() = default;

OAIVideoConvertChoice::eOAIVideoConvertChoice OAIVideoConvertChoice::getValue() const
{
    return static_cast<eOAIVideoConvertChoice>(valueNumber());
}

void OAIVideoConvertChoice::setValue(const eOAIVideoConvertChoice &value)
{
    setValueNumber(value);
}

}  // namespace OpenAPI
