// One class per schema of openapi.yaml, field for field; keep the two in
// agreement (tests/relmo_rest checks that they are).

#include "OAIStatus.h"

namespace OpenAPI {

// Starts every flag at false and gives the double and the bool a defined value, since those two
// would otherwise be indeterminate. The strings, lists and nested OAIStatusInfo objects are left
// out of the list because their own default constructors run anyway.
OAIStatus::OAIStatus()
    : m_cpu_usage_application_isSet(false),
      m_cpu_usage_application_isValid(false),
      m_cpu_usage_system_isSet(false),
      m_cpu_usage_system_isValid(false),
      m_cpu_temperature_isSet(false),
      m_cpu_temperature_isValid(false),
      m_memory_usage_isSet(false),
      m_memory_usage_isValid(false),
      m_network_usage_isSet(false),
      m_network_usage_isValid(false),
      m_video_temperature_isSet(false),
      m_video_temperature_isValid(false),
      m_overall_isSet(false),
      m_overall_isValid(false),
      m_system_date_isSet(false),
      m_system_date_isValid(false),
      m_system_time_isSet(false),
      m_system_time_isValid(false),
      m_system_uptime_isSet(false),
      m_system_uptime_isValid(false),
      m_system_os_name_isSet(false),
      m_system_os_name_isValid(false),
      m_system_serial_number_isSet(false),
      m_system_serial_number_isValid(false),
      m_system_catalog_number_isSet(false),
      m_system_catalog_number_isValid(false),
      m_system_app_sw_version_isSet(false),
      m_system_app_sw_version_isValid(false),
      m_system_support_info_isSet(false),
      m_system_support_info_isValid(false),
      m_system_ndi_version_isSet(false),
      m_system_ndi_version_isValid(false),
      m_system_ndi_major_version(0.0),
      m_system_ndi_major_version_isSet(false),
      m_system_ndi_major_version_isValid(false),
      m_firmware_for_video_devices_isSet(false),
      m_firmware_for_video_devices_isValid(false),
      m_eula_accepted(false),
      m_eula_accepted_isSet(false),
      m_eula_accepted_isValid(false),
      m_reference_format_isSet(false),
      m_reference_format_isValid(false)
{
    initializeModel();
}

// Delegates to the default constructor first, so all flags are false before any JSON is looked at
// and a key that isn't read can't leave a flag undefined. Virtual calls made during this body
// resolve to the overrides of OAIStatus, not to those of a class derived from it.
OAIStatus::OAIStatus(const QString &json)
    : OAIStatus()
{
    this->fromJson(json);
}

OAIStatus::~OAIStatus() = default;

// Clears the flags but not the values: after a call on a filled object, m_system_date still holds
// its text while m_system_date_isSet is false. The nested objects and lists keep their contents
// too, and since asJsonObject() and isSet() test those contents rather than the flags, this method
// alone doesn't make a filled object count as empty.
void OAIStatus::initializeModel()
{
    m_cpu_usage_application_isSet = false;
    m_cpu_usage_application_isValid = false;
    m_cpu_usage_system_isSet = false;
    m_cpu_usage_system_isValid = false;
    m_cpu_temperature_isSet = false;
    m_cpu_temperature_isValid = false;
    m_memory_usage_isSet = false;
    m_memory_usage_isValid = false;
    m_network_usage_isSet = false;
    m_network_usage_isValid = false;
    m_video_temperature_isSet = false;
    m_video_temperature_isValid = false;
    m_overall_isSet = false;
    m_overall_isValid = false;
    m_system_date_isSet = false;
    m_system_date_isValid = false;
    m_system_time_isSet = false;
    m_system_time_isValid = false;
    m_system_uptime_isSet = false;
    m_system_uptime_isValid = false;
    m_system_os_name_isSet = false;
    m_system_os_name_isValid = false;
    m_system_serial_number_isSet = false;
    m_system_serial_number_isValid = false;
    m_system_catalog_number_isSet = false;
    m_system_catalog_number_isValid = false;
    m_system_app_sw_version_isSet = false;
    m_system_app_sw_version_isValid = false;
    m_system_support_info_isSet = false;
    m_system_support_info_isValid = false;
    m_system_ndi_version_isSet = false;
    m_system_ndi_version_isValid = false;
    m_system_ndi_major_version_isSet = false;
    m_system_ndi_major_version_isValid = false;
    m_firmware_for_video_devices_isSet = false;
    m_firmware_for_video_devices_isValid = false;
    m_eula_accepted_isSet = false;
    m_eula_accepted_isValid = false;
    m_reference_format_isSet = false;
    m_reference_format_isValid = false;
}

// Fills the object from a JSON object, one readField() call per schema field. A new field needs a
// line here as well as in the constructor, initializeModel(), asJsonObject() and isSet(); if one
// is missed, the field is lost in one direction or isn't counted as content.
void OAIStatus::fromJsonObject(const QJsonObject &json)
{
    // Has to come before the first field, just as applyMinMaxConstraints() has to come after the
    // last, so that the whole run of reads lies between the two.
    beginRead();
    // Hands over the value together with both of its flags, so one call can update all three. This
    // is the route by which an _isValid flag can become true here, as the setters below don't
    // touch it. The key must be spelled exactly as in asJsonObject(), or a written status won't
    // read back.
    readField(json, QStringLiteral("cpuUsageApplication"), m_cpu_usage_application, m_cpu_usage_application_isSet, m_cpu_usage_application_isValid);
    readField(json, QStringLiteral("cpuUsageSystem"), m_cpu_usage_system, m_cpu_usage_system_isSet, m_cpu_usage_system_isValid);
    readField(json, QStringLiteral("cpuTemperature"), m_cpu_temperature, m_cpu_temperature_isSet, m_cpu_temperature_isValid);
    readField(json, QStringLiteral("memoryUsage"), m_memory_usage, m_memory_usage_isSet, m_memory_usage_isValid);
    // The overload is picked by the type of the member, so the same call form serves a list of
    // objects here, single objects above, and strings, a double and a bool below.
    readField(json, QStringLiteral("networkUsage"), m_network_usage, m_network_usage_isSet, m_network_usage_isValid);
    readField(json, QStringLiteral("videoTemperature"), m_video_temperature, m_video_temperature_isSet, m_video_temperature_isValid);
    readField(json, QStringLiteral("overall"), m_overall, m_overall_isSet, m_overall_isValid);
    readField(json, QStringLiteral("systemDate"), m_system_date, m_system_date_isSet, m_system_date_isValid);
    readField(json, QStringLiteral("systemTime"), m_system_time, m_system_time_isSet, m_system_time_isValid);
    readField(json, QStringLiteral("systemUptime"), m_system_uptime, m_system_uptime_isSet, m_system_uptime_isValid);
    readField(json, QStringLiteral("systemOsName"), m_system_os_name, m_system_os_name_isSet, m_system_os_name_isValid);
    readField(json, QStringLiteral("systemSerialNumber"), m_system_serial_number, m_system_serial_number_isSet, m_system_serial_number_isValid);
    readField(json, QStringLiteral("systemCatalogNumber"), m_system_catalog_number, m_system_catalog_number_isSet, m_system_catalog_number_isValid);
    readField(json, QStringLiteral("systemAppSwVersion"), m_system_app_sw_version, m_system_app_sw_version_isSet, m_system_app_sw_version_isValid);
    readField(json, QStringLiteral("systemSupportInfo"), m_system_support_info, m_system_support_info_isSet, m_system_support_info_isValid);
    readField(json, QStringLiteral("systemNdiVersion"), m_system_ndi_version, m_system_ndi_version_isSet, m_system_ndi_version_isValid);
    readField(json, QStringLiteral("systemNdiMajorVersion"), m_system_ndi_major_version, m_system_ndi_major_version_isSet, m_system_ndi_major_version_isValid);
    readField(json, QStringLiteral("firmwareForVideoDevices"), m_firmware_for_video_devices, m_firmware_for_video_devices_isSet, m_firmware_for_video_devices_isValid);
    readField(json, QStringLiteral("eulaAccepted"), m_eula_accepted, m_eula_accepted_isSet, m_eula_accepted_isValid);
    readField(json, QStringLiteral("referenceFormat"), m_reference_format, m_reference_format_isSet, m_reference_format_isValid);
    // Runs last because it can take account of the members only once all twenty have been read.
    this->applyMinMaxConstraints();
}

// Builds the object from whatever has content, using three different tests. Nested objects are
// asked through their own isSet(), lists must be non-empty, and strings, the double and the bool
// go by their _isSet flag. A field that fails its test is left out altogether rather than written
// as null.
QJsonObject OAIStatus::asJsonObject() const
{
    QJsonObject obj;
    // Asks the nested object, not m_cpu_usage_application_isSet. Storing an OAIStatusInfo that
    // reports itself unset therefore turns the flag on but still writes no key. The leading ::
    // makes lookup go straight to the namespace function, even if a member named toJsonValue
    // exists in the class or its base.
    if (m_cpu_usage_application.isSet())
        obj.insert(QStringLiteral("cpuUsageApplication"), ::OpenAPI::toJsonValue(m_cpu_usage_application));
    if (m_cpu_usage_system.isSet())
        obj.insert(QStringLiteral("cpuUsageSystem"), ::OpenAPI::toJsonValue(m_cpu_usage_system));
    if (m_cpu_temperature.isSet())
        obj.insert(QStringLiteral("cpuTemperature"), ::OpenAPI::toJsonValue(m_cpu_temperature));
    if (m_memory_usage.isSet())
        obj.insert(QStringLiteral("memoryUsage"), ::OpenAPI::toJsonValue(m_memory_usage));
    // An empty list is treated as absent: after setNetworkUsage() with no entries,
    // is_network_usage_Set() returns true, yet networkUsage doesn't appear in the output. A reader
    // of the JSON can't tell an empty list from one that wasn't supplied.
    if (!m_network_usage.isEmpty())
        obj.insert(QStringLiteral("networkUsage"), ::OpenAPI::toJsonValue(m_network_usage));
    if (!m_video_temperature.isEmpty())
        obj.insert(QStringLiteral("videoTemperature"), ::OpenAPI::toJsonValue(m_video_temperature));
    if (m_overall.isSet())
        obj.insert(QStringLiteral("overall"), ::OpenAPI::toJsonValue(m_overall));
    // From here the flag decides and not the text, so a date explicitly set to an empty string
    // still passes the test, whereas one that was neither read nor set is skipped.
    if (m_system_date_isSet)
        obj.insert(QStringLiteral("systemDate"), ::OpenAPI::toJsonValue(m_system_date));
    if (m_system_time_isSet)
        obj.insert(QStringLiteral("systemTime"), ::OpenAPI::toJsonValue(m_system_time));
    if (m_system_uptime_isSet)
        obj.insert(QStringLiteral("systemUptime"), ::OpenAPI::toJsonValue(m_system_uptime));
    if (m_system_os_name_isSet)
        obj.insert(QStringLiteral("systemOsName"), ::OpenAPI::toJsonValue(m_system_os_name));
    if (m_system_serial_number_isSet)
        obj.insert(QStringLiteral("systemSerialNumber"), ::OpenAPI::toJsonValue(m_system_serial_number));
    if (m_system_catalog_number_isSet)
        obj.insert(QStringLiteral("systemCatalogNumber"), ::OpenAPI::toJsonValue(m_system_catalog_number));
    if (m_system_app_sw_version_isSet)
        obj.insert(QStringLiteral("systemAppSwVersion"), ::OpenAPI::toJsonValue(m_system_app_sw_version));
    if (m_system_support_info_isSet)
        obj.insert(QStringLiteral("systemSupportInfo"), ::OpenAPI::toJsonValue(m_system_support_info));
    if (m_system_ndi_version_isSet)
        obj.insert(QStringLiteral("systemNdiVersion"), ::OpenAPI::toJsonValue(m_system_ndi_version));
    if (m_system_ndi_major_version_isSet)
        obj.insert(QStringLiteral("systemNdiMajorVersion"), ::OpenAPI::toJsonValue(m_system_ndi_major_version));
    if (!m_firmware_for_video_devices.isEmpty())
        obj.insert(QStringLiteral("firmwareForVideoDevices"), ::OpenAPI::toJsonValue(m_firmware_for_video_devices));
    // Tests the flag rather than the value, so an explicit false is passed on. Testing
    // m_eula_accepted itself would make a refusal look the same as no answer.
    if (m_eula_accepted_isSet)
        obj.insert(QStringLiteral("eulaAccepted"), ::OpenAPI::toJsonValue(m_eula_accepted));
    if (!m_reference_format.isEmpty())
        obj.insert(QStringLiteral("referenceFormat"), ::OpenAPI::toJsonValue(m_reference_format));
    // Stays an empty object when no test above succeeded, which is exactly the case in which
    // isSet() returns false.
    return obj;
}

// Returns a copy, so changing the result leaves this status as it was; to alter one part, take the
// copy, edit it and pass it back through setCpuUsageApplication(). The other getters work the same
// way.
OAIStatusInfo OAIStatus::getCpuUsageApplication() const
{
    return m_cpu_usage_application;
}

// Stores a copy and marks the field as set, but leaves m_cpu_usage_application_isValid at its
// former value. On a default-constructed status, is_cpu_usage_application_Set() is then true while
// is_cpu_usage_application_Valid() remains false. The other setters follow the same pattern.
void OAIStatus::setCpuUsageApplication(const OAIStatusInfo &cpu_usage_application)
{
    m_cpu_usage_application = cpu_usage_application;
    m_cpu_usage_application_isSet = true;
}

// Tells whether the field was assigned, which isn't the same as whether it will be written:
// asJsonObject() consults the nested object's own isSet() instead.
bool OAIStatus::is_cpu_usage_application_Set() const
{
    return m_cpu_usage_application_isSet;
}

// Reports the flag that was handed to readField(); it doesn't examine the current value, so it
// says nothing about one stored later through the setter.
bool OAIStatus::is_cpu_usage_application_Valid() const
{
    return m_cpu_usage_application_isValid;
}

OAIStatusInfo OAIStatus::getCpuUsageSystem() const
{
    return m_cpu_usage_system;
}

void OAIStatus::setCpuUsageSystem(const OAIStatusInfo &cpu_usage_system)
{
    m_cpu_usage_system = cpu_usage_system;
    m_cpu_usage_system_isSet = true;
}

bool OAIStatus::is_cpu_usage_system_Set() const
{
    return m_cpu_usage_system_isSet;
}

bool OAIStatus::is_cpu_usage_system_Valid() const
{
    return m_cpu_usage_system_isValid;
}

OAIStatusInfo OAIStatus::getCpuTemperature() const
{
    return m_cpu_temperature;
}

void OAIStatus::setCpuTemperature(const OAIStatusInfo &cpu_temperature)
{
    m_cpu_temperature = cpu_temperature;
    m_cpu_temperature_isSet = true;
}

bool OAIStatus::is_cpu_temperature_Set() const
{
    return m_cpu_temperature_isSet;
}

bool OAIStatus::is_cpu_temperature_Valid() const
{
    return m_cpu_temperature_isValid;
}

OAIStatusInfo OAIStatus::getMemoryUsage() const
{
    return m_memory_usage;
}

void OAIStatus::setMemoryUsage(const OAIStatusInfo &memory_usage)
{
    m_memory_usage = memory_usage;
    m_memory_usage_isSet = true;
}

bool OAIStatus::is_memory_usage_Set() const
{
    return m_memory_usage_isSet;
}

bool OAIStatus::is_memory_usage_Valid() const
{
    return m_memory_usage_isValid;
}

// Returns the list by value. QList shares its data until one side is modified, so the call is
// cheap, and appending to the result doesn't add an entry to this status.
QList<OAIStatus_networkUsage> OAIStatus::getNetworkUsage() const
{
    return m_network_usage;
}

// Replaces the whole list; entries aren't merged with the earlier ones. Passing an empty list
// removes the field from the JSON output even though the flag goes to true.
void OAIStatus::setNetworkUsage(const QList<OAIStatus_networkUsage> &network_usage)
{
    m_network_usage = network_usage;
    m_network_usage_isSet = true;
}

bool OAIStatus::is_network_usage_Set() const
{
    return m_network_usage_isSet;
}

bool OAIStatus::is_network_usage_Valid() const
{
    return m_network_usage_isValid;
}

QList<OAIStatusInfo> OAIStatus::getVideoTemperature() const
{
    return m_video_temperature;
}

// Position in the list is the only link between a reading and its place in the sequence, as no
// index is stored here; the order given by the caller is kept.
void OAIStatus::setVideoTemperature(const QList<OAIStatusInfo> &video_temperature)
{
    m_video_temperature = video_temperature;
    m_video_temperature_isSet = true;
}

bool OAIStatus::is_video_temperature_Set() const
{
    return m_video_temperature_isSet;
}

bool OAIStatus::is_video_temperature_Valid() const
{
    return m_video_temperature_isValid;
}

OAIStatusInfo OAIStatus::getOverall() const
{
    return m_overall;
}

// Stored as given. Nothing here derives it from the CPU, memory or temperature fields, so a caller
// that changes one of those has to update this one itself.
void OAIStatus::setOverall(const OAIStatusInfo &overall)
{
    m_overall = overall;
    m_overall_isSet = true;
}

bool OAIStatus::is_overall_Set() const
{
    return m_overall_isSet;
}

bool OAIStatus::is_overall_Valid() const
{
    return m_overall_isValid;
}

QString OAIStatus::getSystemDate() const
{
    return m_system_date;
}

// Takes the text unchanged, with no parsing or format check. Date and time are independent
// strings, so setting one leaves the other as it was, and a caller wanting a matching pair must
// set both.
void OAIStatus::setSystemDate(const QString &system_date)
{
    m_system_date = system_date;
    m_system_date_isSet = true;
}

bool OAIStatus::is_system_date_Set() const
{
    return m_system_date_isSet;
}

bool OAIStatus::is_system_date_Valid() const
{
    return m_system_date_isValid;
}

QString OAIStatus::getSystemTime() const
{
    return m_system_time;
}

void OAIStatus::setSystemTime(const QString &system_time)
{
    m_system_time = system_time;
    m_system_time_isSet = true;
}

bool OAIStatus::is_system_time_Set() const
{
    return m_system_time_isSet;
}

bool OAIStatus::is_system_time_Valid() const
{
    return m_system_time_isValid;
}

QString OAIStatus::getSystemUptime() const
{
    return m_system_uptime;
}

// Uptime is text as well, not a count, so it can't be compared or added up without being parsed
// first.
void OAIStatus::setSystemUptime(const QString &system_uptime)
{
    m_system_uptime = system_uptime;
    m_system_uptime_isSet = true;
}

bool OAIStatus::is_system_uptime_Set() const
{
    return m_system_uptime_isSet;
}

bool OAIStatus::is_system_uptime_Valid() const
{
    return m_system_uptime_isValid;
}

QString OAIStatus::getSystemOsName() const
{
    return m_system_os_name;
}

void OAIStatus::setSystemOsName(const QString &system_os_name)
{
    m_system_os_name = system_os_name;
    m_system_os_name_isSet = true;
}

bool OAIStatus::is_system_os_name_Set() const
{
    return m_system_os_name_isSet;
}

bool OAIStatus::is_system_os_name_Valid() const
{
    return m_system_os_name_isValid;
}

QString OAIStatus::getSystemSerialNumber() const
{
    return m_system_serial_number;
}

void OAIStatus::setSystemSerialNumber(const QString &system_serial_number)
{
    m_system_serial_number = system_serial_number;
    m_system_serial_number_isSet = true;
}

bool OAIStatus::is_system_serial_number_Set() const
{
    return m_system_serial_number_isSet;
}

bool OAIStatus::is_system_serial_number_Valid() const
{
    return m_system_serial_number_isValid;
}

QString OAIStatus::getSystemCatalogNumber() const
{
    return m_system_catalog_number;
}

void OAIStatus::setSystemCatalogNumber(const QString &system_catalog_number)
{
    m_system_catalog_number = system_catalog_number;
    m_system_catalog_number_isSet = true;
}

bool OAIStatus::is_system_catalog_number_Set() const
{
    return m_system_catalog_number_isSet;
}

bool OAIStatus::is_system_catalog_number_Valid() const
{
    return m_system_catalog_number_isValid;
}

QString OAIStatus::getSystemAppSwVersion() const
{
    return m_system_app_sw_version;
}

void OAIStatus::setSystemAppSwVersion(const QString &system_app_sw_version)
{
    m_system_app_sw_version = system_app_sw_version;
    m_system_app_sw_version_isSet = true;
}

bool OAIStatus::is_system_app_sw_version_Set() const
{
    return m_system_app_sw_version_isSet;
}

bool OAIStatus::is_system_app_sw_version_Valid() const
{
    return m_system_app_sw_version_isValid;
}

QString OAIStatus::getSystemSupportInfo() const
{
    return m_system_support_info;
}

void OAIStatus::setSystemSupportInfo(const QString &system_support_info)
{
    m_system_support_info = system_support_info;
    m_system_support_info_isSet = true;
}

bool OAIStatus::is_system_support_info_Set() const
{
    return m_system_support_info_isSet;
}

bool OAIStatus::is_system_support_info_Valid() const
{
    return m_system_support_info_isValid;
}

QString OAIStatus::getSystemNdiVersion() const
{
    return m_system_ndi_version;
}

// Doesn't update the numeric major version: the string and the double are separate fields with
// separate flags, and a caller that changes one has to set the other to keep them in agreement.
void OAIStatus::setSystemNdiVersion(const QString &system_ndi_version)
{
    m_system_ndi_version = system_ndi_version;
    m_system_ndi_version_isSet = true;
}

bool OAIStatus::is_system_ndi_version_Set() const
{
    return m_system_ndi_version_isSet;
}

bool OAIStatus::is_system_ndi_version_Valid() const
{
    return m_system_ndi_version_isValid;
}

// Returns 0.0 on a status where no value was read or set, so check
// is_system_ndi_major_version_Set() before taking 0.0 as a real version. Being a double, it suits
// range comparisons better than use as an exact key.
double OAIStatus::getSystemNdiMajorVersion() const
{
    return m_system_ndi_major_version;
}

void OAIStatus::setSystemNdiMajorVersion(const double &system_ndi_major_version)
{
    m_system_ndi_major_version = system_ndi_major_version;
    m_system_ndi_major_version_isSet = true;
}

bool OAIStatus::is_system_ndi_major_version_Set() const
{
    return m_system_ndi_major_version_isSet;
}

bool OAIStatus::is_system_ndi_major_version_Valid() const
{
    return m_system_ndi_major_version_isValid;
}

QList<QString> OAIStatus::getFirmwareForVideoDevices() const
{
    return m_firmware_for_video_devices;
}

// An empty list sets the flag but is left out of the JSON and doesn't count in isSet(), as with
// the other three list fields.
void OAIStatus::setFirmwareForVideoDevices(const QList<QString> &firmware_for_video_devices)
{
    m_firmware_for_video_devices = firmware_for_video_devices;
    m_firmware_for_video_devices_isSet = true;
}

bool OAIStatus::is_firmware_for_video_devices_Set() const
{
    return m_firmware_for_video_devices_isSet;
}

bool OAIStatus::is_firmware_for_video_devices_Valid() const
{
    return m_firmware_for_video_devices_isValid;
}

// False covers both a refusal and the starting state. Only together with is_eula_accepted_Set()
// can a caller tell them apart: false with the flag true means false was supplied.
bool OAIStatus::isEulaAccepted() const
{
    return m_eula_accepted;
}

void OAIStatus::setEulaAccepted(const bool &eula_accepted)
{
    m_eula_accepted = eula_accepted;
    m_eula_accepted_isSet = true;
}

bool OAIStatus::is_eula_accepted_Set() const
{
    return m_eula_accepted_isSet;
}

bool OAIStatus::is_eula_accepted_Valid() const
{
    return m_eula_accepted_isValid;
}

QList<QString> OAIStatus::getReferenceFormat() const
{
    return m_reference_format;
}

// Holds a list of strings, so a single format still has to be wrapped in a list of one entry.
void OAIStatus::setReferenceFormat(const QList<QString> &reference_format)
{
    m_reference_format = reference_format;
    m_reference_format_isSet = true;
}

bool OAIStatus::is_reference_format_Set() const
{
    return m_reference_format_isSet;
}

bool OAIStatus::is_reference_format_Valid() const
{
    return m_reference_format_isValid;
}

// Applies the same twenty tests as asJsonObject(), joined by ||, so it is true as soon as one
// field would be written; the two must be changed together. A status on which only
// setEulaAccepted(false) was called counts as set, while one on which only setReferenceFormat()
// was called with an empty list doesn't.
bool OAIStatus::isSet() const
{
    return m_cpu_usage_application.isSet()
        || m_cpu_usage_system.isSet()
        || m_cpu_temperature.isSet()
        || m_memory_usage.isSet()
        || !m_network_usage.isEmpty()
        || !m_video_temperature.isEmpty()
        || m_overall.isSet()
        || m_system_date_isSet
        || m_system_time_isSet
        || m_system_uptime_isSet
        || m_system_os_name_isSet
        || m_system_serial_number_isSet
        || m_system_catalog_number_isSet
        || m_system_app_sw_version_isSet
        || m_system_support_info_isSet
        || m_system_ndi_version_isSet
        || m_system_ndi_major_version_isSet
        || !m_firmware_for_video_devices.isEmpty()
        || m_eula_accepted_isSet
        || !m_reference_format.isEmpty();
}

}  // namespace OpenAPI
