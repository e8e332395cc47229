// One class per schema of openapi.yaml, field for field; keep the two in
// agreement (tests/relmo_rest checks that they are).

#pragma once

#include <QJsonValue>
#include <QMetaType>
#include <QString>

#include "OAIEnum.h"

namespace OpenAPI {

class OAIAudioReferenceLevel : public OAITextEnum {
public:
    enum eOAIAudioReferenceLevel : qint32 {
        INVALID_VALUE_OPENAPI_GENERATED = 0,
        AudioReferenceLevel0dB = 1,  // "AudioReferenceLevel0dB"
        AudioReferenceLevel6dB = 2,  // "AudioReferenceLevel6dB"
        AudioReferenceLevel10dB = 3,  // "AudioReferenceLevel10dB"
        AudioReferenceLevel20dB = 4,  // "AudioReferenceLevel20dB"
    };
    static constexpr int textCount = 4;

    OAIAudioReferenceLevel();
    explicit OAIAudioReferenceLevel(const QString &json);
    ~OAIAudioReferenceLevel() override;

    eOAIAudioReferenceLevel getValue() const;
    void setValue(const eOAIAudioReferenceLevel &value);
};

}  // namespace OpenAPI

Q_DECLARE_METATYPE(OpenAPI::OAIAudioReferenceLevel)
