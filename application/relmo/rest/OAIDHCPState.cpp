// One class per schema of openapi.yaml, field for field; keep the two in
// agreement (tests/relmo_rest checks that they are).

#include "OAIDHCPState.h"

namespace OpenAPI {

namespace {

const QLatin1String kTexts[] = {
    QLatin1String("Disabled"),
    QLatin1String("Discover"),
    QLatin1String("Request"),
    QLatin1String("Bound"),
};
static_assert(sizeof(kTexts) / sizeof(kTexts[0]) == OAIDHCPState::textCount, "one text per value");

}  // namespace

OAIDHCPState::OAIDHCPState()
    : m_value(INVALID_VALUE_OPENAPI_GENERATED), m_value_isSet(false), m_value_isValid(false)
{
    initializeModel();
}

OAIDHCPState::OAIDHCPState(const QString &json)
    : OAIDHCPState()
{
    this->fromJson(json);
}

OAIDHCPState::~OAIDHCPState() = default;

void OAIDHCPState::initializeModel()
{
    m_value = INVALID_VALUE_OPENAPI_GENERATED;
    m_value_isSet = false;
    m_value_isValid = false;
}

void OAIDHCPState::fromJson(const QString &jsonString)
{
    const int value = matchText(jsonString, kTexts, textCount);
    if (value == 0)
        return;  // unknown text: keep value and flags
    m_value = static_cast<eOAIDHCPState>(value);
    m_value_isSet = true;
    m_value_isValid = true;
}

void OAIDHCPState::fromJsonValue(const QJsonValue &json)
{
    this->fromJson(json.isString() ? json.toString() : QString());
    this->applyMinMaxConstraints();
}

QString OAIDHCPState::asJson() const
{
    return textOf(m_value, kTexts, textCount);
}

QJsonValue OAIDHCPState::asJsonValue() const
{
    return QJsonValue(asJson());
}

OAIDHCPState::eOAIDHCPState OAIDHCPState::getValue() const
{
    return m_value;
}

void OAIDHCPState::setValue(const eOAIDHCPState &value)
{
    m_value = value;
    m_value_isSet = true;
}

bool OAIDHCPState::isSet() const
{
    return m_value_isSet;
}

bool OAIDHCPState::isValid() const
{
    return m_value_isValid;
}

bool OAIDHCPState::applyMinMaxConstraints()
{
    return false;
}

}  // namespace OpenAPI
