// One class per schema of openapi.yaml, field for field; keep the two in
// agreement (tests/relmo_rest checks that they are).

#include "OAIIpConfig.h"

namespace OpenAPI {

namespace {

const QLatin1String kTexts[] = {
    QLatin1String("DHCP"),
    QLatin1String("Static"),
};
static_assert(sizeof(kTexts) / sizeof(kTexts[0]) == OAIIpConfig::textCount, "one text per value");

}  // namespace

OAIIpConfig::OAIIpConfig()
    : m_value(INVALID_VALUE_OPENAPI_GENERATED), m_value_isSet(false), m_value_isValid(false)
{
    initializeModel();
}

OAIIpConfig::OAIIpConfig(const QString &json)
    : OAIIpConfig()
{
    this->fromJson(json);
}

OAIIpConfig::~OAIIpConfig() = default;

void OAIIpConfig::initializeModel()
{
    m_value = INVALID_VALUE_OPENAPI_GENERATED;
    m_value_isSet = false;
    m_value_isValid = false;
}

void OAIIpConfig::fromJson(const QString &jsonString)
{
    const int value = matchText(jsonString, kTexts, textCount);
    if (value == 0)
        return;  // unknown text: keep value and flags
    m_value = static_cast<eOAIIpConfig>(value);
    m_value_isSet = true;
    m_value_isValid = true;
}

void OAIIpConfig::fromJsonValue(const QJsonValue &json)
{
    this->fromJson(json.isString() ? json.toString() : QString());
    this->applyMinMaxConstraints();
}

QString OAIIpConfig::asJson() const
{
    return textOf(m_value, kTexts, textCount);
}

QJsonValue OAIIpConfig::asJsonValue() const
{
    return QJsonValue(asJson());
}

OAIIpConfig::eOAIIpConfig OAIIpConfig::getValue() const
{
    return m_value;
}

void OAIIpConfig::setValue(const eOAIIpConfig &value)
{
    m_value = value;
    m_value_isSet = true;
}

bool OAIIpConfig::isSet() const
{
    return m_value_isSet;
}

bool OAIIpConfig::isValid() const
{
    return m_value_isValid;
}

bool OAIIpConfig::applyMinMaxConstraints()
{
    return false;
}

}  // namespace OpenAPI
