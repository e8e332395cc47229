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
    : m_value(INVALID_VALUE_OPENAPI_GENERATED), m_value_isSet(false), m_value_isValid(false)
{
    initializeModel();
}

OAIBankMode::OAIBankMode(const QString &json)
    : OAIBankMode()
{
    this->fromJson(json);
}

OAIBankMode::~OAIBankMode() = default;

void OAIBankMode::initializeModel()
{
    m_value = INVALID_VALUE_OPENAPI_GENERATED;
    m_value_isSet = false;
    m_value_isValid = false;
}

void OAIBankMode::fromJson(const QString &jsonString)
{
    const int value = matchText(jsonString, kTexts, textCount);
    if (value == 0)
        return;  // unknown text: keep value and flags
    m_value = static_cast<eOAIBankMode>(value);
    m_value_isSet = true;
    m_value_isValid = true;
}

void OAIBankMode::fromJsonValue(const QJsonValue &json)
{
    this->fromJson(json.isString() ? json.toString() : QString());
    this->applyMinMaxConstraints();
}

QString OAIBankMode::asJson() const
{
    return textOf(m_value, kTexts, textCount);
}

QJsonValue OAIBankMode::asJsonValue() const
{
    return QJsonValue(asJson());
}

OAIBankMode::eOAIBankMode OAIBankMode::getValue() const
{
    return m_value;
}

void OAIBankMode::setValue(const eOAIBankMode &value)
{
    m_value = value;
    m_value_isSet = true;
}

bool OAIBankMode::isSet() const
{
    return m_value_isSet;
}

bool OAIBankMode::isValid() const
{
    return m_value_isValid;
}

bool OAIBankMode::applyMinMaxConstraints()
{
    return false;
}

}  // namespace OpenAPI
