// One class per schema of openapi.yaml, field for field; keep the two in
// agreement (tests/relmo_rest checks that they are).

#pragma once

#include <QJsonValue>
#include <QMetaType>
#include <QString>

#include "OAIEnum.h"

namespace OpenAPI {

class OAIIpConfig : public OAITextEnum {
public:
    enum eOAIIpConfig : qint32 {
        INVALID_VALUE_OPENAPI_GENERATED = 0,
        DHCP = 1,  // "DHCP"
        Static = 2,  // "Static"
    };
    static constexpr int textCount = 2;

    OAIIpConfig();
    explicit OAIIpConfig(const QString &json);
    ~OAIIpConfig() override;

    eOAIIpConfig getValue() const;
    void setValue(const eOAIIpConfig &value);
};

}  // namespace OpenAPI

Q_DECLARE_METATYPE(OpenAPI::OAIIpConfig)
