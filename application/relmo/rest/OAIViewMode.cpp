// One class per schema of openapi.yaml, field for field; keep the two in
// agreement (tests/relmo_rest checks that they are).

#include "OAIViewMode.h"

namespace OpenAPI {

namespace {

const QLatin1String kTexts[] = {
    QLatin1String("DeviceViewModeAll"),
    QLatin1String("DeviceViewModeBank1"),
    QLatin1String("DeviceViewModeBank2"),
    QLatin1String("DeviceViewModeBank3"),
    QLatin1String("DeviceViewModeBank4"),
};
static_assert(sizeof(kTexts) / sizeof(kTexts[0]) == OAIViewMode::textCount, "one text per value");

}  // namespace

OAIViewMode::OAIViewMode()
    : m_value(INVALID_VALUE_OPENAPI_GENERATED), m_value_isSet(false), m_value_isValid(false)
{
    initializeModel();
}

OAIViewMode::OAIViewMode(const QString &json)
    : OAIViewMode()
{
    this->fromJson(json);
}

OAIViewMode::~OAIViewMode() = default;

void OAIViewMode::initializeModel()
{
    m_value = INVALID_VALUE_OPENAPI_GENERATED;
    m_value_isSet = false;
    m_value_isValid = false;
}

void OAIViewMode::fromJson(const QString &jsonString)
{
    const int value = matchText(jsonString, kTexts, textCount);
    if (value == 0)
        return;  // unknown text: keep value and flags
    m_value = static_cast<eOAIViewMode>(value);
    m_value_isSet = true;
    m_value_isValid = true;
}

void OAIViewMode::fromJsonValue(const QJsonValue &json)
{
    this->fromJson(json.isString() ? json.toString() : QString());
    this->applyMinMaxConstraints();
}

QString OAIViewMode::asJson() const
{
    return textOf(m_value, kTexts, textCount);
}

QJsonValue OAIViewMode::asJsonValue() const
{
    return QJsonValue(asJson());
}

OAIViewMode::eOAIViewMode OAIViewMode::getValue() const
{
    return m_value;
}

void OAIViewMode::setValue(const eOAIViewMode &value)
{
    m_value = value;
    m_value_isSet = true;
}

bool OAIViewMode::isSet() const
{
    return m_value_isSet;
}

bool OAIViewMode::isValid() const
{
    return m_value_isValid;
}

bool OAIViewMode::applyMinMaxConstraints()
{
    return false;
}

}  // namespace OpenAPI
