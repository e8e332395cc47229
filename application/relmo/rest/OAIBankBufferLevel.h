// One class per schema of openapi.yaml, field for field; keep the two in
// agreement (tests/relmo_rest checks that they are).

#pragma once

#include <QJsonValue>
#include <QMetaType>
#include <QString>

#include "OAIEnum.h"

namespace OpenAPI {

class OAIBankBufferLevel : public OAIEnum {
public:
    enum eOAIBankBufferLevel : qint32 {
        INVALID_VALUE_OPENAPI_GENERATED = 0,
        BankBufferLevelLowest = 1,  // "BankBufferLevelLowest"
        BankBufferLevelLower = 2,  // "BankBufferLevelLower"
        BankBufferLevelStandard = 3,  // "BankBufferLevelStandard"
        BankBufferLevelHigher = 4,  // "BankBufferLevelHigher"
        BankBufferLevelHighest = 5,  // "BankBufferLevelHighest"
    };
    static constexpr int textCount = 5;

    OAIBankBufferLevel();
    explicit OAIBankBufferLevel(const QString &json);
    ~OAIBankBufferLevel() override;

    QJsonValue asJsonValue() const override;
    QString asJson() const override;
    void fromJson(const QString &jsonString) override;
    void fromJsonValue(const QJsonValue &json) override;
    bool isSet() const override;
    bool isValid() const override;
    virtual bool applyMinMaxConstraints();

    eOAIBankBufferLevel getValue() const;
    void setValue(const eOAIBankBufferLevel &value);

private:
    void initializeModel();

    eOAIBankBufferLevel m_value;
    bool m_value_isSet;
    bool m_value_isValid;
};

}  // namespace OpenAPI

Q_DECLARE_METATYPE(OpenAPI::OAIBankBufferLevel)
