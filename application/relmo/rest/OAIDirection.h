// One class per schema of openapi.yaml, field for field; keep the two in
// agreement (tests/relmo_rest checks that they are).

#pragma once

#include <QJsonValue>
#include <QMetaType>
#include <QString>

#include "OAIEnum.h"

namespace OpenAPI {

class OAIDirection : public OAITextEnum {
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

    eOAIDirection getValue() const;
    void setValue(const eOAIDirection &value);
};

}  // namespace OpenAPI

Q_DECLARE_METATYPE(OpenAPI::OAIDirection)
