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
    : m_value(INVALID_VALUE_OPENAPI_GENERATED), m_value_isSet(false), m_value_isValid(false)
{
    initializeModel();
}

OAITimeMode::OAITimeMode(const QString &json)
    : OAITimeMode()
{
    this->fromJson(json);
}

OAITimeMode::~OAITimeMode() = default;

void OAITimeMode::initializeModel()
{
    m_value = INVALID_VALUE_OPENAPI_GENERATED;
    m_value_isSet = false;
    m_value_isValid = false;
}

void OAITimeMode::fromJson(const QString &jsonString)
{
    const int value = matchText(jsonString, kTexts, textCount);
    if (value == 0)
        return;  // unknown text: keep value and flags
    m_value = static_cast<eOAITimeMode>(value);
    m_value_isSet = true;
    m_value_isValid = true;
}

void OAITimeMode::fromJsonValue(const QJsonValue &json)
{
    this->fromJson(json.isString() ? json.toString() : QString());
    this->applyMinMaxConstraints();
}

QString OAITimeMode::asJson() const
{
    return textOf(m_value, kTexts, textCount);
}

QJsonValue OAITimeMode::asJsonValue() const
{
    return QJsonValue(asJson());
}

OAITimeMode::eOAITimeMode OAITimeMode::getValue() const
{
    return m_value;
}

void OAITimeMode::setValue(const eOAITimeMode &value)
{
    m_value = value;
    m_value_isSet = true;
}

bool OAITimeMode::isSet() const
{
    return m_value_isSet;
}

bool OAITimeMode::isValid() const
{
    return m_value_isValid;
}

bool OAITimeMode::applyMinMaxConstraints()
{
    return false;
}

}  // namespace OpenAPI
