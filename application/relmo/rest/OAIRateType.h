// One class per schema of openapi.yaml, field for field; keep the two in
// agreement (tests/relmo_rest checks that they are).

#pragma once

#include <QJsonValue>
#include <QMetaType>
#include <QString>

#include "OAIEnum.h"

namespace OpenAPI {

class OAIRateType : public OAIEnum {
public:
    enum eOAIRateType : qint32 {
        INVALID_VALUE_OPENAPI_GENERATED = 0,
        NTSC_Integer = 1,  // "NTSC Integer"
        NTSC_Fractional = 2,  // "NTSC Fractional"
        PAL = 3,  // "PAL"
    };
    static constexpr int textCount = 3;

    OAIRateType();
    explicit OAIRateType(const QString &json);
    ~OAIRateType() override;

    QJsonValue asJsonValue() const override;
    QString asJson() const override;
    void fromJson(const QString &jsonString) override;
    void fromJsonValue(const QJsonValue &json) override;
    bool isSet() const override;
    bool isValid() const override;
    virtual bool applyMinMaxConstraints();

    eOAIRateType getValue() const;
    void setValue(const eOAIRateType &value);

private:
    void initializeModel();

    eOAIRateType m_value;
    bool m_value_isSet;
    bool m_value_isValid;
};

}  // namespace OpenAPI

Q_DECLARE_METATYPE(OpenAPI::OAIRateType)
