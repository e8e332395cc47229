// One class per schema of openapi.yaml, field for field; keep the two in
// agreement (tests/relmo_rest checks that they are).

#pragma once

#include <QJsonValue>
#include <QMetaType>
#include <QString>

#include "OAIEnum.h"

namespace OpenAPI {

class OAIBankMode : public OAITextEnum {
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

    eOAIBankMode getValue() const;
    void setValue(const eOAIBankMode &value);
};

}  // namespace OpenAPI

Q_DECLARE_METATYPE(OpenAPI::OAIBankMode)
