// One class per schema of openapi.yaml, field for field; keep the two in
// agreement (tests/relmo_rest checks that they are).

#include "OAIRateType.h"

namespace OpenAPI {

namespace {

const QLatin1String kTexts[] = {
    QLatin1String("NTSC Integer"),
    QLatin1String("NTSC Fractional"),
    QLatin1String("PAL"),
};
static_assert(sizeof(kTexts) / sizeof(kTexts[0]) == OAIRateType::textCount, "one text per value");

}  // namespace

OAIRateType::OAIRateType()
    : OAITextEnum(kTexts, textCount)
{
}

OAIRateType::OAIRateType(const QString &json)
    : OAIRateType()
{
    this->fromJson(json);
}

OAIRateType::~OAIRateType() = default;

OAIRateType::eOAIRateType OAIRateType::getValue() const
{
    return static_cast<eOAIRateType>(valueNumber());
}

void OAIRateType::setValue(const eOAIRateType &value)
{
    setValueNumber(value);
}

}  // namespace OpenAPI
