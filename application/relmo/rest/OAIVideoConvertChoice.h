// One class per schema of openapi.yaml, field for field; keep the two in
// agreement (tests/relmo_rest checks that they are).

#pragma once

#include <QJsonValue>
#include <QMetaType>
#include <QString>

#include "OAIEnum.h"

namespace OpenAPI {

class OAIVideoConvertChoice : public OAITextEnum {
public:
    enum eOAIVideoConvertChoice : qint32 {
        INVALID_VALUE_OPENAPI_GENERATED = 0,
        VideoConvertActual = 1,  // "VideoConvertActual"
        VideoConvertScale = 2,  // "VideoConvertScale"
    };
    static constexpr int textCount = 2;

    OAIVideoConvertChoice();
    explicit OAIVideoConvertChoice(const QString &json);
    ~OAIVideoConvertChoice() override;

    eOAIVideoConvertChoice getValue() const;
    void setValue(const eOAIVideoConvertChoice &value);
};

}  // namespace OpenAPI

Q_DECLARE_METATYPE(OpenAPI::OAIVideoConvertChoice)
