// One class per schema of openapi.yaml, field for field; keep the two in
// agreement (tests/relmo_rest checks that they are).

#include "OAISystemPasswordResponse.h"

namespace OpenAPI {

// Carries the outcome of a password change as a yes-or-no result with an optional text. The side
// that answers uses the setters and then asJsonObject; the side that receives uses fromJsonObject
// and then the getters. The two members are independent, so nothing here ties the text to the
// result.
OAISystemPasswordResponse::OAISystemPasswordResponse()
    : m_successful(false),
      m_successful_isSet(false),
      m_successful_isValid(false),
      m_message_isSet(false),
      m_message_isValid(false)
{
    initializeModel();
}

OAISystemPasswordResponse::OAISystemPasswordResponse(const QString &json)
    : OAISystemPasswordResponse()
{
    this->fromJson(json);
}

OAISystemPasswordResponse::~OAISystemPasswordResponse() = default;

// Leaves m_successful itself untouched; its starting value of false comes from the initializer
// list.
void OAISystemPasswordResponse::initializeModel()
{
    m_successful_isSet = false;
    m_successful_isValid = false;
    m_message_isSet = false;
    m_message_isValid = false;
}

void OAISystemPasswordResponse::fromJsonObject(const QJsonObject &json)
{
    beginRead();
    readField(json, QStringLiteral("successful"), m_successful, m_successful_isSet, m_successful_isValid);
    readField(json, QStringLiteral("message"), m_message, m_message_isSet, m_message_isValid);
    this->applyMinMaxConstraints();
}

// A failure is written as "successful": false once it has been set. If setSuccessful was never
// called, the key is missing, which is a different answer to the client.
QJsonObject OAISystemPasswordResponse::asJsonObject() const
{
    QJsonObject obj;
    if (m_successful_isSet)
        obj.insert(QStringLiteral("successful"), ::OpenAPI::toJsonValue(m_successful));
    if (m_message_isSet)
        obj.insert(QStringLiteral("message"), ::OpenAPI::toJsonValue(m_message));
    return obj;
}

// False by default, so an answer without the key reads like a failure; is_successful_Set separates
// the two.
bool OAISystemPasswordResponse::isSuccessful() const
{
    return m_successful;
}

void OAISystemPasswordResponse::setSuccessful(const bool &successful)
{
    m_successful = successful;
    m_successful_isSet = true;
}

bool OAISystemPasswordResponse::is_successful_Set() const
{
    return m_successful_isSet;
}

bool OAISystemPasswordResponse::is_successful_Valid() const
{
    return m_successful_isValid;
}

QString OAISystemPasswordResponse::getMessage() const
{
    return m_message;
}

void OAISystemPasswordResponse::setMessage(const QString &message)
{
    m_message = message;
    m_message_isSet = true;
}

bool OAISystemPasswordResponse::is_message_Set() const
{
    return m_message_isSet;
}

bool OAISystemPasswordResponse::is_message_Valid() const
{
    return m_message_isValid;
}

// Counts supplied members and says nothing about success: a set result of false still makes this
// true.
bool OAISystemPasswordResponse::isSet() const
{
    return m_successful_isSet
        || m_message_isSet;
}

}  // namespace OpenAPI
