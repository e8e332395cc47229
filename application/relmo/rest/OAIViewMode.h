// One class per schema of openapi.yaml, field for field; keep the two in
// agreement (tests/relmo_rest checks that they are).

#pragma once

#include <QJsonValue>
#include <QMetaType>
#include <QString>

#include "OAIEnum.h"

namespace OpenAPI {

class OAIViewMode : public OAIEnum {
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

    QJsonValue asJsonValue() const override;
    QString asJson() const override;
    void fromJson(const QString &jsonString) override;
    void fromJsonValue(const QJsonValue &json) override;
    bool isSet() const override;
    bool isValid() const override;
    virtual bool applyMinMaxConstraints();

    eOAIViewMode getValue() const;
    void setValue(const eOAIViewMode &value);

private:
    void initializeModel();

    eOAIViewMode m_value;
    bool m_value_isSet;
    bool m_value_isValid;
};

}  // namespace OpenAPI

Q_DECLARE_METATYPE(OpenAPI::OAIViewMode)
