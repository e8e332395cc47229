// One class per schema of openapi.yaml, field for field; keep the two in
// agreement (tests/relmo_rest checks that they are).

#include "OAIBankBufferLevel.h"

namespace OpenAPI {

namespace {

const QLatin1String kTexts[] = {
    QLatin1String("BankBufferLevelLowest"),
    QLatin1String("BankBufferLevelLower"),
    QLatin1String("BankBufferLevelStandard"),
    QLatin1String("BankBufferLevelHigher"),
    QLatin1String("BankBufferLevelHighest"),
};
static_assert(sizeof(kTexts) / sizeof(kTexts[0]) == OAIBankBufferLevel::textCount, "one text per value");

}  // namespace

OAIBankBufferLevel::OAIBankBufferLevel()
    : OAITextEnum(kTexts, textCount)
{
}

OAIBankBufferLevel::OAIBankBufferLevel(const QString &json)
    : OAIBankBufferLevel()
{
    this->fromJson(json);
}

OAIBankBufferLevel::~OAIBankBufferLevel() = default;

OAIBankBufferLevel::eOAIBankBufferLevel OAIBankBufferLevel::getValue() const
{
    return static_cast<eOAIBankBufferLevel>(valueNumber());
}

void OAIBankBufferLevel::setValue(const eOAIBankBufferLevel &value)
{
    setValueNumber(value);
}

}  // namespace OpenAPI
