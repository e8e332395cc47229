// One class per schema of openapi.yaml, field for field; keep the two in
// agreement (tests/relmo_rest checks that they are).

#include "OAIGenlockSource.h"

namespace OpenAPI {

namespace {

const QLatin1String kTexts[] = {
    QLatin1String("GenlockSourceFreerun"),
    QLatin1String("GenlockSourceDeviceReference"),
};
static_assert(sizeof(kTexts) / sizeof(kTexts[0]) == OAIGenlockSource::textCount, "one text per value");

}  // namespace

OAIGenlockSource::OAIGenlockSource()
    : m_value(INVALID_VALUE_OPENAPI_GENERATED), m_value_isSet(false), m_value_isValid(false)
{
    initializeModel();
}

OAIGenlockSource::OAIGenlockSource(const QString &json)
    : OAIGenlockSource()
{
    this->fromJson(json);
}

OAIGenlockSource::~OAIGenlockSource() = default;

void OAIGenlockSource::initializeModel()
{
    m_value = INVALID_VALUE_OPENAPI_GENERATED;
    m_value_isSet = false;
    m_value_isValid = false;
}

void OAIGenlockSource::fromJson(const QString &jsonString)
{
    const int value = matchText(jsonString, kTexts, textCount);
    if (value == 0)
        return;  // unknown text: keep value and flags
    m_value = static_cast<eOAIGenlockSource>(value);
    m_value_isSet = true;
    m_value_isValid = true;
}

void OAIGenlockSource::fromJsonValue(const QJsonValue &json)
{
    this->fromJson(json.isString() ? json.toString() : QString());
    this->applyMinMaxConstraints();
}

QString OAIGenlockSource::asJson() const
{
    return textOf(m_value, kTexts, textCount);
}

QJsonValue OAIGenlockSource::asJsonValue() const
{
    return QJsonValue(asJson());
}

OAIGenlockSource::eOAIGenlockSource OAIGenlockSource::getValue() const
{
    return m_value;
}

void OAIGenlockSource::setValue(const eOAIGenlockSource &value)
{
    m_value = value;
    m_value_isSet = true;
}

bool OAIGenlockSource::isSet() const
{
    return m_value_isSet;
}

bool OAIGenlockSource::isValid() const
{
    return m_value_isValid;
}

bool OAIGenlockSource::applyMinMaxConstraints()
{
    return false;
}

}  // namespace OpenAPI
