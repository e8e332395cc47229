// One class per schema of openapi.yaml, field for field; keep the two in
// agreement (tests/relmo_rest checks that they are).

#pragma once

#include <QJsonValue>
#include <QMetaType>
#include <QString>

#include "OAIEnum.h"

namespace OpenAPI {

class OAINdiSourceDiscovery : public OAIEnum {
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

    QJsonValue asJsonValue() const override;
    QString asJson() const override;
    void fromJson(const QString &jsonString) override;
    void fromJsonValue(const QJsonValue &json) override;
    bool isSet() const override;
    bool isValid() const override;
    virtual bool applyMinMaxConstraints();

    eOAINdiSourceDiscovery getValue() const;
    void setValue(const eOAINdiSourceDiscovery &value);

private:
    void initializeModel();

    eOAINdiSourceDiscovery m_value;
    bool m_value_isSet;
    bool m_value_isValid;
};

}  // namespace OpenAPI

Q_DECLARE_METATYPE(OpenAPI::OAINdiSourceDiscovery)
