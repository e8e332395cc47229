// One class per schema of openapi.yaml, field for field; keep the two in
// agreement (tests/relmo_rest checks that they are).

#pragma once

#include <QJsonValue>
#include <QMetaType>
#include <QString>

#include "OAIEnum.h"

namespace OpenAPI {

class OAIIpConfig : public OAIEnum {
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

    QJsonValue asJsonValue() const override;
    QString asJson() const override;
    void fromJson(const QString &jsonString) override;
    void fromJsonValue(const QJsonValue &json) override;
    bool isSet() const override;
    bool isValid() const override;
    virtual bool applyMinMaxConstraints();

    eOAIIpConfig getValue() const;
    void setValue(const eOAIIpConfig &value);

private:
    void initializeModel();

    eOAIIpConfig m_value;
    bool m_value_isSet;
    bool m_value_isValid;
};

}  // namespace OpenAPI

Q_DECLARE_METATYPE(OpenAPI::OAIIpConfig)
