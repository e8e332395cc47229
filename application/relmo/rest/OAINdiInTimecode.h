// One class per schema of openapi.yaml, field for field; keep the two in
// agreement (tests/relmo_rest checks that they are).

#pragma once

#include <QJsonValue>
#include <QMetaType>
#include <QString>

#include "OAIEnum.h"

namespace OpenAPI {

class OAINdiInTimecode : public OAITextEnum {
public:
    enum eOAINdiInTimecode : qint32 {
        INVALID_VALUE_OPENAPI_GENERATED = 0,
        NdiInTimecodeNonDrop = 1,  // "NdiInTimecodeNonDrop"
        NdiInTimecodeDrop = 2,  // "NdiInTimecodeDrop"
    };
    static constexpr int textCount = 2;

    OAINdiInTimecode();
    explicit OAINdiInTimecode(const QString &json);
    ~OAINdiInTimecode() override;

    eOAINdiInTimecode getValue() const;
    void setValue(const eOAINdiInTimecode &value);
};

}  // namespace OpenAPI

Q_DECLARE_METATYPE(OpenAPI::OAINdiInTimecode)
