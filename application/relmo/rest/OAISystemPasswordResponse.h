// One class per schema of openapi.yaml, field for field; keep the two in
// agreement (tests/relmo_rest checks that they are).

#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QString>

#include "OAIHelpers.h"
#include "OAIObject.h"

namespace OpenAPI {

// Answer to a password change.
class OAISystemPasswordResponse : public OAIRecord {
public:
    OAISystemPasswordResponse();
    explicit OAISystemPasswordResponse(const QString &json);
    ~OAISystemPasswordResponse() override;

    QJsonObject asJsonObject() const override;
    void fromJsonObject(const QJsonObject &json) override;
    bool isSet() const override;

    bool isSuccessful() const;
    void setSuccessful(const bool &successful);
    bool is_successful_Set() const;
    bool is_successful_Valid() const;

    QString getMessage() const;
    void setMessage(const QString &message);
    bool is_message_Set() const;
    bool is_message_Valid() const;

private:
    void initializeModel();

    bool m_successful;
    bool m_successful_isSet;
    bool m_successful_isValid;

    QString m_message;
    bool m_message_isSet;
    bool m_message_isValid;
};

}  // namespace OpenAPI

Q_DECLARE_METATYPE(OpenAPI::OAISystemPasswordResponse)
