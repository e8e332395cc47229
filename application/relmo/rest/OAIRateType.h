// One class per schema of openapi.yaml, field for field; keep the two in
// agreement (tests/relmo_rest checks that they are).

#pragma once

#include <QJsonValue>
#include <QMetaType>
#include <QString>

#include "OAIEnum.h"

namespace OpenAPI {

class OAIRateType : public OAITextEnum {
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

    eOAIRateType getValue() const;
    void setValue(const eOAIRateType &value);
};

}  // namespace OpenAPI

Q_DECLARE_METATYPE(OpenAPI::OAIRateType)
