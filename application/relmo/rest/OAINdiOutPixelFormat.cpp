// One class per schema of openapi.yaml, field for field; keep the two in
// agreement (tests/relmo_rest checks that they are).

#include "OAINdiOutPixelFormat.h"

namespace OpenAPI {

namespace {

const QLatin1String kTexts[] = {
    QLatin1String("NdiOutPixelFormat8BitUYVY"),
    QLatin1String("NdiOutPixelFormat16BitP216"),
};
static_assert(sizeof(kTexts) / sizeof(kTexts[0]) == OAINdiOutPixelFormat::textCount, "one text per value");

}  // namespace

OAINdiOutPixelFormat::OAINdiOutPixelFormat()
    : m_value(INVALID_VALUE_OPENAPI_GENERATED), m_value_isSet(false), m_value_isValid(false)
{
    initializeModel();
}

OAINdiOutPixelFormat::OAINdiOutPixelFormat(const QString &json)
    : OAINdiOutPixelFormat()
{
    this->fromJson(json);
}

OAINdiOutPixelFormat::~OAINdiOutPixelFormat() = default;

void OAINdiOutPixelFormat::initializeModel()
{
    m_value = INVALID_VALUE_OPENAPI_GENERATED;
    m_value_isSet = false;
    m_value_isValid = false;
}

void OAINdiOutPixelFormat::fromJson(const QString &jsonString)
{
    const int value = matchText(jsonString, kTexts, textCount);
    if (value == 0)
        return;  // unknown text: keep value and flags
    m_value = static_cast<eOAINdiOutPixelFormat>(value);
    m_value_isSet = true;
    m_value_isValid = true;
}

void OAINdiOutPixelFormat::fromJsonValue(const QJsonValue &json)
{
    this->fromJson(json.isString() ? json.toString() : QString());
    this->applyMinMaxConstraints();
}

QString OAINdiOutPixelFormat::asJson() const
{
    return textOf(m_value, kTexts, textCount);
}

QJsonValue OAINdiOutPixelFormat::asJsonValue() const
{
    return QJsonValue(asJson());
}

OAINdiOutPixelFormat::eOAINdiOutPixelFormat OAINdiOutPixelFormat::getValue() const
{
    return m_value;
}

void OAINdiOutPixelFormat::setValue(const eOAINdiOutPixelFormat &value)
{
    m_value = value;
    m_value_isSet = true;
}

bool OAINdiOutPixelFormat::isSet() const
{
    return m_value_isSet;
}

bool OAINdiOutPixelFormat::isValid() const
{
    return m_value_isValid;
}

bool OAINdiOutPixelFormat::applyMinMaxConstraints()
{
    return false;
}

}  // namespace OpenAPI
