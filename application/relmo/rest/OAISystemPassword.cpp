// One class per schema of openapi.yaml, field for field; keep the two in
// agreement (tests/relmo_rest checks that they are).

#include "OAISystemPassword.h"

namespace OpenAPI {

// Carries a password change request, the current password and the wanted one, between JSON and
// C++. It is a plain container: no password is compared, judged or changed here, so that work
// falls to whoever reads the getters. The flags let the reader tell a password that was left out
// from one given as an empty string.
OAISystemPassword::OAISystemPassword()
    : m_current_password_isSet(false),
      m_current_password_isValid(false),
      m_new_password_isSet(false),
      m_new_password_isValid(false)
{
    initializeModel();
}

OAISystemPassword::OAISystemPassword(const QString &json)
    : OAISystemPassword()
{
    this->fromJson(json);
}

OAISystemPassword::~OAISystemPassword() = default;

// Lowers the flags without wiping the strings, so the password text stays in memory after a call.
void OAISystemPassword::initializeModel()
{
    m_current_password_isSet = false;
    m_current_password_isValid = false;
    m_new_password_isSet = false;
    m_new_password_isValid = false;
}

// Reads both members independently, so a request with only one of them still fills that one.
// Whether both are required is left to the caller.
void OAISystemPassword::fromJsonObject(const QJsonObject &json)
{
    beginRead();
    readField(json, QStringLiteral("currentPassword"), m_current_password, m_current_password_isSet, m_current_password_isValid);
    readField(json, QStringLiteral("newPassword"), m_new_password, m_new_password_isSet, m_new_password_isValid);
    this->applyMinMaxConstraints();
}

QJsonObject OAISystemPassword::asJsonObject() const
{
    QJsonObject obj;
    if (m_current_password_isSet)
        obj.insert(QStringLiteral("currentPassword"), ::OpenAPI::toJsonValue(m_current_password));
    if (m_new_password_isSet)
        obj.insert(QStringLiteral("newPassword"), ::OpenAPI::toJsonValue(m_new_password));
    return obj;
}

QString OAISystemPassword::getCurrentPassword() const
{
    return m_current_password;
}

void OAISystemPassword::setCurrentPassword(const QString &current_password)
{
    m_current_password = current_password;
    m_current_password_isSet = true;
}

bool OAISystemPassword::is_current_password_Set() const
{
    return m_current_password_isSet;
}

bool OAISystemPassword::is_current_password_Valid() const
{
    return m_current_password_isValid;
}

QString OAISystemPassword::getNewPassword() const
{
    return m_new_password;
}

// An empty string is accepted and flagged as set, so it appears in the JSON output.
void OAISystemPassword::setNewPassword(const QString &new_password)
{
    m_new_password = new_password;
    m_new_password_isSet = true;
}

bool OAISystemPassword::is_new_password_Set() const
{
    return m_new_password_isSet;
}

bool OAISystemPassword::is_new_password_Valid() const
{
    return m_new_password_isValid;
}

// True with either password present. A handler that needs both must check is_current_password_Set
// and is_new_password_Set.
bool OAISystemPassword::isSet() const
{
    return m_current_password_isSet
        || m_new_password_isSet;
}

}  // namespace OpenAPI
