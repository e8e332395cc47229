// One class per schema of openapi.yaml, field for field; keep the two in
// agreement (tests/relmo_rest checks that they are).

#pragma once

#include <QJsonValue>
#include <QMetaType>
#include <QString>

#include "OAIEnum.h"

namespace OpenAPI {

class OAINdiConfigReceiveMode : public OAIEnum {
public:
    enum eOAINdiConfigReceiveMode : qint32 {
        INVALID_VALUE_OPENAPI_GENERATED = 0,
        NdiConfigReceiveModeAuto = 1,  // "NdiConfigReceiveModeAuto"
        NdiConfigReceiveModePreferMultiTcp = 2,  // "NdiConfigReceiveModePreferMultiTcp"
        NdiConfigReceiveModePreferUdp = 3,  // "NdiConfigReceiveModePreferUdp"
        NdiConfigReceiveModeRUdp = 4,  // "NdiConfigReceiveModeRUdp"
        NdiConfigReceiveSingleTcp = 5,  // "NdiConfigReceiveSingleTcp"
    };
    static constexpr int textCount = 5;

    OAINdiConfigReceiveMode();
    explicit OAINdiConfigReceiveMode(const QString &json);
    ~OAINdiConfigReceiveMode() override;

    QJsonValue asJsonValue() const override;
    QString asJson() const override;
    void fromJson(const QString &jsonString) override;
    void fromJsonValue(const QJsonValue &json) override;
    bool isSet() const override;
    bool isValid() const override;
    virtual bool applyMinMaxConstraints();

    eOAINdiConfigReceiveMode getValue() const;
    void setValue(const eOAINdiConfigReceiveMode &value);

private:
    void initializeModel();

    eOAINdiConfigReceiveMode m_value;
    bool m_value_isSet;
    bool m_value_isValid;
};

}  // namespace OpenAPI

Q_DECLARE_METATYPE(OpenAPI::OAINdiConfigReceiveMode)
