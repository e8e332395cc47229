// One class per schema of openapi.yaml, field for field; keep the two in
// agreement (tests/relmo_rest checks that they are).

#include "OAINetConfig.h"

namespace OpenAPI {

// The number gets its 0 here because initializeModel() resets flags only, while m_ip_config is
// built by its own default constructor.
OAINetConfig::OAINetConfig()
    : m_ip_config_isSet(false),
      m_ip_config_isValid(false),
      m_ip_change_commit(0),
      m_ip_change_commit_isSet(false),
      m_ip_change_commit_isValid(false)
{
    initializeModel();
}

// Delegating first gives the flags and the number defined values before fromJson() runs.
OAINetConfig::OAINetConfig(const QString &json)
    : OAINetConfig()
{
    this->fromJson(json);
}

OAINetConfig::~OAINetConfig() = default;

void OAINetConfig::initializeModel()
{
    m_ip_config_isSet = false;
    m_ip_config_isValid = false;
    m_ip_change_commit_isSet = false;
    m_ip_change_commit_isValid = false;
}

void OAINetConfig::fromJsonObject(const QJsonObject &json)
{
    beginRead();
    readField(json, QStringLiteral("ipConfig"), m_ip_config, m_ip_config_isSet, m_ip_config_isValid);
    readField(json, QStringLiteral("ipChangeCommit"), m_ip_change_commit, m_ip_change_commit_isSet, m_ip_change_commit_isValid);
    this->applyMinMaxConstraints();
}

QJsonObject OAINetConfig::asJsonObject() const
{
    QJsonObject obj;
    // The nested object itself is asked, not m_ip_config_isSet: after setIpConfig() with an object
    // whose isSet() is false, is_ip_config_Set() returns true and the key is still left out.
    if (m_ip_config.isSet())
        obj.insert(QStringLiteral("ipConfig"), ::OpenAPI::toJsonValue(m_ip_config));
    // A plain number cannot show whether it was supplied, so the flag decides:
    // setIpChangeCommit(0) writes the key, while the initial 0 is omitted.
    if (m_ip_change_commit_isSet)
        obj.insert(QStringLiteral("ipChangeCommit"), ::OpenAPI::toJsonValue(m_ip_change_commit));
    return obj;
}

OAIIpConfig OAINetConfig::getIpConfig() const
{
    return m_ip_config;
}

void OAINetConfig::setIpConfig(const OAIIpConfig &ip_config)
{
    m_ip_config = ip_config;
    m_ip_config_isSet = true;
}

bool OAINetConfig::is_ip_config_Set() const
{
    return m_ip_config_isSet;
}

bool OAINetConfig::is_ip_config_Valid() const
{
    return m_ip_config_isValid;
}

qint32 OAINetConfig::getIpChangeCommit() const
{
    return m_ip_change_commit;
}

void OAINetConfig::setIpChangeCommit(const qint32 &ip_change_commit)
{
    m_ip_change_commit = ip_change_commit;
    m_ip_change_commit_isSet = true;
}

bool OAINetConfig::is_ip_change_commit_Set() const
{
    return m_ip_change_commit_isSet;
}

bool OAINetConfig::is_ip_change_commit_Valid() const
{
    return m_ip_change_commit_isValid;
}

// Repeats the two tests of asJsonObject(), so it is true exactly when that method has a key to
// insert.
bool OAINetConfig::isSet() const
{
    return m_ip_config.isSet()
        || m_ip_change_commit_isSet;
}

}  // namespace OpenAPI
