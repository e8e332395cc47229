// One class per schema of openapi.yaml, field for field; keep the two in
// agreement (tests/relmo_rest checks that they are).

#include "OAISystemConfig.h"

namespace OpenAPI {

// Carries the system settings between JSON and typed C++ members. Each setting is a value plus two
// flags: one says that it was supplied, the other is filled in when JSON is read. Data enters
// through fromJsonObject or through the setters, and leaves through asJsonObject, which writes
// only the settings flagged as set, so a partial request stays partial. Nothing here acts on a
// setting: a reboot or shutdown request is merely recorded for the caller. A new setting has to be
// added to the constructor, initializeModel, fromJsonObject, asJsonObject and isSet together.
OAISystemConfig::OAISystemConfig()
    : m_host_name_isSet(false),
      m_host_name_isValid(false),
      m_ssdp_enable(false),
      m_ssdp_enable_isSet(false),
      m_ssdp_enable_isValid(false),
      m_update_request(false),
      m_update_request_isSet(false),
      m_update_request_isValid(false),
      m_reboot(false),
      m_reboot_isSet(false),
      m_reboot_isValid(false),
      m_shutdown(false),
      m_shutdown_isSet(false),
      m_shutdown_isValid(false),
      m_refresh(false),
      m_refresh_isSet(false),
      m_refresh_isValid(false),
      m_ndi_version(0),
      m_ndi_version_isSet(false),
      m_ndi_version_isValid(false),
      m_reset_tile_status_params(false),
      m_reset_tile_status_params_isSet(false),
      m_reset_tile_status_params_isValid(false)
{
    initializeModel();
}

// Delegates to the default constructor first, so every value and flag is defined before the text
// is parsed. Settings that the text does not supply therefore start from false, 0 or an empty
// string.
OAISystemConfig::OAISystemConfig(const QString &json)
    : OAISystemConfig()
{
    // A virtual call made while this constructor runs resolves to the versions in this class, not
    // to those of a class derived from it.
    this->fromJson(json);
}

OAISystemConfig::~OAISystemConfig() = default;

// Clears the flags only and leaves the values as they are. The starting values come from the
// constructor's initializer list, so calling this on a used object would not bring back false or
// 0; it would only make asJsonObject leave the old values out.
void OAISystemConfig::initializeModel()
{
    m_host_name_isSet = false;
    m_host_name_isValid = false;
    m_ssdp_enable_isSet = false;
    m_ssdp_enable_isValid = false;
    m_update_request_isSet = false;
    m_update_request_isValid = false;
    m_reboot_isSet = false;
    m_reboot_isValid = false;
    m_shutdown_isSet = false;
    m_shutdown_isValid = false;
    m_refresh_isSet = false;
    m_refresh_isValid = false;
    m_ndi_version_isSet = false;
    m_ndi_version_isValid = false;
    m_reset_tile_status_params_isSet = false;
    m_reset_tile_status_params_isValid = false;
}

// Reads each setting under its camelCase key and hands readField the value with both of its flags,
// so that presence and validity are tracked per setting. The key strings must match those in
// asJsonObject, or an object would not survive being written and read back.
void OAISystemConfig::fromJsonObject(const QJsonObject &json)
{
    // Has to stay ahead of the first readField, because it opens the read that those calls belong
    // to.
    beginRead();
    readField(json, QStringLiteral("hostName"), m_host_name, m_host_name_isSet, m_host_name_isValid);
    readField(json, QStringLiteral("ssdpEnable"), m_ssdp_enable, m_ssdp_enable_isSet, m_ssdp_enable_isValid);
    readField(json, QStringLiteral("updateRequest"), m_update_request, m_update_request_isSet, m_update_request_isValid);
    readField(json, QStringLiteral("reboot"), m_reboot, m_reboot_isSet, m_reboot_isValid);
    readField(json, QStringLiteral("shutdown"), m_shutdown, m_shutdown_isSet, m_shutdown_isValid);
    readField(json, QStringLiteral("refresh"), m_refresh, m_refresh_isSet, m_refresh_isValid);
    readField(json, QStringLiteral("ndiVersion"), m_ndi_version, m_ndi_version_isSet, m_ndi_version_isValid);
    readField(json, QStringLiteral("resetTileStatusParams"), m_reset_tile_status_params, m_reset_tile_status_params_isSet, m_reset_tile_status_params_isValid);
    // Runs last, when all the members have been read. This class has no override, so the inherited
    // version is called; a bound added later in an override would take effect here without a
    // change to this method.
    this->applyMinMaxConstraints();
}

// Tests the set flags and not the values, so a setting explicitly given as false is still written.
// After setReboot(false) alone the result holds the single key "reboot" with false, while an
// untouched object gives an empty one.
QJsonObject OAISystemConfig::asJsonObject() const
{
    QJsonObject obj;
    if (m_host_name_isSet)
        obj.insert(QStringLiteral("hostName"), ::OpenAPI::toJsonValue(m_host_name));
    if (m_ssdp_enable_isSet)
        obj.insert(QStringLiteral("ssdpEnable"), ::OpenAPI::toJsonValue(m_ssdp_enable));
    if (m_update_request_isSet)
        obj.insert(QStringLiteral("updateRequest"), ::OpenAPI::toJsonValue(m_update_request));
    if (m_reboot_isSet)
        obj.insert(QStringLiteral("reboot"), ::OpenAPI::toJsonValue(m_reboot));
    if (m_shutdown_isSet)
        obj.insert(QStringLiteral("shutdown"), ::OpenAPI::toJsonValue(m_shutdown));
    if (m_refresh_isSet)
        obj.insert(QStringLiteral("refresh"), ::OpenAPI::toJsonValue(m_refresh));
    if (m_ndi_version_isSet)
        obj.insert(QStringLiteral("ndiVersion"), ::OpenAPI::toJsonValue(m_ndi_version));
    if (m_reset_tile_status_params_isSet)
        obj.insert(QStringLiteral("resetTileStatusParams"), ::OpenAPI::toJsonValue(m_reset_tile_status_params));
    return obj;
}

QString OAISystemConfig::getHostName() const
{
    return m_host_name;
}

// Marks the name as set even when the string is empty, so an empty host name is written out and
// not dropped.
void OAISystemConfig::setHostName(const QString &host_name)
{
    m_host_name = host_name;
    m_host_name_isSet = true;
}

bool OAISystemConfig::is_host_name_Set() const
{
    return m_host_name_isSet;
}

bool OAISystemConfig::is_host_name_Valid() const
{
    return m_host_name_isValid;
}

// Returns false both when the setting was given as false and when it was never given;
// is_ssdp_enable_Set tells the two apart.
bool OAISystemConfig::isSsdpEnable() const
{
    return m_ssdp_enable;
}

void OAISystemConfig::setSsdpEnable(const bool &ssdp_enable)
{
    m_ssdp_enable = ssdp_enable;
    m_ssdp_enable_isSet = true;
}

bool OAISystemConfig::is_ssdp_enable_Set() const
{
    return m_ssdp_enable_isSet;
}

bool OAISystemConfig::is_ssdp_enable_Valid() const
{
    return m_ssdp_enable_isValid;
}

bool OAISystemConfig::isUpdateRequest() const
{
    return m_update_request;
}

void OAISystemConfig::setUpdateRequest(const bool &update_request)
{
    m_update_request = update_request;
    m_update_request_isSet = true;
}

bool OAISystemConfig::is_update_request_Set() const
{
    return m_update_request_isSet;
}

bool OAISystemConfig::is_update_request_Valid() const
{
    return m_update_request_isValid;
}

bool OAISystemConfig::isReboot() const
{
    return m_reboot;
}

// Only stores the request. Passing false also counts as setting it, so it does not return the
// member to the unset state.
void OAISystemConfig::setReboot(const bool &reboot)
{
    m_reboot = reboot;
    m_reboot_isSet = true;
}

bool OAISystemConfig::is_reboot_Set() const
{
    return m_reboot_isSet;
}

bool OAISystemConfig::is_reboot_Valid() const
{
    return m_reboot_isValid;
}

bool OAISystemConfig::isShutdown() const
{
    return m_shutdown;
}

void OAISystemConfig::setShutdown(const bool &shutdown)
{
    m_shutdown = shutdown;
    m_shutdown_isSet = true;
}

bool OAISystemConfig::is_shutdown_Set() const
{
    return m_shutdown_isSet;
}

bool OAISystemConfig::is_shutdown_Valid() const
{
    return m_shutdown_isValid;
}

bool OAISystemConfig::isRefresh() const
{
    return m_refresh;
}

void OAISystemConfig::setRefresh(const bool &refresh)
{
    m_refresh = refresh;
    m_refresh_isSet = true;
}

bool OAISystemConfig::is_refresh_Set() const
{
    return m_refresh_isSet;
}

bool OAISystemConfig::is_refresh_Valid() const
{
    return m_refresh_isValid;
}

qint32 OAISystemConfig::getNdiVersion() const
{
    return m_ndi_version;
}

// Stores the number as given, with no range applied. The valid flag is left alone, as in the other
// setters here, since that flag belongs to the JSON read.
void OAISystemConfig::setNdiVersion(const qint32 &ndi_version)
{
    m_ndi_version = ndi_version;
    m_ndi_version_isSet = true;
}

bool OAISystemConfig::is_ndi_version_Set() const
{
    return m_ndi_version_isSet;
}

bool OAISystemConfig::is_ndi_version_Valid() const
{
    return m_ndi_version_isValid;
}

bool OAISystemConfig::isResetTileStatusParams() const
{
    return m_reset_tile_status_params;
}

void OAISystemConfig::setResetTileStatusParams(const bool &reset_tile_status_params)
{
    m_reset_tile_status_params = reset_tile_status_params;
    m_reset_tile_status_params_isSet = true;
}

bool OAISystemConfig::is_reset_tile_status_params_Set() const
{
    return m_reset_tile_status_params_isSet;
}

bool OAISystemConfig::is_reset_tile_status_params_Valid() const
{
    return m_reset_tile_status_params_isValid;
}

// True as soon as one setting is flagged, whatever its value. The conditions are the same as in
// asJsonObject, so when this returns false that method yields an empty object.
bool OAISystemConfig::isSet() const
{
    return m_host_name_isSet
        || m_ssdp_enable_isSet
        || m_update_request_isSet
        || m_reboot_isSet
        || m_shutdown_isSet
        || m_refresh_isSet
        || m_ndi_version_isSet
        || m_reset_tile_status_params_isSet;
}

}  // namespace OpenAPI
