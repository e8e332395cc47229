// One class per schema of openapi.yaml, field for field; keep the two in
// agreement (tests/relmo_rest checks that they are).

#pragma once

#include <QJsonValue>
#include <QMetaType>
#include <QString>

#include "OAIEnum.h"

namespace OpenAPI {

class OAIBankMode : public OAIEnum {
public:
    enum eOAIBankMode : qint32 {
        INVALID_VALUE_OPENAPI_GENERATED = 0,
        BankModeChannel = 1,  // "BankModeChannel"
        BankMode4K = 2,  // "BankMode4K"
        BankModeVideoPlusKey = 3,  // "BankModeVideoPlusKey"
    };
    static constexpr int textCount = 3;

    OAIBankMode();
    explicit OAIBankMode(const QString &json);
    ~OAIBankMode() override;

    QJsonValue asJsonValue() const override;
    QString asJson() const override;
    void fromJson(const QString &jsonString) override;
    void fromJsonValue(const QJsonValue &json) override;
    bool isSet() const override;
    bool isValid() const override;
    virtual bool applyMinMaxConstraints();

    eOAIBankMode getValue() const;
    void setValue(const eOAIBankMode &value);

private:
    void initializeModel();

    eOAIBankMode m_value;
    bool m_value_isSet;
    bool m_value_isValid;
};

}  // namespace OpenAPI

Q_DECLARE_METATYPE(OpenAPI::OAIBankMode)
