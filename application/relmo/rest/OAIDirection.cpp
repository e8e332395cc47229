// One class per schema of openapi.yaml, field for field; keep the two in
// agreement (tests/relmo_rest checks that they are).

#include "OAIDirection.h"

namespace OpenAPI {

namespace {

const QLatin1String kTexts[] = {
    QLatin1String("DirectionNdiToSdi"),
    QLatin1String("DirectionSdiToNdi"),
};
static_assert(sizeof(kTexts) / sizeof(kTexts[0]) == OAIDirection::textCount, "one text per value");

}  // namespace

OAIDirection::OAIDirection()
    : m_value(INVALID_VALUE_OPENAPI_GENERATED), m_value_isSet(false), m_value_isValid(false)
{
    initializeModel();
}

OAIDirection::OAIDirection(const QString &json)
    : OAIDirection()
{
    this->fromJson(json);
}

OAIDirection::~OAIDirection() = default;

void OAIDirection::initializeModel()
{
    m_value = INVALID_VALUE_OPENAPI_GENERATED;
    m_value_isSet = false;
    m_value_isValid = false;
}

void OAIDirection::fromJson(const QString &jsonString)
{
    const int value = matchText(jsonString, kTexts, textCount);
    if (value == 0)
        return;  // unknown text: keep value and flags
    m_value = static_cast<eOAIDirection>(value);
    m_value_isSet = true;
    m_value_isValid = true;
}

void OAIDirection::fromJsonValue(const QJsonValue &json)
{
    this->fromJson(json.isString() ? json.toString() : QString());
    this->applyMinMaxConstraints();
}

QString OAIDirection::asJson() const
{
    return textOf(m_value, kTexts, textCount);
}

QJsonValue OAIDirection::asJsonValue() const
{
    return QJsonValue(asJson());
}

OAIDirection::eOAIDirection OAIDirection::getValue() const
{
    return m_value;
}

void OAIDirection::setValue(const eOAIDirection &value)
{
    m_value = value;
    m_value_isSet = true;
}

bool OAIDirection::isSet() const
{
    return m_value_isSet;
}

bool OAIDirection::isValid() const
{
    return m_value_isValid;
}

bool OAIDirection::applyMinMaxConstraints()
{
    return false;
}

}  // namespace OpenAPI
