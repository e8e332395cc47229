// One class per schema of openapi.yaml, field for field; keep the two in
// agreement (tests/relmo_rest checks that they are).

#pragma once

#include <QJsonValue>
#include <QMetaType>
#include <QString>

#include "OAIEnum.h"

namespace OpenAPI {

class OAINdiOutPixelFormat : public OAIEnum {
public:
    enum eOAINdiOutPixelFormat : qint32 {
        INVALID_VALUE_OPENAPI_GENERATED = 0,
        NdiOutPixelFormat8BitUYVY = 1,  // "NdiOutPixelFormat8BitUYVY"
        NdiOutPixelFormat16BitP216 = 2,  // "NdiOutPixelFormat16BitP216"
    };
    static constexpr int textCount = 2;

    OAINdiOutPixelFormat();
    explicit OAINdiOutPixelFormat(const QString &json);
    ~OAINdiOutPixelFormat() override;

    QJsonValue asJsonValue() const override;
    QString asJson() const override;
    void fromJson(const QString &jsonString) override;
    void fromJsonValue(const QJsonValue &json) override;
    bool isSet() const override;
    bool isValid() const override;
    virtual bool applyMinMaxConstraints();

    eOAINdiOutPixelFormat getValue() const;
    void setValue(const eOAINdiOutPixelFormat &value);

private:
    void initializeModel();

    eOAINdiOutPixelFormat m_value;
    bool m_value_isSet;
    bool m_value_isValid;
};

}  // namespace OpenAPI

Q_DECLARE_METATYPE(OpenAPI::OAINdiOutPixelFormat)
