// One class per schema of openapi.yaml, field for field; keep the two in
// agreement (tests/relmo_rest checks that they are).

#pragma once

#include <QJsonValue>
#include <QMetaType>
#include <QString>

#include "OAIEnum.h"

namespace OpenAPI {

class OAISdiInTimecodeSource : public OAIEnum {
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

    QJsonValue asJsonValue() const override;
    QString asJson() const override;
    void fromJson(const QString &jsonString) override;
    void fromJsonValue(const QJsonValue &json) override;
    bool isSet() const override;
    bool isValid() const override;
    virtual bool applyMinMaxConstraints();

    eOAISdiInTimecodeSource getValue() const;
    void setValue(const eOAISdiInTimecodeSource &value);

private:
    void initializeModel();

    eOAISdiInTimecodeSource m_value;
    bool m_value_isSet;
    bool m_value_isValid;
};

}  // namespace OpenAPI

Q_DECLARE_METATYPE(OpenAPI::OAISdiInTimecodeSource)
