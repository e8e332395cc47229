// One class per schema of openapi.yaml, field for field; keep the two in
// agreement (tests/relmo_rest checks that they are).

#include "OAIInterfaceSetupState.h"

namespace OpenAPI {

namespace {

const QLatin1String kTexts[] = {
    QLatin1String("Uninitialized"),
    QLatin1String("Preparing"),
    QLatin1String("Complete"),
};
static_assert(sizeof(kTexts) / sizeof(kTexts[0]) == OAIInterfaceSetupState::textCount, "one text per value");

}  // namespace

OAIInterfaceSetupState::OAIInterfaceSetupState()
    : m_value(INVALID_VALUE_OPENAPI_GENERATED), m_value_isSet(false), m_value_isValid(false)
{
    initializeModel();
}

OAIInterfaceSetupState::OAIInterfaceSetupState(const QString &json)
    : OAIInterfaceSetupState()
{
    this->fromJson(json);
}

OAIInterfaceSetupState::~OAIInterfaceSetupState() = default;

void OAIInterfaceSetupState::initializeModel()
{
    m_value = INVALID_VALUE_OPENAPI_GENERATED;
    m_value_isSet = false;
    m_value_isValid = false;
}

void OAIInterfaceSetupState::fromJson(const QString &jsonString)
{
    const int value = matchText(jsonString, kTexts, textCount);
    if (value == 0)
        return;  // unknown text: keep value and flags
    m_value = static_cast<eOAIInterfaceSetupState>(value);
    m_value_isSet = true;
    m_value_isValid = true;
}

void OAIInterfaceSetupState::fromJsonValue(const QJsonValue &json)
{
    this->fromJson(json.isString() ? json.toString() : QString());
    this->applyMinMaxConstraints();
}

QString OAIInterfaceSetupState::asJson() const
{
    return textOf(m_value, kTexts, textCount);
}

QJsonValue OAIInterfaceSetupState::asJsonValue() const
{
    return QJsonValue(asJson());
}

OAIInterfaceSetupState::eOAIInterfaceSetupState OAIInterfaceSetupState::getValue() const
{
    return m_value;
}

void OAIInterfaceSetupState::setValue(const eOAIInterfaceSetupState &value)
{
    m_value = value;
    m_value_isSet = true;
}

bool OAIInterfaceSetupState::isSet() const
{
    return m_value_isSet;
}

bool OAIInterfaceSetupState::isValid() const
{
    return m_value_isValid;
}

bool OAIInterfaceSetupState::applyMinMaxConstraints()
{
    return false;
}

}  // namespace OpenAPI
