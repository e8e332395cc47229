// One class per schema of openapi.yaml, field for field; keep the two in
// agreement (tests/relmo_rest checks that they are).

#pragma once

#include <QJsonValue>
#include <QMetaType>
#include <QString>

#include "OAIEnum.h"

namespace OpenAPI {

class OAIDirection : public OAIEnum {
public:
    enum eOAIDirection : qint32 {
        INVALID_VALUE_OPENAPI_GENERATED = 0,
        DirectionNdiToSdi = 1,  // "DirectionNdiToSdi"
        DirectionSdiToNdi = 2,  // "DirectionSdiToNdi"
    };
    static constexpr int textCount = 2;

    OAIDirection();
    explicit OAIDirection(const QString &json);
    ~OAIDirection() override;

    QJsonValue asJsonValue() const override;
    QString asJson() const override;
    void fromJson(const QString &jsonString) override;
    void fromJsonValue(const QJsonValue &json) override;
    bool isSet() const override;
    bool isValid() const override;
    virtual bool applyMinMaxConstraints();

    eOAIDirection getValue() const;
    void setValue(const eOAIDirection &value);

private:
    void initializeModel();

    eOAIDirection m_value;
    bool m_value_isSet;
    bool m_value_isValid;
};

}  // namespace OpenAPI

Q_DECLARE_METATYPE(OpenAPI::OAIDirection)
