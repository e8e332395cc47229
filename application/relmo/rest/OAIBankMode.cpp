// One class per schema of openapi.yaml, field for field; keep the two in
// agreement (tests/relmo_rest checks that they are).

#include "OAIBankMode.h"

namespace OpenAPI {

namespace {

const QLatin1String kTexts[] = {
    QLatin1String("BankModeChannel"),
    QLatin1String("BankMode4K"),
    QLatin1String("BankModeVideoPlusKey"),
};
static_assert(sizeof(kTexts) / sizeof(kTexts[0]) == OAIBankMode::textCount, "one text per value");

}  // namespace

OAIBankMode::OAIBankMode()
    : OAITextEnum(kTexts, textCount)
{
}

OAIBankMode::OAIBankMode(const QString &json)
    : OAIBankMode()
{
    this->fromJson(json);
}

OAIBankMode::~OAIBankMode() = default;

OAIBankMode::eOAIBankMode OAIBankMode::getValue() const
{
    return static_cast<eOAIBankMode>(valueNumber());
}

void OAIBankMode::setValue(const eOAIBankMode &value)
{
    setValueNumber(value);
}

}  // namespace OpenAPI
