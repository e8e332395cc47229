// One class per schema of openapi.yaml, field for field; keep the two in
// agreement (tests/relmo_rest checks that they are).

#include "OAINdiInTimecode.h"

namespace OpenAPI {

namespace {

const QLatin1String kTexts[] = {
    QLatin1String("NdiInTimecodeNonDrop"),
    QLatin1String("NdiInTimecodeDrop"),
};
static_assert(sizeof(kTexts) / sizeof(kTexts[0]) == OAINdiInTimecode::textCount, "one text per value");

}  // namespace

OAINdiInTimecode::OAINdiInTimecode()
    : m_value(INVALID_VALUE_OPENAPI_GENERATED), m_value_isSet(false), m_value_isValid(false)
{
    initializeModel();
}

OAINdiInTimecode::OAINdiInTimecode(const QString &json)
    : OAINdiInTimecode()
{
    this->fromJson(json);
}

OAINdiInTimecode::~OAINdiInTimecode() = default;

void OAINdiInTimecode::initializeModel()
{
    m_value = INVALID_VALUE_OPENAPI_GENERATED;
    m_value_isSet = false;
    m_value_isValid = false;
}

void OAINdiInTimecode::fromJson(const QString &jsonString)
{
    const int value = matchText(jsonString, kTexts, textCount);
    if (value == 0)
        return;  // unknown text: keep value and flags
    m_value = static_cast<eOAINdiInTimecode>(value);
    m_value_isSet = true;
    m_value_isValid = true;
}

void OAINdiInTimecode::fromJsonValue(const QJsonValue &json)
{
    this->fromJson(json.isString() ? json.toString() : QString());
    this->applyMinMaxConstraints();
}

QString OAINdiInTimecode::asJson() const
{
    return textOf(m_value, kTexts, textCount);
}

QJsonValue OAINdiInTimecode::asJsonValue() const
{
    return QJsonValue(asJson());
}

OAINdiInTimecode::eOAINdiInTimecode OAINdiInTimecode::getValue() const
{
    return m_value;
}

void OAINdiInTimecode::setValue(const eOAINdiInTimecode &value)
{
    m_value = value;
    m_value_isSet = true;
}

bool OAINdiInTimecode::isSet() const
{
    return m_value_isSet;
}

bool OAINdiInTimecode::isValid() const
{
    return m_value_isValid;
}

bool OAINdiInTimecode::applyMinMaxConstraints()
{
    return false;
}

}  // namespace OpenAPI
