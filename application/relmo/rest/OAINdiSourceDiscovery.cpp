// One class per schema of openapi.yaml, field for field; keep the two in
// agreement (tests/relmo_rest checks that they are).

#include "OAINdiSourceDiscovery.h"

namespace OpenAPI {

namespace {

const QLatin1String kTexts[] = {
    QLatin1String("NdiSourceDiscoveryAll"),
    QLatin1String("NdiSourceDiscoveryNames"),
    QLatin1String("NdiSourceDiscoveryNone"),
};
static_assert(sizeof(kTexts) / sizeof(kTexts[0]) == OAINdiSourceDiscovery::textCount, "one text per value");

}  // namespace

OAINdiSourceDiscovery::OAINdiSourceDiscovery()
    : m_value(INVALID_VALUE_OPENAPI_GENERATED), m_value_isSet(false), m_value_isValid(false)
{
    initializeModel();
}

OAINdiSourceDiscovery::OAINdiSourceDiscovery(const QString &json)
    : OAINdiSourceDiscovery()
{
    this->fromJson(json);
}

OAINdiSourceDiscovery::~OAINdiSourceDiscovery() = default;

void OAINdiSourceDiscovery::initializeModel()
{
    m_value = INVALID_VALUE_OPENAPI_GENERATED;
    m_value_isSet = false;
    m_value_isValid = false;
}

void OAINdiSourceDiscovery::fromJson(const QString &jsonString)
{
    const int value = matchText(jsonString, kTexts, textCount);
    if (value == 0)
        return;  // unknown text: keep value and flags
    m_value = static_cast<eOAINdiSourceDiscovery>(value);
    m_value_isSet = true;
    m_value_isValid = true;
}

void OAINdiSourceDiscovery::fromJsonValue(const QJsonValue &json)
{
    this->fromJson(json.isString() ? json.toString() : QString());
    this->applyMinMaxConstraints();
}

QString OAINdiSourceDiscovery::asJson() const
{
    return textOf(m_value, kTexts, textCount);
}

QJsonValue OAINdiSourceDiscovery::asJsonValue() const
{
    return QJsonValue(asJson());
}

OAINdiSourceDiscovery::eOAINdiSourceDiscovery OAINdiSourceDiscovery::getValue() const
{
    return m_value;
}

void OAINdiSourceDiscovery::setValue(const eOAINdiSourceDiscovery &value)
{
    m_value = value;
    m_value_isSet = true;
}

bool OAINdiSourceDiscovery::isSet() const
{
    return m_value_isSet;
}

bool OAINdiSourceDiscovery::isValid() const
{
    return m_value_isValid;
}

bool OAINdiSourceDiscovery::applyMinMaxConstraints()
{
    return false;
}

}  // namespace OpenAPI
