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
    : m_value(INVALID_VALUE_OPENAPI_GENERATED), m_value_isSet(false), m_value_isValid(false)
{
    initializeModel();
}

OAIBankBufferLevel::OAIBankBufferLevel(const QString &json)
    : OAIBankBufferLevel()
{
    this->fromJson(json);
}

OAIBankBufferLevel::~OAIBankBufferLevel() = default;

void OAIBankBufferLevel::initializeModel()
{
    m_value = INVALID_VALUE_OPENAPI_GENERATED;
    m_value_isSet = false;
    m_value_isValid = false;
}

void OAIBankBufferLevel::fromJson(const QString &jsonString)
{
    const int value = matchText(jsonString, kTexts, textCount);
    if (value == 0)
        return;  // unknown text: keep value and flags
    m_value = static_cast<eOAIBankBufferLevel>(value);
    m_value_isSet = true;
    m_value_isValid = true;
}

void OAIBankBufferLevel::fromJsonValue(const QJsonValue &json)
{
    this->fromJson(json.isString() ? json.toString() : QString());
    this->applyMinMaxConstraints();
}

QString OAIBankBufferLevel::asJson() const
{
    return textOf(m_value, kTexts, textCount);
}

QJsonValue OAIBankBufferLevel::asJsonValue() const
{
    return QJsonValue(asJson());
}

OAIBankBufferLevel::eOAIBankBufferLevel OAIBankBufferLevel::getValue() const
{
    return m_value;
}

void OAIBankBufferLevel::setValue(const eOAIBankBufferLevel &value)
{
    m_value = value;
    m_value_isSet = true;
}

bool OAIBankBufferLevel::isSet() const
{
    return m_value_isSet;
}

bool OAIBankBufferLevel::isValid() const
{
    return m_value_isValid;
}

bool OAIBankBufferLevel::applyMinMaxConstraints()
{
    return false;
}

}  // namespace OpenAPI
