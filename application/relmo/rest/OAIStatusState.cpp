// One class per schema of openapi.yaml, field for field; keep the two in
// agreement (tests/relmo_rest checks that they are).

#include "OAIStatusState.h"

namespace OpenAPI {

namespace {

const QLatin1String kTexts[] = {
    QLatin1String("StatusStateGood"),
    QLatin1String("StatusStateMaybe"),
    QLatin1String("StatusStateBad"),
    QLatin1String("StatusStateUnknown"),
};
static_assert(sizeof(kTexts) / sizeof(kTexts[0]) == OAIStatusState::textCount, "one text per value");

}  // namespace

OAIStatusState::OAIStatusState()
    : m_value(INVALID_VALUE_OPENAPI_GENERATED), m_value_isSet(false), m_value_isValid(false)
{
    initializeModel();
}

OAIStatusState::OAIStatusState(const QString &json)
    : OAIStatusState()
{
    this->fromJson(json);
}

OAIStatusState::~OAIStatusState() = default;

void OAIStatusState::initializeModel()
{
    m_value = INVALID_VALUE_OPENAPI_GENERATED;
    m_value_isSet = false;
    m_value_isValid = false;
}

void OAIStatusState::fromJson(const QString &jsonString)
{
    const int value = matchText(jsonString, kTexts, textCount);
    if (value == 0)
        return;  // unknown text: keep value and flags
    m_value = static_cast<eOAIStatusState>(value);
    m_value_isSet = true;
    m_value_isValid = true;
}

void OAIStatusState::fromJsonValue(const QJsonValue &json)
{
    this->fromJson(json.isString() ? json.toString() : QString());
    this->applyMinMaxConstraints();
}

QString OAIStatusState::asJson() const
{
    return textOf(m_value, kTexts, textCount);
}

QJsonValue OAIStatusState::asJsonValue() const
{
    return QJsonValue(asJson());
}

OAIStatusState::eOAIStatusState OAIStatusState::getValue() const
{
    return m_value;
}

void OAIStatusState::setValue(const eOAIStatusState &value)
{
    m_value = value;
    m_value_isSet = true;
}

bool OAIStatusState::isSet() const
{
    return m_value_isSet;
}

bool OAIStatusState::isValid() const
{
    return m_value_isValid;
}

bool OAIStatusState::applyMinMaxConstraints()
{
    return false;
}

}  // namespace OpenAPI
