// One class per schema of openapi.yaml, field for field; keep the two in
// agreement (tests/relmo_rest checks that they are).

#pragma once

#include <QJsonValue>
#include <QMetaType>
#include <QString>

#include "OAIEnum.h"

namespace OpenAPI {

class OAIInterfaceSetupState : public OAIEnum {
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

    QJsonValue asJsonValue() const override;
    QString asJson() const override;
    void fromJson(const QString &jsonString) override;
    void fromJsonValue(const QJsonValue &json) override;
    bool isSet() const override;
    bool isValid() const override;
    virtual bool applyMinMaxConstraints();

    eOAIInterfaceSetupState getValue() const;
    void setValue(const eOAIInterfaceSetupState &value);

private:
    void initializeModel();

    eOAIInterfaceSetupState m_value;
    bool m_value_isSet;
    bool m_value_isValid;
};

}  // namespace OpenAPI

Q_DECLARE_METATYPE(OpenAPI::OAIInterfaceSetupState)
