// One class per schema of openapi.yaml, field for field; keep the two in
// agreement (tests/relmo_rest checks that they are).

#include "OAINetDevice.h"

namespace OpenAPI {

// Only the flags are listed because a bool member has no value of its own accord; the four nested
// objects are default-constructed before the body runs.
OAINetDevice::OAINetDevice()
    : m_config_isSet(false),
      m_config_isValid(false),
      m_status_isSet(false),
      m_status_isValid(false),
      m_active_params_isSet(false),
      m_active_params_isValid(false),
      m_staged_params_isSet(false),
      m_staged_params_isValid(false)
{
    initializeModel();
}

OAINetDevice::OAINetDevice(const QString &json)
    : OAINetDevice()
{
    this->fromJson(json);
}

OAINetDevice::~OAINetDevice() = default;

// Clears the flags and leaves the nested objects as they are, which is enough for its only
// callers, the constructors. To empty an object already in use, assign a fresh OAINetDevice to it.
void OAINetDevice::initializeModel()
{
    m_config_isSet = false;
    m_config_isValid = false;
    m_status_isSet = false;
    m_status_isValid = false;
    m_active_params_isSet = false;
    m_active_params_isValid = false;
    m_staged_params_isSet = false;
    m_staged_params_isValid = false;
}

// Keep beginRead() first and applyMinMaxConstraints() last; a new field needs its readField() line
// between them, with its own pair of flags.
void OAINetDevice::fromJsonObject(const QJsonObject &json)
{
    beginRead();
    readField(json, QStringLiteral("config"), m_config, m_config_isSet, m_config_isValid);
    readField(json, QStringLiteral("status"), m_status, m_status_isSet, m_status_isValid);
    readField(json, QStringLiteral("activeParams"), m_active_params, m_active_params_isSet, m_active_params_isValid);
    readField(json, QStringLiteral("stagedParams"), m_staged_params, m_staged_params_isSet, m_staged_params_isValid);
    this->applyMinMaxConstraints();
}

QJsonObject OAINetDevice::asJsonObject() const
{
    QJsonObject obj;
    // Each section is left out unless its own isSet() is true, so a default-constructed device
    // gives an empty object.
    if (m_config.isSet())
        obj.insert(QStringLiteral("config"), ::OpenAPI::toJsonValue(m_config));
    if (m_status.isSet())
        obj.insert(QStringLiteral("status"), ::OpenAPI::toJsonValue(m_status));
    if (m_active_params.isSet())
        obj.insert(QStringLiteral("activeParams"), ::OpenAPI::toJsonValue(m_active_params));
    if (m_staged_params.isSet())
        obj.insert(QStringLiteral("stagedParams"), ::OpenAPI::toJsonValue(m_staged_params));
    return obj;
}

OAINetConfig OAINetDevice::getConfig() const
{
    return m_config;
}

// Marks the section as supplied but leaves m_config_isValid alone, so on a new device
// is_config_Valid() is still false after this call.
void OAINetDevice::setConfig(const OAINetConfig &config)
{
    m_config = config;
    m_config_isSet = true;
}

bool OAINetDevice::is_config_Set() const
{
    return m_config_isSet;
}

bool OAINetDevice::is_config_Valid() const
{
    return m_config_isValid;
}

OAINetStatus OAINetDevice::getStatus() const
{
    return m_status;
}

void OAINetDevice::setStatus(const OAINetStatus &status)
{
    m_status = status;
    m_status_isSet = true;
}

bool OAINetDevice::is_status_Set() const
{
    return m_status_isSet;
}

bool OAINetDevice::is_status_Valid() const
{
    return m_status_isValid;
}

// The result is a copy: to change one parameter, get the object, edit it and pass it back to
// setActiveParams().
OAINetParams OAINetDevice::getActiveParams() const
{
    return m_active_params;
}

void OAINetDevice::setActiveParams(const OAINetParams &active_params)
{
    m_active_params = active_params;
    m_active_params_isSet = true;
}

bool OAINetDevice::is_active_params_Set() const
{
    return m_active_params_isSet;
}

bool OAINetDevice::is_active_params_Valid() const
{
    return m_active_params_isValid;
}

OAINetParams OAINetDevice::getStagedParams() const
{
    return m_staged_params;
}

// Staged and active parameters share a type but not storage, so this leaves m_active_params and
// its flags untouched.
void OAINetDevice::setStagedParams(const OAINetParams &staged_params)
{
    m_staged_params = staged_params;
    m_staged_params_isSet = true;
}

bool OAINetDevice::is_staged_params_Set() const
{
    return m_staged_params_isSet;
}

bool OAINetDevice::is_staged_params_Valid() const
{
    return m_staged_params_isValid;
}

// Looks into the sections rather than at the flags here: setConfig(OAINetConfig()) alone leaves
// this false, while a config on which setIpChangeCommit(0) was called makes it true.
bool OAINetDevice::isSet() const
{
    return m_config.isSet()
        || m_status.isSet()
        || m_active_params.isSet()
        || m_staged_params.isSet();
}

}  // namespace OpenAPI
