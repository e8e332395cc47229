// One class per schema of openapi.yaml, field for field; keep the two in
// agreement (tests/relmo_rest checks that they are).

#pragma once

#include <QJsonValue>
#include <QMetaType>
#include <QString>

#include "OAIEnum.h"

namespace OpenAPI {

class OAIVideoConvertChoice : public OAIEnum {
public:
    enum eOAIVideoConvertChoice : qint32 {
        INVALID_VALUE_OPENAPI_GENERATED = 0,
        VideoConvertActual = 1,  // "VideoConvertActual"
        VideoConvertScale = 2,  // "VideoConvertScale"
    };
    static constexpr int textCount = 2;

    OAIVideoConvertChoice();
    explicit OAIVideoConvertChoice(const QString &json);
    ~OAIVideoConvertChoice() override;

    QJsonValue asJsonValue() const override;
    QString asJson() const override;
    void fromJson(const QString &jsonString) override;
    void fromJsonValue(const QJsonValue &json) override;
    bool isSet() const override;
    bool isValid() const override;
    virtual bool applyMinMaxConstraints();

    eOAIVideoConvertChoice getValue() const;
    void setValue(const eOAIVideoConvertChoice &value);

private:
    void initializeModel();

    eOAIVideoConvertChoice m_value;
    bool m_value_isSet;
    bool m_value_isValid;
};

}  // namespace OpenAPI

Q_DECLARE_METATYPE(OpenAPI::OAIVideoConvertChoice)
