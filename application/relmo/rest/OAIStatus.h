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
#include "OAIStatusInfo.h"
#include "OAIStatus_networkUsage.h"

namespace OpenAPI {

// Status of the unit.
class OAIStatus : public OAIRecord {
public:
    // The flags and the plain double and bool members below have no initialisers of their own, so
    // each constructor has to end up giving them a value; otherwise they hold indeterminate
    // contents.
    OAIStatus();
    // Explicit, so a QString is not silently turned into a status where an OAIStatus is expected;
    // the caller has to write the conversion out.
    explicit OAIStatus(const QString &json);
    ~OAIStatus() override;

    QJsonObject asJsonObject() const override;
    void fromJsonObject(const QJsonObject &json) override;
    // Answers for the record as a whole, while each is_..._Set method below answers for one field.
    bool isSet() const override;

    // The gauge comes back by value, so changing the returned object leaves this record as it was.
    // To alter one part of a gauge, get it, change the copy and hand it back to the setter.
    OAIStatusInfo getCpuUsageApplication() const;
    void setCpuUsageApplication(const OAIStatusInfo &cpu_usage_application);
    bool is_cpu_usage_application_Set() const;
    bool is_cpu_usage_application_Valid() const;

    OAIStatusInfo getCpuUsageSystem() const;
    void setCpuUsageSystem(const OAIStatusInfo &cpu_usage_system);
    bool is_cpu_usage_system_Set() const;
    bool is_cpu_usage_system_Valid() const;

    OAIStatusInfo getCpuTemperature() const;
    void setCpuTemperature(const OAIStatusInfo &cpu_temperature);
    bool is_cpu_temperature_Set() const;
    bool is_cpu_temperature_Valid() const;

    OAIStatusInfo getMemoryUsage() const;
    void setMemoryUsage(const OAIStatusInfo &memory_usage);
    bool is_memory_usage_Set() const;
    bool is_memory_usage_Valid() const;

    // Each element pairs a receive and a transmit gauge, so one entry stands for one interface and
    // the list may be empty.
    QList<OAIStatus_networkUsage> getNetworkUsage() const;
    void setNetworkUsage(const QList<OAIStatus_networkUsage> &network_usage);
    bool is_network_usage_Set() const;
    bool is_network_usage_Valid() const;

    // This is a list where the CPU temperature is a single gauge, so a status can carry no video
    // reading, one or several.
    QList<OAIStatusInfo> getVideoTemperature() const;
    void setVideoTemperature(const QList<OAIStatusInfo> &video_temperature);
    bool is_video_temperature_Set() const;
    bool is_video_temperature_Valid() const;

    OAIStatusInfo getOverall() const;
    void setOverall(const OAIStatusInfo &overall);
    bool is_overall_Set() const;
    bool is_overall_Valid() const;

    // Date, time and uptime travel as text and not as QDateTime. The type therefore does not fix a
    // format, and a caller has to parse the text before comparing or subtracting.
    QString getSystemDate() const;
    void setSystemDate(const QString &system_date);
    bool is_system_date_Set() const;
    bool is_system_date_Valid() const;

    QString getSystemTime() const;
    void setSystemTime(const QString &system_time);
    bool is_system_time_Set() const;
    bool is_system_time_Valid() const;

    QString getSystemUptime() const;
    void setSystemUptime(const QString &system_uptime);
    bool is_system_uptime_Set() const;
    bool is_system_uptime_Valid() const;

    QString getSystemOsName() const;
    void setSystemOsName(const QString &system_os_name);
    bool is_system_os_name_Set() const;
    bool is_system_os_name_Valid() const;

    QString getSystemSerialNumber() const;
    void setSystemSerialNumber(const QString &system_serial_number);
    bool is_system_serial_number_Set() const;
    bool is_system_serial_number_Valid() const;

    QString getSystemCatalogNumber() const;
    void setSystemCatalogNumber(const QString &system_catalog_number);
    bool is_system_catalog_number_Set() const;
    bool is_system_catalog_number_Valid() const;

    QString getSystemAppSwVersion() const;
    void setSystemAppSwVersion(const QString &system_app_sw_version);
    bool is_system_app_sw_version_Set() const;
    bool is_system_app_sw_version_Valid() const;

    QString getSystemSupportInfo() const;
    void setSystemSupportInfo(const QString &system_support_info);
    bool is_system_support_info_Set() const;
    bool is_system_support_info_Valid() const;

