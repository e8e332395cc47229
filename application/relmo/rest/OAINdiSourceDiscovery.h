// One class per schema of openapi.yaml, field for field; keep the two in
// agreement (tests/relmo_rest checks that they are).

#pragma once

#include <QJsonValue>
#include <QMetaType>
#include <QString>

#include "OAIEnum.h"

namespace OpenAPI {

class OAINdiSourceDiscovery : public OAITextEnum {
public:
    enum eOAINdiSourceDiscovery : qint32 {
        INVALID_VALUE_OPENAPI_GENERATED = 0,
        NdiSourceDiscoveryAll = 1,  // "NdiSourceDiscoveryAll"
        NdiSourceDiscoveryNames = 2,  // "NdiSourceDiscoveryNames"
        NdiSourceDiscoveryNone = 3,  // "NdiSourceDiscoveryNone"
    };
    static constexpr int textCount = 3;

    OAINdiSourceDiscovery();
    explicit OAINdiSourceDiscovery(const QString &json);
    ~OAINdiSourceDiscovery() override;

    eOAINdiSourceDiscovery getValue() const;
    void setValue(const eOAINdiSourceDiscovery &value);
};

}  // namespace OpenAPI

Q_DECLARE_METATYPE(OpenAPI::OAINdiSourceDiscovery)
