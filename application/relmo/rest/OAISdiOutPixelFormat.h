// One class per schema of openapi.yaml, field for field; keep the two in
// agreement (tests/relmo_rest checks that they are).

#pragma once

#include <QJsonValue>
#include <QMetaType>
#include <QString>

#include "OAIEnum.h"

namespace OpenAPI {

class OAISdiOutPixelFormat : public OAIEnum {
public:
    enum eOAISdiOutPixelFormat : qint32 {
        INVALID_VALUE_OPENAPI_GENERATED = 0,
        SdiOutPixelFormat8BitYCbCr = 1,  // "SdiOutPixelFormat8BitYCbCr"
    };
    static constexpr int textCount = 1;

    OAISdiOutPixelFormat();
    explicit OAISdiOutPixelFormat(const QString &json);
    ~OAISdiOutPixelFormat() override;

    QJsonValue asJsonValue() const override;
    QString asJson() const override;
    void fromJson(const QString &jsonString) override;
    void fromJsonValue(const QJsonValue &json) override;
    bool isSet() const override;
    bool isValid() const override;
    virtual bool applyMinMaxConstraints();

    eOAISdiOutPixelFormat getValue() const;
    void setValue(const eOAISdiOutPixelFormat &value);

private:
    void initializeModel();

    eOAISdiOutPixelFormat m_value;
    bool m_value_isSet;
    bool m_value_isValid;
};

}  // namespace OpenAPI

Q_DECLARE_METATYPE(OpenAPI::OAISdiOutPixelFormat)
