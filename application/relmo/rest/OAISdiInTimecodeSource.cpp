// One class per schema of openapi.yaml, field for field; keep the two in
// agreement (tests/relmo_rest checks that they are).

#include "OAISdiInTimecodeSource.h"

namespace OpenAPI {

namespace {

const QLatin1String kTexts[] = {
    QLatin1String("SdiInTimecodeSourceNone"),
    QLatin1String("SdiInTimecodeSourceAuto"),
    QLatin1String("SdiInTimecodeSourceLTC"),
    QLatin1String("SdiInTimecodeSourceVITC1"),
    QLatin1String("SdiInTimecodeSourceVITC2"),
    QLatin1String("SdiInTimecodeSourceUTC"),
    QLatin1String("SdiInTimecodeSourceTOD"),
    QLatin1String("SdiInTimecodeSourceFRAME"),
};
static_assert(sizeof(kTexts) / sizeof(kTexts[0]) == OAISdiInTimecodeSource::textCount, "one text per value");

}  // namespace

OAISdiInTimecodeSource::OAISdiInTimecodeSource()
    : m_value(INVALID_VALUE_OPENAPI_GENERATED), m_value_isSet(false), m_value_isValid(false)
{
    initializeModel();
}

OAISdiInTimecodeSource::OAISdiInTimecodeSource(const QString &json)
    : OAISdiInTimecodeSource()
{
    this->fromJson(json);
}

OAISdiInTimecodeSource::~OAISdiInTimecodeSource() = default;

void OAISdiInTimecodeSource::initializeModel()
{
    m_value = INVALID_VALUE_OPENAPI_GENERATED;
    m_value_isSet = false;
    m_value_isValid = false;
}

void OAISdiInTimecodeSource::fromJson(const QString &jsonString)
{
    const int value = matchText(jsonString, kTexts, textCount);
    if (value == 0)
        return;  // unknown text: keep value and flags
    m_value = static_cast<eOAISdiInTimecodeSource>(value);
    m_value_isSet = true;
    m_value_isValid = true;
}

void OAISdiInTimecodeSource::fromJsonValue(const QJsonValue &json)
{
    this->fromJson(json.isString() ? json.toString() : QString());
    this->applyMinMaxConstraints();
}

QString OAISdiInTimecodeSource::asJson() const
{
    return textOf(m_value, kTexts, textCount);
}

QJsonValue OAISdiInTimecodeSource::asJsonValue() const
{
    return QJsonValue(asJson());
}

OAISdiInTimecodeSource::eOAISdiInTimecodeSource OAISdiInTimecodeSource::getValue() const
{
    return m_value;
}

void OAISdiInTimecodeSource::setValue(const eOAISdiInTimecodeSource &value)
{
    m_value = value;
    m_value_isSet = true;
}

bool OAISdiInTimecodeSource::isSet() const
{
    return m_value_isSet;
}

bool OAISdiInTimecodeSource::isValid() const
{
    return m_value_isValid;
}

bool OAISdiInTimecodeSource::applyMinMaxConstraints()
{
    return false;
}

}  // namespace OpenAPI
