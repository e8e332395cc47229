// One class per schema of openapi.yaml, field for field; keep the two in
// agreement (tests/relmo_rest checks that they are).

#pragma once

#include <QJsonValue>
#include <QMetaType>
#include <QString>

#include "OAIEnum.h"

namespace OpenAPI {

class OAIBankBufferLevel : public OAITextEnum {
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

    eOAIBankBufferLevel getValue() const;
    void setValue(const eOAIBankBufferLevel &value);
};

}  // namespace OpenAPI

Q_DECLARE_METATYPE(OpenAPI::OAIBankBufferLevel)
