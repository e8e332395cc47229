// One class per schema of openapi.yaml, field for field; keep the two in
// agreement (tests/relmo_rest checks that they are).

#pragma once

#include <QJsonValue>
#include <QMetaType>
#include <QString>

#include "OAIEnum.h"

namespace OpenAPI {

class OAISdiInTimecodeSource : public OAITextEnum {
public:
    enum eOAISdiInTimecodeSource : qint32 {
        INVALID_VALUE_OPENAPI_GENERATED = 0,
        SdiInTimecodeSourceNone = 1,  // "SdiInTimecodeSourceNone"
        SdiInTimecodeSourceAuto = 2,  // "SdiInTimecodeSourceAuto"
        SdiInTimecodeSourceLTC = 3,  // "SdiInTimecodeSourceLTC"
        SdiInTimecodeSourceVITC1 = 4,  // "SdiInTimecodeSourceVITC1"
        SdiInTimecodeSourceVITC2 = 5,  // "SdiInTimecodeSourceVITC2"
        SdiInTimecodeSourceUTC = 6,  // "SdiInTimecodeSourceUTC"
        SdiInTimecodeSourceTOD = 7,  // "SdiInTimecodeSourceTOD"
        SdiInTimecodeSourceFRAME = 8,  // "SdiInTimecodeSourceFRAME"
    };
    static constexpr int textCount = 8;

    OAISdiInTimecodeSource();
    explicit OAISdiInTimecodeSource(const QString &json);
    ~OAISdiInTimecodeSource() override;

    eOAISdiInTimecodeSource getValue() const;
    void setValue(const eOAISdiInTimecodeSource &value);
};

}  // namespace OpenAPI

Q_DECLARE_METATYPE(OpenAPI::OAISdiInTimecodeSource)
