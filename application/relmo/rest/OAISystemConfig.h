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

// System configuration.
class OAISystemConfig : public OAIRecord {
public:
    OAISystemConfig();
    // Explicit, so that a plain QString is not silently converted to a configuration where one is
    // expected.
    explicit OAISystemConfig(const QString &json);
    ~OAISystemConfig() override;

    QJsonObject asJsonObject() const override;
    void fromJsonObject(const QJsonObject &json) override;
    // Asks whether the object carries anything at all, whereas the is_..._Set methods below ask
    // about one setting.
    bool isSet() const override;

    QString getHostName() const;
    void setHostName(const QString &host_name);
    bool is_host_name_Set() const;
    // Reports the outcome of reading JSON. It stays false for a name that was only assigned
    // through setHostName.
    bool is_host_name_Valid() const;

    bool isSsdpEnable() const;
    void setSsdpEnable(const bool &ssdp_enable);
    bool is_ssdp_enable_Set() const;
    bool is_ssdp_enable_Valid() const;

    bool isUpdateRequest() const;
    void setUpdateRequest(const bool &update_request);
    bool is_update_request_Set() const;
    bool is_update_request_Valid() const;

    bool isReboot() const;
    void setReboot(const bool &reboot);
    bool is_reboot_Set() const;
    bool is_reboot_Valid() const;

    bool isShutdown() const;
    void setShutdown(const bool &shutdown);
    bool is_shutdown_Set() const;
    bool is_shutdown_Valid() const;

    bool isRefresh() const;
    void setRefresh(const bool &refresh);
    bool is_refresh_Set() const;
    bool is_refresh_Valid() const;

    qint32 getNdiVersion() const;
    void setNdiVersion(const qint32 &ndi_version);
    bool is_ndi_version_Set() const;
    bool is_ndi_version_Valid() const;

    bool isResetTileStatusParams() const;
    void setResetTileStatusParams(const bool &reset_tile_status_params);
    bool is_reset_tile_status_params_Set() const;
    bool is_reset_tile_status_params_Valid() const;

private:
    void initializeModel();

    // Default-constructed to an empty string, which is why the constructor's initializer list
    // names only its two flags.
    QString m_host_name;
    bool m_host_name_isSet;
    bool m_host_name_isValid;

    // The bool and integer members have no initializer here, so the constructor must list each of
    // them; one left out would hold an indeterminate value that the getter could return.
    bool m_ssdp_enable;
    bool m_ssdp_enable_isSet;
    bool m_ssdp_enable_isValid;

    bool m_update_request;
    bool m_update_request_isSet;
    bool m_update_request_isValid;

    bool m_reboot;
    bool m_reboot_isSet;
    bool m_reboot_isValid;

    bool m_shutdown;
    bool m_shutdown_isSet;
    bool m_shutdown_isValid;

    bool m_refresh;
    bool m_refresh_isSet;
    bool m_refresh_isValid;

    qint32 m_ndi_version;
    bool m_ndi_version_isSet;
    bool m_ndi_version_isValid;

    bool m_reset_tile_status_params;
    bool m_reset_tile_status_params_isSet;
    bool m_reset_tile_status_params_isValid;
};

}  // namespace OpenAPI

// Stands outside the namespace and uses the qualified name, because the macro specializes a Qt
// template at global scope. It lets the type be held in a QVariant, which needs the public default
// constructor, copy constructor and destructor.
Q_DECLARE_METATYPE(OpenAPI::OAISystemConfig)
