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
    : m_value(INVALID_VALUE_OPENAPI_GENERATED), m_value_isSet(false), m_value_isValid(false)
{
    initializeModel();
}

OAIVideoConvertChoice::OAIVideoConvertChoice(const QString &json)
    : OAIVideoConvertChoice()
{
    this->fromJson(json);
}

OAIVideoConvertChoice::~OAIVideoConvertChoice() = default;

void OAIVideoConvertChoice::initializeModel()
{
    m_value = INVALID_VALUE_OPENAPI_GENERATED;
    m_value_isSet = false;
    m_value_isValid = false;
}

void OAIVideoConvertChoice::fromJson(const QString &jsonString)
{
    const int value = matchText(jsonString, kTexts, textCount);
    if (value == 0)
        return;  // unknown text: keep value and flags
    m_value = static_cast<eOAIVideoConvertChoice>(value);
    m_value_isSet = true;
    m_value_isValid = true;
}

void OAIVideoConvertChoice::fromJsonValue(const QJsonValue &json)
{
    this->fromJson(json.isString() ? json.toString() : QString());
    this->applyMinMaxConstraints();
}

QString OAIVideoConvertChoice::asJson() const
{
    return textOf(m_value, kTexts, textCount);
}

QJsonValue OAIVideoConvertChoice::asJsonValue() const
{
    return QJsonValue(asJson());
}

OAIVideoConvertChoice::eOAIVideoConvertChoice OAIVideoConvertChoice::getValue() const
{
    return m_value;
}

void OAIVideoConvertChoice::setValue(const eOAIVideoConvertChoice &value)
{
    m_value = value;
    m_value_isSet = true;
}

bool OAIVideoConvertChoice::isSet() const
{
    return m_value_isSet;
}

bool OAIVideoConvertChoice::isValid() const
{
    return m_value_isValid;
}

bool OAIVideoConvertChoice::applyMinMaxConstraints()
{
    return false;
}

}  // namespace OpenAPI
