// One class per schema of openapi.yaml, field for field; keep the two in
// agreement (tests/relmo_rest checks that they are).

#pragma once

#include <QJsonValue>
#include <QMetaType>
#include <QString>

#include "OAIEnum.h"

namespace OpenAPI {

class OAISdiOutPixelFormat : public OAITextEnum {
public:
    enum eOAISdiOutPixelFormat : qint32 {
        INVALID_VALUE_OPENAPI_GENERATED = 0,
        SdiOutPixelFormat8BitYCbCr = 1,  // "SdiOutPixelFormat8BitYCbCr"
    };
    static constexpr int textCount = 1;

    OAISdiOutPixelFormat();
    explicit OAISdiOutPixelFormat(const QString &json);
    ~OAISdiOutPixelFormat() override;

    eOAISdiOutPixelFormat getValue() const;
    void setValue(const eOAISdiOutPixelFormat &value);
};

}  // namespace OpenAPI

Q_DECLARE_METATYPE(OpenAPI::OAISdiOutPixelFormat)
