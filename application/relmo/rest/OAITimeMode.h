// One class per schema of openapi.yaml, field for field; keep the two in
// agreement (tests/relmo_rest checks that they are).

#pragma once

#include <QJsonValue>
#include <QMetaType>
#include <QString>

#include "OAIEnum.h"

namespace OpenAPI {

class OAITimeMode : public OAITextEnum {
public:
    enum eOAITimeMode : qint32 {
        INVALID_VALUE_OPENAPI_GENERATED = 0,
        Manual = 1,  // "Manual"
        Automatic = 2,  // "Automatic"
    };
    static constexpr int textCount = 2;

    OAITimeMode();
    explicit OAITimeMode(const QString &json);
    ~OAITimeMode() override;

    eOAITimeMode getValue() const;
    void setValue(const eOAITimeMode &value);
};

}  // namespace OpenAPI

Q_DECLARE_METATYPE(OpenAPI::OAITimeMode)