    QString getSystemNdiVersion() const;
    void setSystemNdiVersion(const QString &system_ndi_version);
    bool is_system_ndi_version_Set() const;
    bool is_system_ndi_version_Valid() const;

    // The number is stored apart from the version text above and has flags of its own, so one can
    // be present without the other.
    double getSystemNdiMajorVersion() const;
    void setSystemNdiMajorVersion(const double &system_ndi_major_version);
    bool is_system_ndi_major_version_Set() const;
    bool is_system_ndi_major_version_Valid() const;

    QList<QString> getFirmwareForVideoDevices() const;
    void setFirmwareForVideoDevices(const QList<QString> &firmware_for_video_devices);
    bool is_firmware_for_video_devices_Set() const;
    bool is_firmware_for_video_devices_Valid() const;

    // A bool alone cannot tell "false" from "not given", which is why the presence query below
    // matters: look at it before reading false as a refusal.
    bool isEulaAccepted() const;
    void setEulaAccepted(const bool &eula_accepted);
    bool is_eula_accepted_Set() const;
    bool is_eula_accepted_Valid() const;

    QList<QString> getReferenceFormat() const;
    void setReferenceFormat(const QList<QString> &reference_format);
    bool is_reference_format_Set() const;
    bool is_reference_format_Valid() const;

private:
    void initializeModel();

    // Each field is a group of three: the value, whether it is present, and whether it is valid.
    // Gauges are held by value, so the full definition of OAIStatusInfo must be included here; a
    // forward declaration would not compile. A gauge starts out with its own fields unset, so an
    // untouched one differs from one that reads zero.
    OAIStatusInfo m_cpu_usage_application;
    bool m_cpu_usage_application_isSet;
    bool m_cpu_usage_application_isValid;

    OAIStatusInfo m_cpu_usage_system;
    bool m_cpu_usage_system_isSet;
    bool m_cpu_usage_system_isValid;

    OAIStatusInfo m_cpu_temperature;
    bool m_cpu_temperature_isSet;
    bool m_cpu_temperature_isValid;

    OAIStatusInfo m_memory_usage;
    bool m_memory_usage_isSet;
    bool m_memory_usage_isValid;

    // A default-constructed QList is empty, so the list members need no explicit start value; only
    // their two flags do.
    QList<OAIStatus_networkUsage> m_network_usage;
    bool m_network_usage_isSet;
    bool m_network_usage_isValid;

    QList<OAIStatusInfo> m_video_temperature;
    bool m_video_temperature_isSet;
    bool m_video_temperature_isValid;

    OAIStatusInfo m_overall;
    bool m_overall_isSet;
    bool m_overall_isValid;

    QString m_system_date;
    bool m_system_date_isSet;
    bool m_system_date_isValid;

    QString m_system_time;
    bool m_system_time_isSet;
    bool m_system_time_isValid;

    QString m_system_uptime;
    bool m_system_uptime_isSet;
    bool m_system_uptime_isValid;

    QString m_system_os_name;
    bool m_system_os_name_isSet;
    bool m_system_os_name_isValid;

    QString m_system_serial_number;
    bool m_system_serial_number_isSet;
    bool m_system_serial_number_isValid;

    QString m_system_catalog_number;
    bool m_system_catalog_number_isSet;
    bool m_system_catalog_number_isValid;

    QString m_system_app_sw_version;
    bool m_system_app_sw_version_isSet;
    bool m_system_app_sw_version_isValid;

    QString m_system_support_info;
    bool m_system_support_info_isSet;
    bool m_system_support_info_isValid;

    QString m_system_ndi_version;
    bool m_system_ndi_version_isSet;
    bool m_system_ndi_version_isValid;

    double m_system_ndi_major_version;
    bool m_system_ndi_major_version_isSet;
    bool m_system_ndi_major_version_isValid;

    QList<QString> m_firmware_for_video_devices;
    bool m_firmware_for_video_devices_isSet;
    bool m_firmware_for_video_devices_isValid;

    // Three bools in a row, but only the first is data. The other two describe it, and mixing them
    // up would still compile.
    bool m_eula_accepted;
    bool m_eula_accepted_isSet;
    bool m_eula_accepted_isValid;

    QList<QString> m_reference_format;
    bool m_reference_format_isSet;
    bool m_reference_format_isValid;
};

}  // namespace OpenAPI

// Lets a status be stored in a QVariant. The macro specialises a Qt template, so it stands outside
// the namespace and takes the fully qualified name. It relies on a public default constructor,
// copy constructor and destructor.
Q_DECLARE_METATYPE(OpenAPI::OAIStatus)
