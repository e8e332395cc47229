// One class per schema of openapi.yaml, field for field; keep the two in
// agreement (tests/relmo_rest checks that they are).

#pragma once

#include <QJsonValue>
#include <QMetaType>
#include <QString>

#include "OAIEnum.h"

namespace OpenAPI {

class OAIDHCPState : public OAITextEnum {
public:
    enum eOAIDHCPState : qint32 {
        INVALID_VALUE_OPENAPI_GENERATED = 0,
        Disabled = 1,  // "Disabled"
        Discover = 2,  // "Discover"
        Request = 3,  // "Request"
        Bound = 4,  // "Bound"
    };
    static constexpr int textCount = 4;

    OAIDHCPState();
    explicit OAIDHCPState(const QString &json);
    ~OAIDHCPState() override;

    eOAIDHCPState getValue() const;
    void setValue(const eOAIDHCPState &value);
};

}  // namespace OpenAPI

Q_DECLARE_METATYPE(OpenAPI::OAIDHCPState)
