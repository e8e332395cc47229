// One class per schema of openapi.yaml, field for field; keep the two in
// agreement (tests/relmo_rest checks that they are).

#include "OAINdiConfigReceiveMode.h"

namespace OpenAPI {

namespace {

const QLatin1String kTexts[] = {
    QLatin1String("NdiConfigReceiveModeAuto"),
    QLatin1String("NdiConfigReceiveModePreferMultiTcp"),
    QLatin1String("NdiConfigReceiveModePreferUdp"),
    QLatin1String("NdiConfigReceiveModeRUdp"),
    QLatin1String("NdiConfigReceiveSingleTcp"),
};
static_assert(sizeof(kTexts) / sizeof(kTexts[0]) == OAINdiConfigReceiveMode::textCount, "one text per value");

}  // namespace

OAINdiConfigReceiveMode::OAINdiConfigReceiveMode()
    : m_value(INVALID_VALUE_OPENAPI_GENERATED), m_value_isSet(false), m_value_isValid(false)
{
    initializeModel();
}

OAINdiConfigReceiveMode::OAINdiConfigReceiveMode(const QString &json)
    : OAINdiConfigReceiveMode()
{
    this->fromJson(json);
}

OAINdiConfigReceiveMode::~OAINdiConfigReceiveMode() = default;

void OAINdiConfigReceiveMode::initializeModel()
{
    m_value = INVALID_VALUE_OPENAPI_GENERATED;
    m_value_isSet = false;
    m_value_isValid = false;
}

void OAINdiConfigReceiveMode::fromJson(const QString &jsonString)
{
    const int value = matchText(jsonString, kTexts, textCount);
    if (value == 0)
        return;  // unknown text: keep value and flags
    m_value = static_cast<eOAINdiConfigReceiveMode>(value);
    m_value_isSet = true;
    m_value_isValid = true;
}

void OAINdiConfigReceiveMode::fromJsonValue(const QJsonValue &json)
{
    this->fromJson(json.isString() ? json.toString() : QString());
    this->applyMinMaxConstraints();
}

QString OAINdiConfigReceiveMode::asJson() const
{
    return textOf(m_value, kTexts, textCount);
}

QJsonValue OAINdiConfigReceiveMode::asJsonValue() const
{
    return QJsonValue(asJson());
}

OAINdiConfigReceiveMode::eOAINdiConfigReceiveMode OAINdiConfigReceiveMode::getValue() const
{
    return m_value;
}

void OAINdiConfigReceiveMode::setValue(const eOAINdiConfigReceiveMode &value)
{
    m_value = value;
    m_value_isSet = true;
}

bool OAINdiConfigReceiveMode::isSet() const
{
    return m_value_isSet;
}

bool OAINdiConfigReceiveMode::isValid() const
{
    return m_value_isValid;
}

bool OAINdiConfigReceiveMode::applyMinMaxConstraints()
{
    return false;
}

}  // namespace OpenAPI
