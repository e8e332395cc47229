// One class per schema of openapi.yaml, field for field; keep the two in
// agreement (tests/relmo_rest checks that they are).

#pragma once

#include <QJsonValue>
#include <QMetaType>
#include <QString>

#include "OAIEnum.h"

namespace OpenAPI {

class OAIViewMode : public OAITextEnum {
public:
    enum eOAIViewMode : qint32 {
        INVALID_VALUE_OPENAPI_GENERATED = 0,
        DeviceViewModeAll = 1,  // "DeviceViewModeAll"
        DeviceViewModeBank1 = 2,  // "DeviceViewModeBank1"
        DeviceViewModeBank2 = 3,  // "DeviceViewModeBank2"
        DeviceViewModeBank3 = 4,  // "DeviceViewModeBank3"
        DeviceViewModeBank4 = 5,  // "DeviceViewModeBank4"
    };
    static constexpr int textCount = 5;

    OAIViewMode();
    explicit OAIViewMode(const QString &json);
    ~OAIViewMode() override;

    eOAIViewMode getValue() const;
    void setValue(const eOAIViewMode &value);
};

}  // namespace OpenAPI

Q_DECLARE_METATYPE(OpenAPI::OAIViewMode)
