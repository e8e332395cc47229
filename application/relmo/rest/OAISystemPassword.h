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

// Request to change the login password.
class OAISystemPassword : public OAIRecord {
public:
    OAISystemPassword();
    explicit OAISystemPassword(const QString &json);
    ~OAISystemPassword() override;

    QJsonObject asJsonObject() const override;
    void fromJsonObject(const QJsonObject &json) override;
    bool isSet() const override;

    QString getCurrentPassword() const;
    void setCurrentPassword(const QString &current_password);
    bool is_current_password_Set() const;
    bool is_current_password_Valid() const;

    QString getNewPassword() const;
    void setNewPassword(const QString &new_password);
    bool is_new_password_Set() const;
    bool is_new_password_Valid() const;

private:
    void initializeModel();

    QString m_current_password;
    bool m_current_password_isSet;
    bool m_current_password_isValid;

    QString m_new_password;
    bool m_new_password_isSet;
    bool m_new_password_isValid;
};

}  // namespace OpenAPI

Q_DECLARE_METATYPE(OpenAPI::OAISystemPassword)
