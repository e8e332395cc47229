// One class per schema of openapi.yaml, field for field; keep the two in
// agreement (tests/relmo_rest checks that they are).

#pragma once

#include <QJsonValue>
#include <QMetaType>
#include <QString>

#include "OAIEnum.h"

namespace OpenAPI {

class OAIInterfaceSetupState : public OAITextEnum {
public:
    enum eOAIInterfaceSetupState : qint32 {
        INVALID_VALUE_OPENAPI_GENERATED = 0,
        Uninitialized = 1,  // "Uninitialized"
        Preparing = 2,  // "Preparing"
        Complete = 3,  // "Complete"
    };
    static constexpr int textCount = 3;

    OAIInterfaceSetupState();
    explicit OAIInterfaceSetupState(const QString &json);
    ~OAIInterfaceSetupState() override;

    eOAIInterfaceSetupState getValue() const;
    void setValue(const eOAIInterfaceSetupState &value);
};

}  // namespace OpenAPI

Q_DECLARE_METATYPE(OpenAPI::OAIInterfaceSetupState)
