// One class per schema of openapi.yaml, field for field; keep the two in
// agreement (tests/relmo_rest checks that they are).

#pragma once

#include <QJsonValue>
#include <QMetaType>
#include <QString>

#include "OAIEnum.h"

namespace OpenAPI {

class OAINdiInTimecode : public OAIEnum {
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

    QJsonValue asJsonValue() const override;
    QString asJson() const override;
    void fromJson(const QString &jsonString) override;
    void fromJsonValue(const QJsonValue &json) override;
    bool isSet() const override;
    bool isValid() const override;
    virtual bool applyMinMaxConstraints();

    eOAINdiInTimecode getValue() const;
    void setValue(const eOAINdiInTimecode &value);

private:
    void initializeModel();

    eOAINdiInTimecode m_value;
    bool m_value_isSet;
    bool m_value_isValid;
};

}  // namespace OpenAPI

Q_DECLARE_METATYPE(OpenAPI::OAINdiInTimecode)
