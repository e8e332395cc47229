// One class per schema of openapi.yaml, field for field; keep the two in
// agreement (tests/relmo_rest checks that they are).

#pragma once

#include <QJsonValue>
#include <QMetaType>
#include <QString>

#include "OAIEnum.h"

namespace OpenAPI {

class OAIStatusState : public OAITextEnum {
public:
    enum eOAIStatusState : qint32 {
        INVALID_VALUE_OPENAPI_GENERATED = 0,
        StatusStateGood = 1,  // "StatusStateGood"
        StatusStateMaybe = 2,  // "StatusStateMaybe"
        StatusStateBad = 3,  // "StatusStateBad"
        StatusStateUnknown = 4,  // "StatusStateUnknown"
    };
    static constexpr int textCount = 4;

    OAIStatusState();
    explicit OAIStatusState(const QString &json);
    ~OAIStatusState() override;

    eOAIStatusState getValue() const;
    void setValue(const eOAIStatusState &value);
};

}  // namespace OpenAPI

Q_DECLARE_METATYPE(OpenAPI::OAIStatusState)
