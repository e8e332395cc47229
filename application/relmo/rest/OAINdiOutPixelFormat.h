// One class per schema of openapi.yaml, field for field; keep the two in
// agreement (tests/relmo_rest checks that they are).

#pragma once

#include <QJsonValue>
#include <QMetaType>
#include <QString>

#include "OAIEnum.h"

namespace OpenAPI {

class OAINdiOutPixelFormat : public OAITextEnum {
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

    eOAINdiOutPixelFormat getValue() const;
    void setValue(const eOAINdiOutPixelFormat &value);
};

}  // namespace OpenAPI

Q_DECLARE_METATYPE(OpenAPI::OAINdiOutPixelFormat)
