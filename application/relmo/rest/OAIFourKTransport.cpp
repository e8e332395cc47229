// One class per schema of openapi.yaml, field for field; keep the two in
// agreement (tests/relmo_rest checks that they are).

#include "OAIFourKTransport.h"

namespace OpenAPI {

namespace {

const QLatin1String kTexts[] = {
    QLatin1String("FourKTransportSquares"),
    QLatin1String("FourKTransport2si"),
};
static_assert(sizeof(kTexts) / sizeof(kTexts[0]) == OAIFourKTransport::textCount, "one text per value");

}  // namespace

OAIFourKTransport::OAIFourKTransport()
    : m_value(INVALID_VALUE_OPENAPI_GENERATED), m_value_isSet(false), m_value_isValid(false)
{
    initializeModel();
}

OAIFourKTransport::OAIFourKTransport(const QString &json)
    : OAIFourKTransport()
{
    this->fromJson(json);
}

OAIFourKTransport::~OAIFourKTransport() = default;

void OAIFourKTransport::initializeModel()
{
    m_value = INVALID_VALUE_OPENAPI_GENERATED;
    m_value_isSet = false;
    m_value_isValid = false;
}

void OAIFourKTransport::fromJson(const QString &jsonString)
{
    const int value = matchText(jsonString, kTexts, textCount);
    if (value == 0)
        return;  // unknown text: keep value and flags
    m_value = static_cast<eOAIFourKTransport>(value);
    m_value_isSet = true;
    m_value_isValid = true;
}

void OAIFourKTransport::fromJsonValue(const QJsonValue &json)
{
    this->fromJson(json.isString() ? json.toString() : QString());
    this->applyMinMaxConstraints();
}

QString OAIFourKTransport::asJson() const
{
    return textOf(m_value, kTexts, textCount);
}

QJsonValue OAIFourKTransport::asJsonValue() const
{
    return QJsonValue(asJson());
}

OAIFourKTransport::eOAIFourKTransport OAIFourKTransport::getValue() const
{
    return m_value;
}

void OAIFourKTransport::setValue(const eOAIFourKTransport &value)
{
    m_value = value;
    m_value_isSet = true;
}

bool OAIFourKTransport::isSet() const
{
    return m_value_isSet;
}

bool OAIFourKTransport::isValid() const
{
    return m_value_isValid;
}

bool OAIFourKTransport::applyMinMaxConstraints()
{
    return false;
}

}  // namespace OpenAPI
