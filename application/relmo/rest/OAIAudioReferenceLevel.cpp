// One class per schema of openapi.yaml, field for field; keep the two in
// agreement (tests/relmo_rest checks that they are).

#include "OAIAudioReferenceLevel.h"

namespace OpenAPI {

namespace {

const QLatin1String kTexts[] = {
    QLatin1String("AudioReferenceLevel0dB"),
    QLatin1String("AudioReferenceLevel6dB"),
    QLatin1String("AudioReferenceLevel10dB"),
    QLatin1String("AudioReferenceLevel20dB"),
};
static_assert(sizeof(kTexts) / sizeof(kTexts[0]) == OAIAudioReferenceLevel::textCount, "one text per value");

}  // namespace

OAIAudioReferenceLevel::OAIAudioReferenceLevel()
    : m_value(INVALID_VALUE_OPENAPI_GENERATED), m_value_isSet(false), m_value_isValid(false)
{
    initializeModel();
}

OAIAudioReferenceLevel::OAIAudioReferenceLevel(const QString &json)
    : OAIAudioReferenceLevel()
{
    this->fromJson(json);
}

OAIAudioReferenceLevel::~OAIAudioReferenceLevel() = default;

void OAIAudioReferenceLevel::initializeModel()
{
    m_value = INVALID_VALUE_OPENAPI_GENERATED;
    m_value_isSet = false;
    m_value_isValid = false;
}

void OAIAudioReferenceLevel::fromJson(const QString &jsonString)
{
    const int value = matchText(jsonString, kTexts, textCount);
    if (value == 0)
        return;  // unknown text: keep value and flags
    m_value = static_cast<eOAIAudioReferenceLevel>(value);
    m_value_isSet = true;
    m_value_isValid = true;
}

void OAIAudioReferenceLevel::fromJsonValue(const QJsonValue &json)
{
    this->fromJson(json.isString() ? json.toString() : QString());
    this->applyMinMaxConstraints();
}

QString OAIAudioReferenceLevel::asJson() const
{
    return textOf(m_value, kTexts, textCount);
}

QJsonValue OAIAudioReferenceLevel::asJsonValue() const
{
    return QJsonValue(asJson());
}

OAIAudioReferenceLevel::eOAIAudioReferenceLevel OAIAudioReferenceLevel::getValue() const
{
    return m_value;
}

void OAIAudioReferenceLevel::setValue(const eOAIAudioReferenceLevel &value)
{
    m_value = value;
    m_value_isSet = true;
}

bool OAIAudioReferenceLevel::isSet() const
{
    return m_value_isSet;
}

bool OAIAudioReferenceLevel::isValid() const
{
    return m_value_isValid;
}

bool OAIAudioReferenceLevel::applyMinMaxConstraints()
{
    return false;
}

}  // namespace OpenAPI
