// One class per schema of openapi.yaml, field for field; keep the two in
// agreement (tests/relmo_rest checks that they are).

#pragma once

#include <QJsonValue>
#include <QMetaType>
#include <QString>

#include "OAIEnum.h"

namespace OpenAPI {

class OAIFourKTransport : public OAITextEnum {
public:
    enum eOAIFourKTransport : qint32 {
        INVALID_VALUE_OPENAPI_GENERATED = 0,
        FourKTransportSquares = 1,  // "FourKTransportSquares"
        FourKTransport2si = 2,  // "FourKTransport2si"
    };
    static constexpr int textCount = 2;

    OAIFourKTransport();
    explicit OAIFourKTransport(const QString &json);
    ~OAIFourKTransport() override;

    eOAIFourKTransport getValue() const;
    void setValue(const eOAIFourKTransport &value);
};

}  // namespace OpenAPI

Q_DECLARE_METATYPE(OpenAPI::OAIFourKTransport)
