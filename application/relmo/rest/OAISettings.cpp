// One class per schema of openapi.yaml, field for field; keep the two in
// agreement (tests/relmo_rest checks that they are).

#include "OAISettings.h"

namespace OpenAPI {

// Gives the plain number and the flags a defined start, as they would otherwise hold indeterminate
// values. The strings and nested objects are not listed because their own default constructors
// run. Keep this list in the order of the declarations in the header, since that is the order in
// which members are really initialised.
OAISettings::OAISettings()
    : m_audio_isSet(false),
      m_audio_isValid(false),
      m_engine_refresh_rate(0),
      m_engine_refresh_rate_isSet(false),
      m_engine_refresh_rate_isValid(false),
      m_logging_dir_isSet(false),
      m_logging_dir_isValid(false),
      m_system_location_isSet(false),
      m_system_location_isValid(false),
      m_system_organization_name_isSet(false),
      m_system_organization_name_isValid(false),
      m_system_organization_user_or_team_isSet(false),
      m_system_organization_user_or_team_isValid(false),
      m_system_organization_support_info_isSet(false),
      m_system_organization_support_info_isValid(false),
      m_selected_indicies_isSet(false),
      m_selected_indicies_isValid(false),
      m_ndi_source_discovery_mode_isSet(false),
      m_ndi_source_discovery_mode_isValid(false),
      m_ndi_config_isSet(false),
      m_ndi_config_isValid(false)
{
    initializeModel();
}

// Delegates to the default constructor first, so a key absent from the text finds its member
// already in the default state.
OAISettings::OAISettings(const QString &json)
    : OAISettings()
{
    // While a constructor runs, virtual calls stop at this class. A class derived from this one
    // would not have its own fromJsonObject() called from here.
    this->fromJson(json);
}

OAISettings::~OAISettings() = default;

// Clears flags and leaves the values alone. If it ran on a filled object, getEngineRefreshRate()
// would still return the old number while is_engine_refresh_rate_Set() returned false.
void OAISettings::initializeModel()
{
    m_audio_isSet = false;
    m_audio_isValid = false;
    m_engine_refresh_rate_isSet = false;
    m_engine_refresh_rate_isValid = false;
    m_logging_dir_isSet = false;
    m_logging_dir_isValid = false;
    m_system_location_isSet = false;
    m_system_location_isValid = false;
    m_system_organization_name_isSet = false;
    m_system_organization_name_isValid = false;
    m_system_organization_user_or_team_isSet = false;
    m_system_organization_user_or_team_isValid = false;
    m_system_organization_support_info_isSet = false;
    m_system_organization_support_info_isValid = false;
    m_selected_indicies_isSet = false;
    m_selected_indicies_isValid = false;
    m_ndi_source_discovery_mode_isSet = false;
    m_ndi_source_discovery_mode_isValid = false;
    m_ndi_config_isSet = false;
    m_ndi_config_isValid = false;
}

// Hands each key to readField() with the member and its two flags. The keys must match those in
// asJsonObject() letter for letter, or a field written by one would not be found by the other.
void OAISettings::fromJsonObject(const QJsonObject &json)
{
    beginRead();
    readField(json, QStringLiteral("audio"), m_audio, m_audio_isSet, m_audio_isValid);
    readField(json, QStringLiteral("engineRefreshRate"), m_engine_refresh_rate, m_engine_refresh_rate_isSet, m_engine_refresh_rate_isValid);
    readField(json, QStringLiteral("loggingDir"), m_logging_dir, m_logging_dir_isSet, m_logging_dir_isValid);
    readField(json, QStringLiteral("systemLocation"), m_system_location, m_system_location_isSet, m_system_location_isValid);
    readField(json, QStringLiteral("systemOrganizationName"), m_system_organization_name, m_system_organization_name_isSet, m_system_organization_name_isValid);
    readField(json, QStringLiteral("systemOrganizationUserOrTeam"), m_system_organization_user_or_team, m_system_organization_user_or_team_isSet, m_system_organization_user_or_team_isValid);
    readField(json, QStringLiteral("systemOrganizationSupportInfo"), m_system_organization_support_info, m_system_organization_support_info_isSet, m_system_organization_support_info_isValid);
    // The key uses the same spelling as the member and the accessors. Changing it here means
    // changing it in asJsonObject() and in the schema too.
    readField(json, QStringLiteral("selectedIndicies"), m_selected_indicies, m_selected_indicies_isSet, m_selected_indicies_isValid);
    readField(json, QStringLiteral("ndiSourceDiscoveryMode"), m_ndi_source_discovery_mode, m_ndi_source_discovery_mode_isSet, m_ndi_source_discovery_mode_isValid);
    readField(json, QStringLiteral("ndiConfig"), m_ndi_config, m_ndi_config_isSet, m_ndi_config_isValid);
    // Has to follow the reads, because it works on the values they have just stored. Its result is
    // not used, so a caller is not told here that a number was adjusted.
    this->applyMinMaxConstraints();
}

// Writes the fields that are set and leaves out the rest, so a reader can tell an absent field
// from one holding a default. With nothing set the result is an empty object. QJsonObject keeps
// its keys sorted, so the order of these blocks does not affect the output.
QJsonObject OAISettings::asJsonObject() const
{
    QJsonObject obj;
    // Asks the nested object itself instead of m_audio_isSet. An audio object with none of its
    // fields set is therefore left out, even after setAudio() was called with it.
    if (m_audio.isSet())
        obj.insert(QStringLiteral("audio"), ::OpenAPI::toJsonValue(m_audio));
    // A rate of 0 is written when the flag is set, because the test looks at the flag and not at
    // the number.
    if (m_engine_refresh_rate_isSet)
        obj.insert(QStringLiteral("engineRefreshRate"), ::OpenAPI::toJsonValue(m_engine_refresh_rate));
    if (m_logging_dir_isSet)
        obj.insert(QStringLiteral("loggingDir"), ::OpenAPI::toJsonValue(m_logging_dir));
    if (m_system_location_isSet)
        obj.insert(QStringLiteral("systemLocation"), ::OpenAPI::toJsonValue(m_system_location));
    if (m_system_organization_name_isSet)
        obj.insert(QStringLiteral("systemOrganizationName"), ::OpenAPI::toJsonValue(m_system_organization_name));
    if (m_system_organization_user_or_team_isSet)
        obj.insert(QStringLiteral("systemOrganizationUserOrTeam"), ::OpenAPI::toJsonValue(m_system_organization_user_or_team));
    if (m_system_organization_support_info_isSet)
        obj.insert(QStringLiteral("systemOrganizationSupportInfo"), ::OpenAPI::toJsonValue(m_system_organization_support_info));
    if (m_selected_indicies_isSet)
        obj.insert(QStringLiteral("selectedIndicies"), ::OpenAPI::toJsonValue(m_selected_indicies));
    // Like audio, this field and ndiConfig are tested through their own isSet(), while the number
    // and the strings use the flags of this class.
    if (m_ndi_source_discovery_mode.isSet())
        obj.insert(QStringLiteral("ndiSourceDiscoveryMode"), ::OpenAPI::toJsonValue(m_ndi_source_discovery_mode));
    if (m_ndi_config.isSet())
        obj.insert(QStringLiteral("ndiConfig"), ::OpenAPI::toJsonValue(m_ndi_config));
    return obj;
}

// Returns a copy. To change one audio setting, take the copy, call for example setMute(true) on it
// and pass it back through setAudio(); changing the copy alone leaves these settings as they were.
OAISettings_audio OAISettings::getAudio() const
{
    return m_audio;
}

// Replaces the whole nested object, including its flags. Fields not set in the argument are unset
// afterwards; nothing is merged with the earlier audio settings.
void OAISettings::setAudio(const OAISettings_audio &audio)
{
    m_audio = audio;
    m_audio_isSet = true;
}

// Can differ from what asJsonObject() does: after setAudio() with a default-constructed object
// this returns true, yet no "audio" key is written.
bool OAISettings::is_audio_Set() const
{
    return m_audio_isSet;
}

bool OAISettings::is_audio_Valid() const
{
    return m_audio_isValid;
}

// Returns 0 both for a rate that was set to 0 and for one that was not set, so ask
// is_engine_refresh_rate_Set() when the difference matters.
qint32 OAISettings::getEngineRefreshRate() const
{
    return m_engine_refresh_rate;
}

void OAISettings::setEngineRefreshRate(const qint32 &engine_refresh_rate)
{
    // Limits the value on the way in, so getEngineRefreshRate() may return something other than
    // what was passed. A request for 150 goes to clampToRange() with the bounds 0 and 100.
    m_engine_refresh_rate = clampToRange(engine_refresh_rate, engineRefreshRateMin(), engineRefreshRateMax());
    m_engine_refresh_rate_isSet = true;
}

bool OAISettings::is_engine_refresh_rate_Set() const
{
    return m_engine_refresh_rate_isSet;
}

// The setter does not touch this flag. On a fresh object it stays false after
// setEngineRefreshRate(50), so false does not by itself mean a bad value.
bool OAISettings::is_engine_refresh_rate_Valid() const
{
    return m_engine_refresh_rate_isValid;
}

// Gives a null QString until a value is stored, which compares equal to an empty one. The set flag
// tells an unset directory from one set to empty text.
QString OAISettings::getLoggingDir() const
{
    return m_logging_dir;
}

// Stores the text as given, with no check that the directory exists. An empty string also counts
// as set and is written out as "loggingDir".
void OAISettings::setLoggingDir(const QString &logging_dir)
{
    m_logging_dir = logging_dir;
    m_logging_dir_isSet = true;
}

bool OAISettings::is_logging_dir_Set() const
{
    return m_logging_dir_isSet;
}

bool OAISettings::is_logging_dir_Valid() const
{
    return m_logging_dir_isValid;
}

QString OAISettings::getSystemLocation() const
{
    return m_system_location;
}

// Raises the flag even when the new text equals the old one, so the flag records that a value was
// supplied, not that it changed.
void OAISettings::setSystemLocation(const QString &system_location)
{
    m_system_location = system_location;
    m_system_location_isSet = true;
}

bool OAISettings::is_system_location_Set() const
{
    return m_system_location_isSet;
}

bool OAISettings::is_system_location_Valid() const
{
    return m_system_location_isValid;
}

QString OAISettings::getSystemOrganizationName() const
{
    return m_system_organization_name;
}

// No setter lowers a flag. Passing an empty name keeps the field in the JSON with empty text; to
// leave it out, start from a fresh object.
void OAISettings::setSystemOrganizationName(const QString &system_organization_name)
{
    m_system_organization_name = system_organization_name;
    m_system_organization_name_isSet = true;
}

bool OAISettings::is_system_organization_name_Set() const
{
    return m_system_organization_name_isSet;
}

bool OAISettings::is_system_organization_name_Valid() const
{
    return m_system_organization_name_isValid;
}

QString OAISettings::getSystemOrganizationUserOrTeam() const
{
    return m_system_organization_user_or_team;
}

// Independent of the organization name: either one may be set without the other, and nothing here
// compares them.
void OAISettings::setSystemOrganizationUserOrTeam(const QString &system_organization_user_or_team)
{
    m_system_organization_user_or_team = system_organization_user_or_team;
    m_system_organization_user_or_team_isSet = true;
}

bool OAISettings::is_system_organization_user_or_team_Set() const
{
    return m_system_organization_user_or_team_isSet;
}

bool OAISettings::is_system_organization_user_or_team_Valid() const
{
    return m_system_organization_user_or_team_isValid;
}

QString OAISettings::getSystemOrganizationSupportInfo() const
{
    return m_system_organization_support_info;
}

// No length or format limit is applied to this text.
void OAISettings::setSystemOrganizationSupportInfo(const QString &system_organization_support_info)
{
    m_system_organization_support_info = system_organization_support_info;
    m_system_organization_support_info_isSet = true;
}

bool OAISettings::is_system_organization_support_info_Set() const
{
    return m_system_organization_support_info_isSet;
}

bool OAISettings::is_system_organization_support_info_Valid() const
{
    return m_system_organization_support_info_isValid;
}

// The selection is one string, not a list. It is passed through as it is, so splitting it into
// entries is left to the caller.
QString OAISettings::getSelectedIndicies() const
{
    return m_selected_indicies;
}

void OAISettings::setSelectedIndicies(const QString &selected_indicies)
{
    m_selected_indicies = selected_indicies;
    m_selected_indicies_isSet = true;
}

bool OAISettings::is_selected_indicies_Set() const
{
    return m_selected_indicies_isSet;
}

bool OAISettings::is_selected_indicies_Valid() const
{
    return m_selected_indicies_isValid;
}

// Returns a copy of the wrapper object with its own set state, not a bare enum number.
OAINdiSourceDiscovery OAISettings::getNdiSourceDiscoveryMode() const
{
    return m_ndi_source_discovery_mode;
}

// Raises the flag here, but asJsonObject() and isSet() look at the state inside the passed object.
// Give that object its value before calling this.
void OAISettings::setNdiSourceDiscoveryMode(const OAINdiSourceDiscovery &ndi_source_discovery_mode)
{
    m_ndi_source_discovery_mode = ndi_source_discovery_mode;
    m_ndi_source_discovery_mode_isSet = true;
}

bool OAISettings::is_ndi_source_discovery_mode_Set() const
{
    return m_ndi_source_discovery_mode_isSet;
}

bool OAISettings::is_ndi_source_discovery_mode_Valid() const
{
    return m_ndi_source_discovery_mode_isValid;
}

OAINdiConfig OAISettings::getNdiConfig() const
{
    return m_ndi_config;
}

// Replaces the stored configuration as a whole, so start from getNdiConfig() if the other fields
// should survive.
void OAISettings::setNdiConfig(const OAINdiConfig &ndi_config)
{
    m_ndi_config = ndi_config;
    m_ndi_config_isSet = true;
}

bool OAISettings::is_ndi_config_Set() const
{
    return m_ndi_config_isSet;
}

bool OAISettings::is_ndi_config_Valid() const
{
    return m_ndi_config_isValid;
}

// True when at least one field would be written by asJsonObject(). The two use the same tests, so
// a new field has to be added to both. The nested objects are asked directly: if audio was
// assigned but holds nothing, it does not count here.
bool OAISettings::isSet() const
{
    return m_audio.isSet()
        || m_engine_refresh_rate_isSet
        || m_logging_dir_isSet
        || m_system_location_isSet
        || m_system_organization_name_isSet
        || m_system_organization_user_or_team_isSet
        || m_system_organization_support_info_isSet
        || m_selected_indicies_isSet
        || m_ndi_source_discovery_mode.isSet()
        || m_ndi_config.isSet();
}

// The refresh rate is the one field here with a range. Its set flag goes along with the value,
// because an unset rate is not something the user supplied.
bool OAISettings::applyMinMaxConstraints()
{
    return constrainToRange(m_engine_refresh_rate, m_engine_refresh_rate_isSet, engineRefreshRateMin(), engineRefreshRateMax());
}

}  // namespace OpenAPI
