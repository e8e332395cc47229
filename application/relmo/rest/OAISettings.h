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
#include "OAINdiConfig.h"
#include "OAINdiSourceDiscovery.h"
#include "OAISettings_audio.h"

namespace OpenAPI {

// Global settings of the service.
class OAISettings : public OAIRecord {
public:
    OAISettings();
    // Explicit, so a QString is not silently parsed as JSON where a settings object is expected.
    explicit OAISettings(const QString &json);
    ~OAISettings() override;

    QJsonObject asJsonObject() const override;
    // Reads into the existing object, while the constructor taking a string begins with a fresh
    // one.
    void fromJsonObject(const QJsonObject &json) override;
    bool isSet() const override;
    // Repeats for values read from JSON the range that setEngineRefreshRate() applies to values
    // set in code.
    bool applyMinMaxConstraints() override;

    OAISettings_audio getAudio() const;
    void setAudio(const OAISettings_audio &audio);
    bool is_audio_Set() const;
    bool is_audio_Valid() const;

    qint32 getEngineRefreshRate() const;
    void setEngineRefreshRate(const qint32 &engine_refresh_rate);
    bool is_engine_refresh_rate_Set() const;
    bool is_engine_refresh_rate_Valid() const;
    // These two bounds are used by both the setter and applyMinMaxConstraints(), so a change here
    // reaches both paths. Change the schema along with them.
    static constexpr qint32 engineRefreshRateMin() { return 0; }
    static constexpr qint32 engineRefreshRateMax() { return 100; }

    QString getLoggingDir() const;
    void setLoggingDir(const QString &logging_dir);
    bool is_logging_dir_Set() const;
    bool is_logging_dir_Valid() const;

    QString getSystemLocation() const;
    void setSystemLocation(const QString &system_location);
    bool is_system_location_Set() const;
    bool is_system_location_Valid() const;

    QString getSystemOrganizationName() const;
    void setSystemOrganizationName(const QString &system_organization_name);
    bool is_system_organization_name_Set() const;
    bool is_system_organization_name_Valid() const;

    QString getSystemOrganizationUserOrTeam() const;
    void setSystemOrganizationUserOrTeam(const QString &system_organization_user_or_team);
    bool is_system_organization_user_or_team_Set() const;
    bool is_system_organization_user_or_team_Valid() const;

    QString getSystemOrganizationSupportInfo() const;
    void setSystemOrganizationSupportInfo(const QString &system_organization_support_info);
    bool is_system_organization_support_info_Set() const;
    bool is_system_organization_support_info_Valid() const;

    QString getSelectedIndicies() const;
    void setSelectedIndicies(const QString &selected_indicies);
    bool is_selected_indicies_Set() const;
    bool is_selected_indicies_Valid() const;

    OAINdiSourceDiscovery getNdiSourceDiscoveryMode() const;
    void setNdiSourceDiscoveryMode(const OAINdiSourceDiscovery &ndi_source_discovery_mode);
    bool is_ndi_source_discovery_mode_Set() const;
    bool is_ndi_source_discovery_mode_Valid() const;

    OAINdiConfig getNdiConfig() const;
    void setNdiConfig(const OAINdiConfig &ndi_config);
    bool is_ndi_config_Set() const;
    bool is_ndi_config_Valid() const;

private:
    // Not virtual, so calling it from the constructor is plain and cannot reach a derived class.
    void initializeModel();

    // Carries its own flags for each of its fields. Those inner flags decide whether "audio" is
    // written.
    OAISettings_audio m_audio;
    // Raised by setAudio() and handed to readField(). It answers is_audio_Set() and has no say in
    // asJsonObject().
    bool m_audio_isSet;
    // Handed to readField() during a read and left alone by the setter. The other isValid flags
    // below follow the same rule.
    bool m_audio_isValid;

    // Starts at 0, which is also a permitted rate, so the number alone cannot show whether it was
    // set.
    qint32 m_engine_refresh_rate;
    // Decides whether "engineRefreshRate" appears in the JSON and whether isSet() counts it.
    bool m_engine_refresh_rate_isSet;
    bool m_engine_refresh_rate_isValid;

    // This and the other strings need no entry in the constructor, as QString starts out null.
    QString m_logging_dir;
    bool m_logging_dir_isSet;
    bool m_logging_dir_isValid;

    QString m_system_location;
    bool m_system_location_isSet;
    bool m_system_location_isValid;

    QString m_system_organization_name;
    bool m_system_organization_name_isSet;
    bool m_system_organization_name_isValid;

    QString m_system_organization_user_or_team;
    bool m_system_organization_user_or_team_isSet;
    bool m_system_organization_user_or_team_isValid;

    QString m_system_organization_support_info;
    bool m_system_organization_support_info_isSet;
    bool m_system_organization_support_info_isValid;

    // Its spelling is shared by the accessors and the JSON key; rename them together or not at
    // all.
    QString m_selected_indicies;
    bool m_selected_indicies_isSet;
    bool m_selected_indicies_isValid;

    // Written when its own isSet() is true, whatever the flag below says.
    OAINdiSourceDiscovery m_ndi_source_discovery_mode;
    bool m_ndi_source_discovery_mode_isSet;
    bool m_ndi_source_discovery_mode_isValid;

    // Follows the same rule as audio: the state inside the object decides whether it is written.
    OAINdiConfig m_ndi_config;
    bool m_ndi_config_isSet;
    bool m_ndi_config_isValid;
};

}  // namespace OpenAPI

// Lets the type be held in a QVariant. The macro has to stand outside the namespace with the full
// name, and it needs the public default constructor, copy constructor and destructor.
Q_DECLARE_METATYPE(OpenAPI::OAISettings)
