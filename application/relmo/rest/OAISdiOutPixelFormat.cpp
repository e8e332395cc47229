// One class per schema of openapi.yaml, field for field; keep the two in
// agreement (tests/relmo_rest checks that they are).

#include "OAISdiOutPixelFormat.h"

namespace OpenAPI {

namespace {

const QLatin1String kTexts[] = {
    QLatin1String("SdiOutPixelFormat8BitYCbCr"),
};
static_assert(sizeof(kTexts) / sizeof(kTexts[0]) == OAISdiOutPixelFormat::textCount, "one text per value");

}  // namespace

OAISdiOutPixelFormat::OAISdiOutPixelFormat()
    : m_value(INVALID_VALUE_OPENAPI_GENERATED), m_value_isSet(false), m_value_isValid(false)
{
    initializeModel();
}

OAISdiOutPixelFormat::OAISdiOutPixelFormat(const QString &json)
    : OAISdiOutPixelFormat()
{
    this->fromJson(json);
}

OAISdiOutPixelFormat::~OAISdiOutPixelFormat() = default;

void OAISdiOutPixelFormat::initializeModel()
{
    m_value = INVALID_VALUE_OPENAPI_GENERATED;
    m_value_isSet = false;
    m_value_isValid = false;
}

void OAISdiOutPixelFormat::fromJson(const QString &jsonString)
{
    const int value = matchText(jsonString, kTexts, textCount);
    if (value == 0)
        return;  // unknown text: keep value and flags
    m_value = static_cast<eOAISdiOutPixelFormat>(value);
    m_value_isSet = true;
    m_value_isValid = true;
}

void OAISdiOutPixelFormat::fromJsonValue(const QJsonValue &json)
{
    this->fromJson(json.isString() ? json.toString() : QString());
    this->applyMinMaxConstraints();
}

QString OAISdiOutPixelFormat::asJson() const
{
    return textOf(m_value, kTexts, textCount);
}

QJsonValue OAISdiOutPixelFormat::asJsonValue() const
{
    return QJsonValue(asJson());
}

OAISdiOutPixelFormat::eOAISdiOutPixelFormat OAISdiOutPixelFormat::getValue() const
{
    return m_value;
}

void OAISdiOutPixelFormat::setValue(const eOAISdiOutPixelFormat &value)
{
    m_value = value;
    m_value_isSet = true;
}

bool OAISdiOutPixelFormat::isSet() const
{
    return m_value_isSet;
}

bool OAISdiOutPixelFormat::isValid() const
{
    return m_value_isValid;
}

bool OAISdiOutPixelFormat::applyMinMaxConstraints()
{
    return false;
}

}  // namespace OpenAPI
