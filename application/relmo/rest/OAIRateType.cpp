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
    : m_value(INVALID_VALUE_OPENAPI_GENERATED), m_value_isSet(false), m_value_isValid(false)
{
    initializeModel();
}

OAIRateType::OAIRateType(const QString &json)
    : OAIRateType()
{
    this->fromJson(json);
}

OAIRateType::~OAIRateType() = default;

void OAIRateType::initializeModel()
{
    m_value = INVALID_VALUE_OPENAPI_GENERATED;
    m_value_isSet = false;
    m_value_isValid = false;
}

void OAIRateType::fromJson(const QString &jsonString)
{
    const int value = matchText(jsonString, kTexts, textCount);
    if (value == 0)
        return;  // unknown text: keep value and flags
    m_value = static_cast<eOAIRateType>(value);
    m_value_isSet = true;
    m_value_isValid = true;
}

void OAIRateType::fromJsonValue(const QJsonValue &json)
{
    this->fromJson(json.isString() ? json.toString() : QString());
    this->applyMinMaxConstraints();
}

QString OAIRateType::asJson() const
{
    return textOf(m_value, kTexts, textCount);
}

QJsonValue OAIRateType::asJsonValue() const
{
    return QJsonValue(asJson());
}

OAIRateType::eOAIRateType OAIRateType::getValue() const
{
    return m_value;
}

void OAIRateType::setValue(const eOAIRateType &value)
{
    m_value = value;
    m_value_isSet = true;
}

bool OAIRateType::isSet() const
{
    return m_value_isSet;
}

bool OAIRateType::isValid() const
{
    return m_value_isValid;
}

bool OAIRateType::applyMinMaxConstraints()
{
    return false;
}

}  // namespace OpenAPI
