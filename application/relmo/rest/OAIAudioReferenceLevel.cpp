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
    : OAITextEnum(kTexts, textCount)
{
}

OAIAudioReferenceLevel::OAIAudioReferenceLevel(const QString &json)
    : OAIAudioReferenceLevel()
{
    this->fromJson(json);
}

OAIAudioReferenceLevel::~OAIAudioReferenceLevel() = default;

OAIAudioReferenceLevel::eOAIAudioReferenceLevel OAIAudioReferenceLevel::getValue() const
{
    return static_cast<eOAIAudioReferenceLevel>(valueNumber());
}

void OAIAudioReferenceLevel::setValue(const eOAIAudioReferenceLevel &value)
{
    setValueNumber(value);
}

}  // namespace OpenAPI
