// One class per schema of openapi.yaml, field for field; keep the two in
// agreement (tests/relmo_rest checks that they are).

#pragma once

#include <QJsonValue>
#include <QMetaType>
#include <QString>

#include "OAIEnum.h"

namespace OpenAPI {

class OAINdiConfigReceiveMode : public OAITextEnum {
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

    eOAINdiConfigReceiveMode getValue() const;
    void setValue(const eOAINdiConfigReceiveMode &value);
};

}  // namespace OpenAPI

Q_DECLARE_METATYPE(OpenAPI::OAINdiConfigReceiveMode)
