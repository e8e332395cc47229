// Every record and enumeration class with a setter call per field.

#include "record_table.h"

#include "OAIBuildInfo.h"
#include "OAIBank.h"
#include "OAINdiConfig.h"
#include "OAISettings.h"
#include "OAISettings_audio.h"
#include "OAISource.h"
#include "OAIStatus.h"
#include "OAIStatus_networkUsage.h"
#include "OAIStatusInfo.h"
#include "OAITile.h"
#include "OAITileAudioPeaks.h"
#include "OAITileCoordinate.h"
#include "OAITileStatus.h"
#include "OAITilePreviewCoordinate.h"
#include "OAIVideoDevice.h"
#include "OAINetDevice.h"
#include "OAINetConfig.h"
#include "OAINetParams.h"
#include "OAINetStatus.h"
#include "OAISystemConfig.h"
#include "OAISystemStatus.h"
#include "OAISystemDiscover.h"
#include "OAISystemPassword.h"
#include "OAISystemPasswordResponse.h"
#include "OAISupportLog.h"
#include "OAIFavoriteSource.h"
#include "OAITimeConfig.h"
#include "OAIDebug.h"
#include "OAIAudioReferenceLevel.h"
#include "OAIBankBufferLevel.h"
#include "OAIBankMode.h"
#include "OAIDHCPState.h"
#include "OAIDirection.h"
#include "OAIFourKTransport.h"
#include "OAIGenlockSource.h"
#include "OAIInterfaceSetupState.h"
#include "OAIIpConfig.h"
#include "OAINdiConfigReceiveMode.h"
#include "OAINdiInTimecode.h"
#include "OAINdiOutPixelFormat.h"
#include "OAINdiSourceDiscovery.h"
#include "OAIRateType.h"
#include "OAISdiInTimecodeSource.h"
#include "OAISdiOutPixelFormat.h"
#include "OAIStatusState.h"
#include "OAITestPatternChoice.h"
#include "OAITimeMode.h"
#include "OAIVideoConvertChoice.h"
#include "OAIViewMode.h"

using namespace OpenAPI;

namespace {

// Each enumeration maker below follows the same steps: default-construct the wrapper, give it a
// number cast to its nested enum type, and return it by value. The attribute is there because a
// function in an unnamed namespace with no caller draws an unused-function warning, and a maker is
// called only where some record holds its type. This one supplies audioReferenceLevel in
// fillOAITile.
[[maybe_unused]] OAIAudioReferenceLevel makeOAIAudioReferenceLevel()
{
    // Until setValue runs, the wrapper holds whatever its default constructor chose, so the next
    // step is what makes the result predictable.
    OAIAudioReferenceLevel e;
    // C++ does not turn an int into an enum by itself, hence the cast. The compiler does not check
    // that 4 is a declared enumerator, so renumbering the enum in its header changes what this
    // selects without a build error.
    e.setValue(OAIAudioReferenceLevel::eOAIAudioReferenceLevel(4));
    return e;
}

// The result goes into ndiBufferLevel of the bank built by fillOAIBank, and from there into the
// first bank of a filled OAIVideoDevice. A change to the number therefore alters the content of
// both records.
[[maybe_unused]] OAIBankBufferLevel makeOAIBankBufferLevel()
{
    OAIBankBufferLevel e;
    // The nested enum type shares the wrapper's name with a leading e, and it has to be qualified
    // because it is declared inside the class.
    e.setValue(OAIBankBufferLevel::eOAIBankBufferLevel(5));
    return e;
}

// Used for the mode field in fillOAIBank. OAITimeConfig also has a field called mode, but that one
// is a different enumeration and is filled by makeOAITimeMode.
[[maybe_unused]] OAIBankMode makeOAIBankMode()
{
    OAIBankMode e;
    e.setValue(OAIBankMode::eOAIBankMode(3));
    return e;
}

// Supplies dhcpState in fillOAINetStatus, so the value 4 also appears two levels down in a filled
// OAINetDevice, under its status field.
[[maybe_unused]] OAIDHCPState makeOAIDHCPState()
{
    OAIDHCPState e;
    e.setValue(OAIDHCPState::eOAIDHCPState(4));
    return e;
}

// Used for one field only, direction in fillOAIVideoDevice. No other record nests a video device,
// so the number 2 travels no further.
[[maybe_unused]] OAIDirection makeOAIDirection()
{
    OAIDirection e;
    e.setValue(OAIDirection::eOAIDirection(2));
    return e;
}

// Supplies fourkTransport in fillOAITile. The class name writes the K in capitals while the setter
// and flag name use a small k, which matters when searching for one from the other.
[[maybe_unused]] OAIFourKTransport makeOAIFourKTransport()
{
    OAIFourKTransport e;
    e.setValue(OAIFourKTransport::eOAIFourKTransport(2));
    return e;
}

// Supplies genlockSource in fillOAIVideoDevice, next to the direction and rate type, which come
// from makers of their own.
[[maybe_unused]] OAIGenlockSource makeOAIGenlockSource()
{
    OAIGenlockSource e;
    e.setValue(OAIGenlockSource::eOAIGenlockSource(2));
    return e;
}

// Supplies interfaceSetupState in fillOAINetStatus. That record holds two enumerations, numbered 4
// for dhcpState and 3 for this one, so the two underlying numbers differ even though both are
// small.
[[maybe_unused]] OAIInterfaceSetupState makeOAIInterfaceSetupState()
{
    OAIInterfaceSetupState e;
    e.setValue(OAIInterfaceSetupState::eOAIInterfaceSetupState(3));
    return e;
}

// Supplies ipConfig in fillOAINetConfig. The enumeration is wrapped in a record of its own before
// it reaches OAINetDevice, so the value 2 sits at config, then ipConfig.
[[maybe_unused]] OAIIpConfig makeOAIIpConfig()
{
    OAIIpConfig e;
    e.setValue(OAIIpConfig::eOAIIpConfig(2));
    return e;
}

// Supplies receiveMode in fillOAINdiConfig. Through makeOAINdiConfig the value 5 also ends up
// inside a filled OAISettings, under ndiConfig.
[[maybe_unused]] OAINdiConfigReceiveMode makeOAINdiConfigReceiveMode()
{
    OAINdiConfigReceiveMode e;
    e.setValue(OAINdiConfigReceiveMode::eOAINdiConfigReceiveMode(5));
    return e;
}

// Supplies ndiInTimecode in fillOAITile. The tile has a second timecode choice,
// sdiInTimecodeSource, which is another type with its own maker and the number 8, so the two
// setters cannot be handed each other's value by accident.
[[maybe_unused]] OAINdiInTimecode makeOAINdiInTimecode()
{
    OAINdiInTimecode e;
    e.setValue(OAINdiInTimecode::eOAINdiInTimecode(2));
    return e;
}

// Supplies ndiOutPixelFormat in fillOAITile with the number 2. The matching SDI field uses a
// separate enumeration and the number 1, so the two pixel formats differ in a filled tile.
[[maybe_unused]] OAINdiOutPixelFormat makeOAINdiOutPixelFormat()
{
    OAINdiOutPixelFormat e;
    e.setValue(OAINdiOutPixelFormat::eOAINdiOutPixelFormat(2));
    return e;
}

// Supplies ndiSourceDiscoveryMode in fillOAISettings. The field name ends in Mode while the type
// name does not, so a search for the field name alone will not find this maker.
[[maybe_unused]] OAINdiSourceDiscovery makeOAINdiSourceDiscovery()
{
    OAINdiSourceDiscovery e;
    e.setValue(OAINdiSourceDiscovery::eOAINdiSourceDiscovery(3));
    return e;
}

// Supplies rateType in fillOAIVideoDevice. It must be defined above that function, because this
// unnamed namespace has no forward declarations.
[[maybe_unused]] OAIRateType makeOAIRateType()
{
    OAIRateType e;
    e.setValue(OAIRateType::eOAIRateType(3));
    return e;
}

// Supplies sdiInTimecodeSource in fillOAITile. The number 8 needs an enumeration with that many
// values declared, so dropping values from the end of the enum means revisiting this cast.
[[maybe_unused]] OAISdiInTimecodeSource makeOAISdiInTimecodeSource()
{
    OAISdiInTimecodeSource e;
    e.setValue(OAISdiInTimecodeSource::eOAISdiInTimecodeSource(8));
    return e;
}

// Supplies sdiOutPixelFormat in fillOAITile. The number 1 is the lowest that any of these makers
// uses; none of them uses 0, so a value that was reset to zero on the way can be told from the one
// set here.
[[maybe_unused]] OAISdiOutPixelFormat makeOAISdiOutPixelFormat()
{
    OAISdiOutPixelFormat e;
    e.setValue(OAISdiOutPixelFormat::eOAISdiOutPixelFormat(1));
    return e;
}

// Supplies state in fillOAIStatusInfo. This is the most widely spread enumeration value here: the
// status info record is nested in OAIStatus, in OAIStatus_networkUsage and in OAISystemStatus, so
// a change to the 4 is visible in each of them.
[[maybe_unused]] OAIStatusState makeOAIStatusState()
{
    OAIStatusState e;
    e.setValue(OAIStatusState::eOAIStatusState(4));
    return e;
}

// Supplies testPatternChoice in fillOAITile. The 14 is the highest number among these makers, so
// this cast is the first to go stale if values are removed from the end of the enumeration.
[[maybe_unused]] OAITestPatternChoice makeOAITestPatternChoice()
{
    OAITestPatternChoice e;
    e.setValue(OAITestPatternChoice::eOAITestPatternChoice(14));
    return e;
}

// Supplies mode in fillOAITimeConfig. It is unrelated to makeOAIBankMode, although both records
// call their field mode.
[[maybe_unused]] OAITimeMode makeOAITimeMode()
{
    OAITimeMode e;
    e.setValue(OAITimeMode::eOAITimeMode(2));
    return e;
}

// Supplies ndiInVideoConvertChoice in fillOAITile. The field name carries an extra prefix that the
// type name lacks.
[[maybe_unused]] OAIVideoConvertChoice makeOAIVideoConvertChoice()
{
    OAIVideoConvertChoice e;
    e.setValue(OAIVideoConvertChoice::eOAIVideoConvertChoice(2));
    return e;
}

// Builds the value in the same way as the makers above. The enumeration is also listed in
// enumTable, where the number comes from the caller instead of being fixed at 5.
[[maybe_unused]] OAIViewMode makeOAIViewMode()
{
    OAIViewMode e;
    e.setValue(OAIViewMode::eOAIViewMode(5));
    return e;
}

// Sets the record's fields in place through a reference. The lambda in recordTable relies on this,
// since it already holds an object that was created elsewhere and must not replace it. Each fill
// function below has the same shape, and a field added to a record needs a setter call here as
// well as a row in the matching flags function.
void fillOAIBuildInfo(OAIBuildInfo &r)
{
    // Each text is the field's own name followed by "-text", so two strings that were swapped hold
    // visibly different values: date would read "time-text" instead of "date-text". The date and
    // time are plain strings here, and neither has to parse as a date.
    r.setDate(QStringLiteral("date-text"));
    r.setTime(QStringLiteral("time-text"));
    r.setRepoident(QStringLiteral("repoident-text"));
    r.setBuildType(QStringLiteral("buildType-text"));
    r.setAppVersion(QStringLiteral("appVersion-text"));
    r.setQtVersion(QStringLiteral("qtVersion-text"));
}

// Wraps the fill function for callers that need a finished value rather than an existing object.
// Keeping the setter calls in the fill function alone means that the record made here and the one
// filled through recordTable hold the same content.
[[maybe_unused]] OAIBuildInfo makeOAIBuildInfo()
{
    OAIBuildInfo r;
    // The fill has to come before the return, because the record is returned by value and the
    // caller receives its state at that point.
    fillOAIBuildInfo(r);
    return r;
}

// Takes a snapshot of two answers per field, whether it is set and whether it is valid, under the
// field's name. The record is const, so asking cannot change it, and later changes to the record
// do not reach the returned list. Nothing ties the rows to the class at compile time: a new field
// without a row here is simply absent from the result.
std::vector<FieldFlags> flagsOAIBuildInfo(const OAIBuildInfo &r)
{
    // In each row the name comes first, then the set flag, then the valid flag. Swapping the last
    // two would still compile if both are of the same type, so the order must be kept by hand. The
    // getters spell the name in lower case with underscores, so buildType pairs with
    // is_build_type_Set.
    return {
        {"date", r.is_date_Set(), r.is_date_Valid()},
        {"time", r.is_time_Set(), r.is_time_Valid()},
        {"repoident", r.is_repoident_Set(), r.is_repoident_Valid()},
        {"buildType", r.is_build_type_Set(), r.is_build_type_Valid()},
        {"appVersion", r.is_app_version_Set(), r.is_app_version_Valid()},
        {"qtVersion", r.is_qt_version_Set(), r.is_qt_version_Valid()},
    };
}

// Fills the widest mix of types of the nested records: booleans, texts and seven enumerations,
// each from its own maker. The result is reused in fillOAIBank, so an edit here also changes the
// filled bank and the filled video device.
void fillOAITile(OAITile &r)
{
    // Booleans are set to true throughout the fill functions. A field that was lost and fell back
    // to false can then be told from one that kept its value.
    r.setAudioEnabled(true);
    r.setAudioReferenceLevel(makeOAIAudioReferenceLevel());
    // Three default descriptions and the description proper are separate fields with similar
    // names. Their texts differ in the first part, so a value that lands in the wrong one of the
    // four shows where it came from.
    r.setDefaultHdDescription(QStringLiteral("defaultHdDescription-text"));
    r.setDefaultVpkDescription(QStringLiteral("defaultVpkDescription-text"));
    // The digit stays attached to the word before it in the getter names, so this setter pairs
    // with is_default4k_description_Set, whereas the HD one pairs with
    // is_default_hd_description_Set.
    r.setDefault4kDescription(QStringLiteral("default4kDescription-text"));
    r.setDescription(QStringLiteral("description-text"));
    r.setEnabled(true);
    r.setFourkTransport(makeOAIFourKTransport());
    r.setNdiLabel(QStringLiteral("ndiLabel-text"));
    r.setNdiOutPixelFormat(makeOAINdiOutPixelFormat());
    r.setNdiSource(QStringLiteral("ndiSource-text"));
    r.setNdiInVideoConvertChoice(makeOAIVideoConvertChoice());
    r.setNdiInTimecode(makeOAINdiInTimecode());
    r.setSdiOutPixelFormat(makeOAISdiOutPixelFormat());
    r.setSdiInTimecodeSource(makeOAISdiInTimecodeSource());
    r.setTestPatternEnabled(true);
    r.setTestPatternChoice(makeOAITestPatternChoice());
    r.setVideoEnabled(true);
    r.setFrameSyncEnabled(true);
}

// Must stand above fillOAIBank, which calls it for the first element of its tile list. The bank
// adds a blank OAITile beside it, so this function is the source of the filled tile only.
[[maybe_unused]] OAITile makeOAITile()
{
    OAITile r;
    fillOAITile(r);
    return r;
}

// Lists the rows in the order in which fillOAITile calls the setters, which lets the two be
// compared side by side: 19 setter calls there and 19 rows here. The enabled flags for audio,
// video and test pattern are independent of the tile's own enabled field, and each has a row.
std::vector<FieldFlags> flagsOAITile(const OAITile &r)
{
    return {
        {"audioEnabled", r.is_audio_enabled_Set(), r.is_audio_enabled_Valid()},
        {"audioReferenceLevel", r.is_audio_reference_level_Set(), r.is_audio_reference_level_Valid()},
        {"defaultHdDescription", r.is_default_hd_description_Set(), r.is_default_hd_description_Valid()},
        {"defaultVpkDescription", r.is_default_vpk_description_Set(), r.is_default_vpk_description_Valid()},
        {"default4kDescription", r.is_default4k_description_Set(), r.is_default4k_description_Valid()},
        {"description", r.is_description_Set(), r.is_description_Valid()},
        {"enabled", r.is_enabled_Set(), r.is_enabled_Valid()},
        {"fourkTransport", r.is_fourk_transport_Set(), r.is_fourk_transport_Valid()},
        {"ndiLabel", r.is_ndi_label_Set(), r.is_ndi_label_Valid()},
        {"ndiOutPixelFormat", r.is_ndi_out_pixel_format_Set(), r.is_ndi_out_pixel_format_Valid()},
        {"ndiSource", r.is_ndi_source_Set(), r.is_ndi_source_Valid()},
        {"ndiInVideoConvertChoice", r.is_ndi_in_video_convert_choice_Set(), r.is_ndi_in_video_convert_choice_Valid()},
        {"ndiInTimecode", r.is_ndi_in_timecode_Set(), r.is_ndi_in_timecode_Valid()},
        {"sdiOutPixelFormat", r.is_sdi_out_pixel_format_Set(), r.is_sdi_out_pixel_format_Valid()},
        {"sdiInTimecodeSource", r.is_sdi_in_timecode_source_Set(), r.is_sdi_in_timecode_source_Valid()},
        {"testPatternEnabled", r.is_test_pattern_enabled_Set(), r.is_test_pattern_enabled_Valid()},
        {"testPatternChoice", r.is_test_pattern_choice_Set(), r.is_test_pattern_choice_Valid()},
        {"videoEnabled", r.is_video_enabled_Set(), r.is_video_enabled_Valid()},
        {"frameSyncEnabled", r.is_frame_sync_enabled_Set(), r.is_frame_sync_enabled_Valid()},
    };
}

// Builds the middle level of the nesting that runs from video device to bank to tile. It depends
// on makeOAITile above and is itself reused through makeOAIBank below, so the three groups of
// functions must stay in this order in the file.
void fillOAIBank(OAIBank &r)
{
    // The list holds one filled tile and one default-constructed tile. Code that walks it
    // therefore meets both cases, and because the two differ, an order that was reversed on the
    // way can be noticed. The element at index 0 is the filled one.
    r.setTiles(QList<OAITile>{makeOAITile(), OAITile()});
    r.setMode(makeOAIBankMode());
    r.setNdiBufferLevel(makeOAIBankBufferLevel());
}

// Returns a bank with two tiles. fillOAIVideoDevice puts it first in its own list, again next to a
// blank one.
[[maybe_unused]] OAIBank makeOAIBank()
{
    OAIBank r;
    fillOAIBank(r);
    return r;
}

// Reports on the bank's own fields only. The tiles list gets a single row however many elements it
// has; the flags of a tile inside it have to be asked for with flagsOAITile.
std::vector<FieldFlags> flagsOAIBank(const OAIBank &r)
{
    return {
        {"tiles", r.is_tiles_Set(), r.is_tiles_Valid()},
        {"mode", r.is_mode_Set(), r.is_mode_Valid()},
        {"ndiBufferLevel", r.is_ndi_buffer_level_Set(), r.is_ndi_buffer_level_Valid()},
    };
}

// Fills a record that is used both as a table entry of its own and as the ndiConfig part of the
// settings, where it arrives through makeOAINdiConfig.
void fillOAINdiConfig(OAINdiConfig &r)
{
    r.setReceiveMode(makeOAINdiConfigReceiveMode());
    r.setUseDiscoveryServer(true);
    // Two different one-letter strings are enough to show a lost element or a changed order. The
    // same pair is used for the other string lists, so a list's content does not say which field
    // it belongs to.
    r.setDiscoveryServers(QList<QString>{QStringLiteral("a"), QStringLiteral("b")});
}

// Must be defined before fillOAISettings, which nests the result.
[[maybe_unused]] OAINdiConfig makeOAINdiConfig()
{
    OAINdiConfig r;
    fillOAINdiConfig(r);
    return r;
}

// Gives useDiscoveryServer and discoveryServers separate rows, so the switch and the list it
// sounds related to are reported independently of each other.
std::vector<FieldFlags> flagsOAINdiConfig(const OAINdiConfig &r)
{
    return {
        {"receiveMode", r.is_receive_mode_Set(), r.is_receive_mode_Valid()},
        {"useDiscoveryServer", r.is_use_discovery_server_Set(), r.is_use_discovery_server_Valid()},
        {"discoveryServers", r.is_discovery_servers_Set(), r.is_discovery_servers_Valid()},
    };
}

// Fills a record whose class name contains an underscore. The part before it names the record that
// holds this one, and the same spelling is kept in the function names and in the table.
void fillOAISettings_audio(OAISettings_audio &r)
{
    // This and the pair index below get small positive numbers, unlike the free integer fields
    // elsewhere, which get -123456. The table also offers applyMinMaxConstraints for this record,
    // so keep that function's limits in mind when choosing other numbers.
    r.setMaxChannels(qint32(16));
    r.setMonitorPairIndex(qint32(8));
    r.setMute(true);
}

// Used by fillOAISettings for the audio part. The settings record then holds its own copy or share
// of these values, apart from the local object that goes out of scope here.
[[maybe_unused]] OAISettings_audio makeOAISettings_audio()
{
    OAISettings_audio r;
    fillOAISettings_audio(r);
    return r;
}

// Reports on the audio settings themselves. In flagsOAISettings the whole group is a single row
// called audio.
std::vector<FieldFlags> flagsOAISettings_audio(const OAISettings_audio &r)
{
    return {
        {"maxChannels", r.is_max_channels_Set(), r.is_max_channels_Valid()},
        {"monitorPairIndex", r.is_monitor_pair_index_Set(), r.is_monitor_pair_index_Valid()},
        {"mute", r.is_mute_Set(), r.is_mute_Valid()},
    };
}

// Combines two nested records, an enumeration, an integer and texts. Both nested makers have to be
// defined earlier in the file for this to compile.
void fillOAISettings(OAISettings &r)
{
    // The nested record is complete before it is handed over. Setting its fields first avoids
    // having to fetch it again from the settings and write it back.
    r.setAudio(makeOAISettings_audio());
    r.setEngineRefreshRate(qint32(100));
    r.setLoggingDir(QStringLiteral("loggingDir-text"));
    r.setSystemLocation(QStringLiteral("systemLocation-text"));
    r.setSystemOrganizationName(QStringLiteral("systemOrganizationName-text"));
    r.setSystemOrganizationUserOrTeam(QStringLiteral("systemOrganizationUserOrTeam-text"));
    r.setSystemOrganizationSupportInfo(QStringLiteral("systemOrganizationSupportInfo-text"));
    // This field is passed as one text, not as a list of numbers. The text set here holds no
    // digits, so code that tries to read indices from it has to cope with input that does not
    // parse.
    r.setSelectedIndicies(QStringLiteral("selectedIndicies-text"));
    r.setNdiSourceDiscoveryMode(makeOAINdiSourceDiscovery());
    // Brings in the receive mode, the discovery switch and the two-element server list in one
    // step. A change in fillOAINdiConfig therefore changes this record too.
    r.setNdiConfig(makeOAINdiConfig());
}

[[maybe_unused]] OAISettings makeOAISettings()
{
    OAISettings r;
    fillOAISettings(r);
    return r;
}

// Stays at the top level: audio and ndiConfig get one row each, just like the plain texts. To look
// inside them, take the nested record and use its own flags function.
std::vector<FieldFlags> flagsOAISettings(const OAISettings &r)
{
    return {
        {"audio", r.is_audio_Set(), r.is_audio_Valid()},
        {"engineRefreshRate", r.is_engine_refresh_rate_Set(), r.is_engine_refresh_rate_Valid()},
        {"loggingDir", r.is_logging_dir_Set(), r.is_logging_dir_Valid()},
        {"systemLocation", r.is_system_location_Set(), r.is_system_location_Valid()},
        {"systemOrganizationName", r.is_system_organization_name_Set(), r.is_system_organization_name_Valid()},
        {"systemOrganizationUserOrTeam", r.is_system_organization_user_or_team_Set(), r.is_system_organization_user_or_team_Valid()},
        {"systemOrganizationSupportInfo", r.is_system_organization_support_info_Set(), r.is_system_organization_support_info_Valid()},
        {"selectedIndicies", r.is_selected_indicies_Set(), r.is_selected_indicies_Valid()},
        {"ndiSourceDiscoveryMode", r.is_ndi_source_discovery_mode_Set(), r.is_ndi_source_discovery_mode_Valid()},
        {"ndiConfig", r.is_ndi_config_Set(), r.is_ndi_config_Valid()},
    };
}

// Fills the record with the most free-standing integers next to text, so number, text, boolean and
// time fields are mixed in one object. It is not nested in any other record here.
void fillOAISource(OAISource &r)
{
    r.setOnline(true);
    // -123456 is negative and too large for 16 bits. If it were cut down to a signed 16-bit number
    // it would read 7616, and if the sign were dropped it would be positive, so both kinds of loss
    // can be seen. It is no plausible channel count, which matters to code that uses the record
    // instead of just carrying it.
    r.setAudioNumChannels(qint32(-123456));
    r.setAudioNumSamplesPerChannel(qint32(-123456));
    r.setAudioPresent(true);
    r.setAudioSampleRate(qint32(-123456));
    r.setInUse(true);
    r.setMetadata(QStringLiteral("metadata-text"));
    r.setName(QStringLiteral("name-text"));
    r.setUrl(QStringLiteral("url-text"));
    r.setVideoColorSpace(QStringLiteral("videoColorSpace-text"));
    r.setVideoFormat(QStringLiteral("videoFormat-text"));
    r.setVideoFourcc(qint32(-123456));
    r.setVideoFrameType(qint32(-123456));
    // The time is given as UTC, so the instant does not depend on the time zone of the machine. It
    // has no milliseconds, so a text form that stops at seconds loses nothing:
    // 2024-05-01T10:00:07Z. The single-digit month, day and second need their leading zeros in
    // such a form.
    r.setLastSeenTimestamp(QDateTime(QDate(2024, 5, 1), QTime(10, 0, 7), Qt::UTC));
    // Both timestamps name the same instant. They are still separate fields and have separate rows
    // in the flags list.
    r.setLastMetadataUpdateTimestamp(QDateTime(QDate(2024, 5, 1), QTime(10, 0, 7), Qt::UTC));
}

[[maybe_unused]] OAISource makeOAISource()
{
    OAISource r;
    fillOAISource(r);
    return r;
}

// Pairs each of the 15 values set above with its flags. The presence booleans online, audioPresent
// and inUse are ordinary data; they have nothing to do with the set flag of their own or any other
// field.
std::vector<FieldFlags> flagsOAISource(const OAISource &r)
{
    return {
        {"online", r.is_online_Set(), r.is_online_Valid()},
        {"audioNumChannels", r.is_audio_num_channels_Set(), r.is_audio_num_channels_Valid()},
        {"audioNumSamplesPerChannel", r.is_audio_num_samples_per_channel_Set(), r.is_audio_num_samples_per_channel_Valid()},
        {"audioPresent", r.is_audio_present_Set(), r.is_audio_present_Valid()},
        {"audioSampleRate", r.is_audio_sample_rate_Set(), r.is_audio_sample_rate_Valid()},
        {"inUse", r.is_in_use_Set(), r.is_in_use_Valid()},
        {"metadata", r.is_metadata_Set(), r.is_metadata_Valid()},
        {"name", r.is_name_Set(), r.is_name_Valid()},
        {"url", r.is_url_Set(), r.is_url_Valid()},
        {"videoColorSpace", r.is_video_color_space_Set(), r.is_video_color_space_Valid()},
        {"videoFormat", r.is_video_format_Set(), r.is_video_format_Valid()},
        {"videoFourcc", r.is_video_fourcc_Set(), r.is_video_fourcc_Valid()},
        {"videoFrameType", r.is_video_frame_type_Set(), r.is_video_frame_type_Valid()},
        {"lastSeenTimestamp", r.is_last_seen_timestamp_Set(), r.is_last_seen_timestamp_Valid()},
        {"lastMetadataUpdateTimestamp", r.is_last_metadata_update_timestamp_Set(), r.is_last_metadata_update_timestamp_Valid()},
    };
}

// Fills the most reused record: it appears on its own, in both directions of the network usage, in
// several fields of the status and as configSave in the system status. The fields are filled
// independently of each other and do not form a consistent reading.
void fillOAIStatusInfo(OAIStatusInfo &r)
{
    // 2.5 is exact in binary floating point, so it can be compared with == after being stored or
    // written out. It also has a fraction, so a conversion to an integer along the way would turn
    // it into 2 and be noticed.
    r.setUpperBoundGood(2.5);
    r.setUpperBoundMaybe(2.5);
    r.setValue(QStringLiteral("value-text"));
    r.setLabel(QStringLiteral("label-text"));
    r.setExtraValue(QStringLiteral("extraValue-text"));
    r.setExtraLabel(QStringLiteral("extraLabel-text"));
    r.setState(makeOAIStatusState());
    // Average, minimum and maximum are equal, so the usual order of minimum, average and maximum
    // still holds.
    r.setStatsAverage(2.5);
    r.setStatsMinimum(2.5);
    r.setStatsMaximum(2.5);
    // The bin count is negative while the history below has two entries. Code that sizes a buffer
    // from this field must not be given this record without a check of its own.
    r.setGraphBins(qint32(-123456));
    r.setGraphLowerBound(2.5);
    r.setGraphUpperBound(2.5);
    // Two exact values with different signs. Their order can be checked, and a reader that drops
    // the minus or the fraction changes one of them.
    r.setGraphHistory(QList<double>{1.5, -3.0});
}

// Called several times while a single status is filled. Each call builds a new object, so the
// fields start out equal but are separate values.
[[maybe_unused]] OAIStatusInfo makeOAIStatusInfo()
{
    OAIStatusInfo r;
    fillOAIStatusInfo(r);
    return r;
}

// Lists value and label apart from extraValue and extraLabel, and the statistics apart from the
// graph limits. The row called state is about the enumeration field, not about the state of the
// record as a whole.
std::vector<FieldFlags> flagsOAIStatusInfo(const OAIStatusInfo &r)
{
    return {
        {"upperBoundGood", r.is_upper_bound_good_Set(), r.is_upper_bound_good_Valid()},
        {"upperBoundMaybe", r.is_upper_bound_maybe_Set(), r.is_upper_bound_maybe_Valid()},
        {"value", r.is_value_Set(), r.is_value_Valid()},
        {"label", r.is_label_Set(), r.is_label_Valid()},
        {"extraValue", r.is_extra_value_Set(), r.is_extra_value_Valid()},
        {"extraLabel", r.is_extra_label_Set(), r.is_extra_label_Valid()},
        {"state", r.is_state_Set(), r.is_state_Valid()},
        {"statsAverage", r.is_stats_average_Set(), r.is_stats_average_Valid()},
        {"statsMinimum", r.is_stats_minimum_Set(), r.is_stats_minimum_Valid()},
        {"statsMaximum", r.is_stats_maximum_Set(), r.is_stats_maximum_Valid()},
        {"graphBins", r.is_graph_bins_Set(), r.is_graph_bins_Valid()},
        {"graphLowerBound", r.is_graph_lower_bound_Set(), r.is_graph_lower_bound_Valid()},
        {"graphUpperBound", r.is_graph_upper_bound_Set(), r.is_graph_upper_bound_Valid()},
        {"graphHistory", r.is_graph_history_Set(), r.is_graph_history_Valid()},
    };
}

// Fills both directions from the same maker, so rx and tx have equal content. The field name is
// what tells them apart.
void fillOAIStatus_networkUsage(OAIStatus_networkUsage &r)
{
    r.setRx(makeOAIStatusInfo());
    r.setTx(makeOAIStatusInfo());
}

// Must come before fillOAIStatus, whose network list starts with this value.
[[maybe_unused]] OAIStatus_networkUsage makeOAIStatus_networkUsage()
{
    OAIStatus_networkUsage r;
    fillOAIStatus_networkUsage(r);
    return r;
}

// Has only the two direction rows. A row describes the nested status info as a unit, so its 14
// inner fields are not unfolded here.
std::vector<FieldFlags> flagsOAIStatus_networkUsage(const OAIStatus_networkUsage &r)
{
    return {
        {"rx", r.is_rx_Set(), r.is_rx_Valid()},
        {"tx", r.is_tx_Set(), r.is_tx_Valid()},
    };
}

// Assembles the largest tree of status data: single status infos, a list of them, a list of
// network records, texts, one number and string lists. The helpers it calls reach down to
// makeOAIStatusState, so the enumeration value set there is found at several depths.
void fillOAIStatus(OAIStatus &r)
{
    r.setCpuUsageApplication(makeOAIStatusInfo());
    r.setCpuUsageSystem(makeOAIStatusInfo());
    r.setCpuTemperature(makeOAIStatusInfo());
    r.setMemoryUsage(makeOAIStatusInfo());
    // The first element carries a filled rx and tx, the second is default-constructed. Reading
    // path for a value: networkUsage, index 0, rx, statsAverage gives 2.5.
    r.setNetworkUsage(QList<OAIStatus_networkUsage>{makeOAIStatus_networkUsage(), OAIStatus_networkUsage()});
    // Follows the same pattern of one filled and one blank element, but with status infos directly
    // in the list, one level less deep than the network records.
    r.setVideoTemperature(QList<OAIStatusInfo>{makeOAIStatusInfo(), OAIStatusInfo()});
    r.setOverall(makeOAIStatusInfo());
    r.setSystemDate(QStringLiteral("systemDate-text"));
    r.setSystemTime(QStringLiteral("systemTime-text"));
    r.setSystemUptime(QStringLiteral("systemUptime-text"));
    r.setSystemOsName(QStringLiteral("systemOsName-text"));
    r.setSystemSerialNumber(QStringLiteral("systemSerialNumber-text"));
    r.setSystemCatalogNumber(QStringLiteral("systemCatalogNumber-text"));
    r.setSystemAppSwVersion(QStringLiteral("systemAppSwVersion-text"));
    r.setSystemSupportInfo(QStringLiteral("systemSupportInfo-text"));
    r.setSystemNdiVersion(QStringLiteral("systemNdiVersion-text"));
    // This version is numeric while systemNdiVersion above it is text. The fraction means that an
    // integer conversion would be visible as 2.
    r.setSystemNdiMajorVersion(2.5);
    r.setFirmwareForVideoDevices(QList<QString>{QStringLiteral("a"), QStringLiteral("b")});
    r.setEulaAccepted(true);
    // Uses the same two strings as firmwareForVideoDevices, so in a comparison the two lists are
    // equal and only the field names separate them.
    r.setReferenceFormat(QList<QString>{QStringLiteral("a"), QStringLiteral("b")});
}

// Each call rebuilds the complete tree from fresh nested values. Changing the returned object
// therefore cannot affect a later call.
[[maybe_unused]] OAIStatus makeOAIStatus()
{
    OAIStatus r;
    fillOAIStatus(r);
    return r;
}

// Has one row for each of the 20 fields set above, the two object lists and two string lists
// included. An empty answer for a list's elements cannot be seen here, as the row speaks for the
// list field itself.
std::vector<FieldFlags> flagsOAIStatus(const OAIStatus &r)
{
    return {
        {"cpuUsageApplication", r.is_cpu_usage_application_Set(), r.is_cpu_usage_application_Valid()},
        {"cpuUsageSystem", r.is_cpu_usage_system_Set(), r.is_cpu_usage_system_Valid()},
        {"cpuTemperature", r.is_cpu_temperature_Set(), r.is_cpu_temperature_Valid()},
        {"memoryUsage", r.is_memory_usage_Set(), r.is_memory_usage_Valid()},
        {"networkUsage", r.is_network_usage_Set(), r.is_network_usage_Valid()},
        {"videoTemperature", r.is_video_temperature_Set(), r.is_video_temperature_Valid()},
        {"overall", r.is_overall_Set(), r.is_overall_Valid()},
        {"systemDate", r.is_system_date_Set(), r.is_system_date_Valid()},
        {"systemTime", r.is_system_time_Set(), r.is_system_time_Valid()},
        {"systemUptime", r.is_system_uptime_Set(), r.is_system_uptime_Valid()},
        {"systemOsName", r.is_system_os_name_Set(), r.is_system_os_name_Valid()},
        {"systemSerialNumber", r.is_system_serial_number_Set(), r.is_system_serial_number_Valid()},
        {"systemCatalogNumber", r.is_system_catalog_number_Set(), r.is_system_catalog_number_Valid()},
        {"systemAppSwVersion", r.is_system_app_sw_version_Set(), r.is_system_app_sw_version_Valid()},
        {"systemSupportInfo", r.is_system_support_info_Set(), r.is_system_support_info_Valid()},
        {"systemNdiVersion", r.is_system_ndi_version_Set(), r.is_system_ndi_version_Valid()},
        {"systemNdiMajorVersion", r.is_system_ndi_major_version_Set(), r.is_system_ndi_major_version_Valid()},
        {"firmwareForVideoDevices", r.is_firmware_for_video_devices_Set(), r.is_firmware_for_video_devices_Valid()},
        {"eulaAccepted", r.is_eula_accepted_Set(), r.is_eula_accepted_Valid()},
        {"referenceFormat", r.is_reference_format_Set(), r.is_reference_format_Valid()},
    };
}

// Addresses one tile by device, bank and tile index and adds a list of numbers. The same three
// indices are used in the other records that point to a tile.
void fillOAITileAudioPeaks(OAITileAudioPeaks &r)
{
    // The indices 1, 1 and 3 are all different from zero, so an index that was dropped and read as
    // 0 is noticed. Tile index 3 also differs from the other two, which shows a swap that involves
    // it.
    r.setDeviceIdx(qint32(1));
    r.setBankIdx(qint32(1));
    r.setTileIdx(qint32(3));
    // The field called data is a list of doubles in this record. OAITilePreviewCoordinate has a
    // field of the same name that holds text, so the two cannot share handling code by name alone.
    r.setData(QList<double>{1.5, -3.0});
}

[[maybe_unused]] OAITileAudioPeaks makeOAITileAudioPeaks()
{
    OAITileAudioPeaks r;
    fillOAITileAudioPeaks(r);
    return r;
}

// The row for data is set or not as a whole, independent of the number of peaks in the list.
std::vector<FieldFlags> flagsOAITileAudioPeaks(const OAITileAudioPeaks &r)
{
    return {
        {"deviceIdx", r.is_device_idx_Set(), r.is_device_idx_Valid()},
        {"bankIdx", r.is_bank_idx_Set(), r.is_bank_idx_Valid()},
        {"tileIdx", r.is_tile_idx_Set(), r.is_tile_idx_Valid()},
        {"data", r.is_data_Set(), r.is_data_Valid()},
    };
}

// Fills the bare address without any payload. The values match those in the records that carry
// data for a tile, so a filled coordinate refers to the same position as a filled tile status.
void fillOAITileCoordinate(OAITileCoordinate &r)
{
    r.setDeviceIdx(qint32(1));
    r.setBankIdx(qint32(1));
    r.setTileIdx(qint32(3));
}

[[maybe_unused]] OAITileCoordinate makeOAITileCoordinate()
{
    OAITileCoordinate r;
    fillOAITileCoordinate(r);
    return r;
}

// These three rows open the flags lists of the other tile-addressed records as well. The functions
// are separate because the classes are read through their own getters.
std::vector<FieldFlags> flagsOAITileCoordinate(const OAITileCoordinate &r)
{
    return {
        {"deviceIdx", r.is_device_idx_Set(), r.is_device_idx_Valid()},
        {"bankIdx", r.is_bank_idx_Set(), r.is_bank_idx_Valid()},
        {"tileIdx", r.is_tile_idx_Set(), r.is_tile_idx_Valid()},
    };
}

// Fills the record with the most fields, 27, and the only one here with 64-bit counters. It starts
// with the same tile address as the coordinate record.
void fillOAITileStatus(OAITileStatus &r)
{
    r.setDeviceIdx(qint32(1));
    r.setBankIdx(qint32(1));
    r.setTileIdx(qint32(3));
    r.setCpuApp(2.5);
    r.setCpuTotal(2.5);
    r.setNdiAudioDrift(qint32(-123456));
    r.setNdiInputWarning(QStringLiteral("ndiInputWarning-text"));
    r.setNdiVideoDrift(qint32(-123456));
    r.setNdiVideoFormat(QStringLiteral("ndiVideoFormat-text"));
    r.setSdiVideoFormat(QStringLiteral("sdiVideoFormat-text"));
    r.setTimecode(QStringLiteral("timecode-text"));
    r.setFrameNumber(qint32(-123456));
    r.setFramesDropped(qint32(-123456));
    r.setBufferLevel(qint32(-123456));
    // Built from a fixed date instead of the current time, so two filled records are equal
    // whenever they are made.
    r.setLastUpdateTimestamp(QDateTime(QDate(2024, 5, 1), QTime(10, 0, 7), Qt::UTC));
    r.setOnPreview(true);
    r.setOnProgram(true);
    // 5000000000 does not fit in 32 bits: a cut to 32 bits would leave 705032704, which is
    // 5000000000 minus 4294967296. The LL suffix gives the literal a 64-bit type from the start.
    // The value is also well below 2 to the power of 53, so a JSON number held as a double keeps
    // it exactly.
    r.setNetRxDroppedA(qint64(5000000000LL));
    r.setNetRxDroppedB(qint64(5000000000LL));
    r.setNetTxDroppedA(qint64(5000000000LL));
    r.setNetTxDroppedB(qint64(5000000000LL));
    // The error counters get the same number as the dropped counters, for receive and transmit and
    // for both the A and the B side. Eight fields thus hold equal values and are told apart by
    // name.
    r.setNetRxErrorsA(qint64(5000000000LL));
    r.setNetRxErrorsB(qint64(5000000000LL));
    r.setNetTxErrorsA(qint64(5000000000LL));
    r.setNetTxErrorsB(qint64(5000000000LL));
    r.setRestarting(true);
    // Passed as a plain int literal, unlike the integers above with their explicit qint32. The
    // compiler converts it to whatever type the setter takes.
    r.setAudioChannels(16);
}

[[maybe_unused]] OAITileStatus makeOAITileStatus()
{
    OAITileStatus r;
    fillOAITileStatus(r);
    return r;
}

// Keeps the order of the setter calls, which is the easiest way to check 27 rows by eye. The
// single-letter suffix becomes a word of its own in the getters, so netRxDroppedA pairs with
// is_net_rx_dropped_a_Set.
std::vector<FieldFlags> flagsOAITileStatus(const OAITileStatus &r)
{
    return {
        {"deviceIdx", r.is_device_idx_Set(), r.is_device_idx_Valid()},
        {"bankIdx", r.is_bank_idx_Set(), r.is_bank_idx_Valid()},
        {"tileIdx", r.is_tile_idx_Set(), r.is_tile_idx_Valid()},
        {"cpuApp", r.is_cpu_app_Set(), r.is_cpu_app_Valid()},
        {"cpuTotal", r.is_cpu_total_Set(), r.is_cpu_total_Valid()},
        {"ndiAudioDrift", r.is_ndi_audio_drift_Set(), r.is_ndi_audio_drift_Valid()},
        {"ndiInputWarning", r.is_ndi_input_warning_Set(), r.is_ndi_input_warning_Valid()},
        {"ndiVideoDrift", r.is_ndi_video_drift_Set(), r.is_ndi_video_drift_Valid()},
        {"ndiVideoFormat", r.is_ndi_video_format_Set(), r.is_ndi_video_format_Valid()},
        {"sdiVideoFormat", r.is_sdi_video_format_Set(), r.is_sdi_video_format_Valid()},
        {"timecode", r.is_timecode_Set(), r.is_timecode_Valid()},
        {"frameNumber", r.is_frame_number_Set(), r.is_frame_number_Valid()},
        {"framesDropped", r.is_frames_dropped_Set(), r.is_frames_dropped_Valid()},
        {"bufferLevel", r.is_buffer_level_Set(), r.is_buffer_level_Valid()},
        {"lastUpdateTimestamp", r.is_last_update_timestamp_Set(), r.is_last_update_timestamp_Valid()},
        {"onPreview", r.is_on_preview_Set(), r.is_on_preview_Valid()},
        {"onProgram", r.is_on_program_Set(), r.is_on_program_Valid()},
        {"netRxDroppedA", r.is_net_rx_dropped_a_Set(), r.is_net_rx_dropped_a_Valid()},
        {"netRxDroppedB", r.is_net_rx_dropped_b_Set(), r.is_net_rx_dropped_b_Valid()},
        {"netTxDroppedA", r.is_net_tx_dropped_a_Set(), r.is_net_tx_dropped_a_Valid()},
        {"netTxDroppedB", r.is_net_tx_dropped_b_Set(), r.is_net_tx_dropped_b_Valid()},
        {"netRxErrorsA", r.is_net_rx_errors_a_Set(), r.is_net_rx_errors_a_Valid()},
        {"netRxErrorsB", r.is_net_rx_errors_b_Set(), r.is_net_rx_errors_b_Valid()},
        {"netTxErrorsA", r.is_net_tx_errors_a_Set(), r.is_net_tx_errors_a_Valid()},
        {"netTxErrorsB", r.is_net_tx_errors_b_Set(), r.is_net_tx_errors_b_Valid()},
        {"restarting", r.is_restarting_Set(), r.is_restarting_Valid()},
        {"audioChannels", r.is_audio_channels_Set(), r.is_audio_channels_Valid()},
    };
}

// Combines the tile address with two texts. The payload is ordinary text that says "data-text"; it
// is not an encoded image, so a consumer that decodes it has to handle the failure.
void fillOAITilePreviewCoordinate(OAITilePreviewCoordinate &r)
{
    r.setDeviceIdx(qint32(1));
    r.setBankIdx(qint32(1));
    r.setTileIdx(qint32(3));
    r.setData(QStringLiteral("data-text"));
    r.setTimecode(QStringLiteral("timecode-text"));
}

[[maybe_unused]] OAITilePreviewCoordinate makeOAITilePreviewCoordinate()
{
    OAITilePreviewCoordinate r;
    fillOAITilePreviewCoordinate(r);
    return r;
}

// Here the row called data speaks for a text field. The name and the layout of the row are the
// same as for the audio peaks, where it speaks for a list.
std::vector<FieldFlags> flagsOAITilePreviewCoordinate(const OAITilePreviewCoordinate &r)
{
    return {
        {"deviceIdx", r.is_device_idx_Set(), r.is_device_idx_Valid()},
        {"bankIdx", r.is_bank_idx_Set(), r.is_bank_idx_Valid()},
        {"tileIdx", r.is_tile_idx_Set(), r.is_tile_idx_Valid()},
        {"data", r.is_data_Set(), r.is_data_Valid()},
        {"timecode", r.is_timecode_Set(), r.is_timecode_Valid()},
    };
}

// Fills the top of the deepest nesting in this set. One path through it is banks, index 0, tiles,
// index 0, description, which gives "description-text".
void fillOAIVideoDevice(OAIVideoDevice &r)
{
    // Two banks, the first filled and the second blank. Only the first has the two tiles from
    // fillOAIBank, so a full walk meets two tiles if a blank bank starts with none.
    r.setBanks(QList<OAIBank>{makeOAIBank(), OAIBank()});
    r.setDirection(makeOAIDirection());
    r.setRateType(makeOAIRateType());
    r.setGenlockSource(makeOAIGenlockSource());
}

[[maybe_unused]] OAIVideoDevice makeOAIVideoDevice()
{
    OAIVideoDevice r;
    fillOAIVideoDevice(r);
    return r;
}

// Reports four rows for the device. Whether a bank or tile further down is set is not listed
// separately; the row for banks is the only trace of them.
std::vector<FieldFlags> flagsOAIVideoDevice(const OAIVideoDevice &r)
{
    return {
        {"banks", r.is_banks_Set(), r.is_banks_Valid()},
        {"direction", r.is_direction_Set(), r.is_direction_Valid()},
        {"rateType", r.is_rate_type_Set(), r.is_rate_type_Valid()},
        {"genlockSource", r.is_genlock_source_Set(), r.is_genlock_source_Valid()},
    };
}

// Fills the smallest of the network records. It is nested in OAINetDevice under the name config.
void fillOAINetConfig(OAINetConfig &r)
{
    r.setIpConfig(makeOAIIpConfig());
    // The number is passed on as an ordinary signed integer. Its negative sign makes a conversion
    // to an unsigned type visible.
    r.setIpChangeCommit(qint32(-123456));
}

[[maybe_unused]] OAINetConfig makeOAINetConfig()
{
    OAINetConfig r;
    fillOAINetConfig(r);
    return r;
}

std::vector<FieldFlags> flagsOAINetConfig(const OAINetConfig &r)
{
    return {
        {"ipConfig", r.is_ip_config_Set(), r.is_ip_config_Valid()},
        {"ipChangeCommit", r.is_ip_change_commit_Set(), r.is_ip_change_commit_Valid()},
    };
}

// Fills the reported side of a network interface: texts, one boolean, one integer and two
// enumerations. The addresses and identifiers are plain field texts, so none of them has the form
// of a real address.
void fillOAINetStatus(OAINetStatus &r)
{
    r.setName(QStringLiteral("name-text"));
    r.setMac(QStringLiteral("mac-text"));
    r.setConnected(true);
    r.setDhcpState(makeOAIDHCPState());
    r.setInterfaceSetupState(makeOAIInterfaceSetupState());
    r.setIpAddressOffered(QStringLiteral("ipAddressOffered-text"));
    r.setLinkErrors(qint32(-123456));
    r.setLinkState(QStringLiteral("linkState-text"));
    r.setLldpChassisId(QStringLiteral("lldpChassisId-text"));
    r.setLldpPortId(QStringLiteral("lldpPortId-text"));
    r.setLldpName(QStringLiteral("lldpName-text"));
}

[[maybe_unused]] OAINetStatus makeOAINetStatus()
{
    OAINetStatus r;
    fillOAINetStatus(r);
    return r;
}

// Lists the two enumeration fields in the same way as the texts. The flags come from the record's
// getters, not from the enumeration wrappers inside.
std::vector<FieldFlags> flagsOAINetStatus(const OAINetStatus &r)
{
    return {
        {"name", r.is_name_Set(), r.is_name_Valid()},
        {"mac", r.is_mac_Set(), r.is_mac_Valid()},
        {"connected", r.is_connected_Set(), r.is_connected_Valid()},
        {"dhcpState", r.is_dhcp_state_Set(), r.is_dhcp_state_Valid()},
        {"interfaceSetupState", r.is_interface_setup_state_Set(), r.is_interface_setup_state_Valid()},
        {"ipAddressOffered", r.is_ip_address_offered_Set(), r.is_ip_address_offered_Valid()},
        {"linkErrors", r.is_link_errors_Set(), r.is_link_errors_Valid()},
        {"linkState", r.is_link_state_Set(), r.is_link_state_Valid()},
        {"lldpChassisId", r.is_lldp_chassis_id_Set(), r.is_lldp_chassis_id_Valid()},
        {"lldpPortId", r.is_lldp_port_id_Set(), r.is_lldp_port_id_Valid()},
        {"lldpName", r.is_lldp_name_Set(), r.is_lldp_name_Valid()},
    };
}

// Fills six texts, one for each address setting. OAINetDevice uses this content twice, once for
// the active and once for the staged parameters.
void fillOAINetParams(OAINetParams &r)
{
    r.setAddress(QStringLiteral("address-text"));
    r.setSubnet(QStringLiteral("subnet-text"));
    r.setGateway(QStringLiteral("gateway-text"));
    // The digit belongs to the word in front of it, so the getter is is_dns_server1_Set. The texts
    // "dnsServer1-text" and "dnsServer2-text" differ in that digit, which is enough to detect a
    // swap of the two servers.
    r.setDnsServer1(QStringLiteral("dnsServer1-text"));
    r.setDnsServer2(QStringLiteral("dnsServer2-text"));
    r.setDnsSearch(QStringLiteral("dnsSearch-text"));
}

[[maybe_unused]] OAINetParams makeOAINetParams()
{
    OAINetParams r;
    fillOAINetParams(r);
    return r;
}

// Reports on one parameter set. For a device, call it separately on the active and on the staged
// record; the device's own flags give one row for each of the two.
std::vector<FieldFlags> flagsOAINetParams(const OAINetParams &r)
{
    return {
        {"address", r.is_address_Set(), r.is_address_Valid()},
        {"subnet", r.is_subnet_Set(), r.is_subnet_Valid()},
        {"gateway", r.is_gateway_Set(), r.is_gateway_Valid()},
        {"dnsServer1", r.is_dns_server1_Set(), r.is_dns_server1_Valid()},
        {"dnsServer2", r.is_dns_server2_Set(), r.is_dns_server2_Valid()},
        {"dnsSearch", r.is_dns_search_Set(), r.is_dns_search_Valid()},
    };
}

// Assembles the device from three kinds of nested record. Their makers stand above it in the file,
// which is why the device comes last although the table lists it first among the network records.
void fillOAINetDevice(OAINetDevice &r)
{
    r.setConfig(makeOAINetConfig());
    r.setStatus(makeOAINetStatus());
    r.setActiveParams(makeOAINetParams());
    // The staged parameters get the same content as the active ones, so a filled device describes
    // an interface with no difference between the two. A case that needs a pending change has to
    // alter one of them after the fill.
    r.setStagedParams(makeOAINetParams());
}

[[maybe_unused]] OAINetDevice makeOAINetDevice()
{
    OAINetDevice r;
    fillOAINetDevice(r);
    return r;
}

// Has a row for each part of the device. A part can be judged as set or valid here without opening
// it.
std::vector<FieldFlags> flagsOAINetDevice(const OAINetDevice &r)
{
    return {
        {"config", r.is_config_Set(), r.is_config_Valid()},
        {"status", r.is_status_Set(), r.is_status_Valid()},
        {"activeParams", r.is_active_params_Set(), r.is_active_params_Valid()},
        {"stagedParams", r.is_staged_params_Set(), r.is_staged_params_Valid()},
    };
}

// Fills a record in which most fields are switches. The calls only put values into the object
// passed in.
void fillOAISystemConfig(OAISystemConfig &r)
{
    r.setHostName(QStringLiteral("hostName-text"));
    r.setSsdpEnable(true);
    r.setUpdateRequest(true);
    // Reboot and shutdown are both true in a filled record, together with the update request and
    // the refresh. Hand it only to code that stores or converts it, not to code that carries out
    // the requests.
    r.setReboot(true);
    r.setShutdown(true);
    r.setRefresh(true);
    // The version is an integer in this record, while OAIStatus has it once as text and once as a
    // number with a fraction. The three need different comparisons.
    r.setNdiVersion(qint32(-123456));
    r.setResetTileStatusParams(true);
}

[[maybe_unused]] OAISystemConfig makeOAISystemConfig()
{
    OAISystemConfig r;
    fillOAISystemConfig(r);
    return r;
}

// A row tells whether a switch was given at all, which is different from its value: a switch can
// be set and false. The value itself is not part of the result.
std::vector<FieldFlags> flagsOAISystemConfig(const OAISystemConfig &r)
{
    return {
        {"hostName", r.is_host_name_Set(), r.is_host_name_Valid()},
        {"ssdpEnable", r.is_ssdp_enable_Set(), r.is_ssdp_enable_Valid()},
        {"updateRequest", r.is_update_request_Set(), r.is_update_request_Valid()},
        {"reboot", r.is_reboot_Set(), r.is_reboot_Valid()},
        {"shutdown", r.is_shutdown_Set(), r.is_shutdown_Valid()},
        {"refresh", r.is_refresh_Set(), r.is_refresh_Valid()},
        {"ndiVersion", r.is_ndi_version_Set(), r.is_ndi_version_Valid()},
        {"resetTileStatusParams", r.is_reset_tile_status_params_Set(), r.is_reset_tile_status_params_Valid()},
    };
}

// Mixes texts, booleans, a string list, a timestamp and a nested status info, so it needs
// makeOAIStatusInfo from further up.
void fillOAISystemStatus(OAISystemStatus &r)
{
    r.setSafebootVersion(QStringLiteral("safebootVersion-text"));
    r.setMainbootVersion(QStringLiteral("mainbootVersion-text"));
    r.setRunningVersion(QStringLiteral("runningVersion-text"));
    r.setSafeboot(true);
    // A list of messages, whereas reconfiguringMsg below is a single text. The similar names do
    // not mean the same type.
    r.setUpdateMsg(QList<QString>{QStringLiteral("a"), QStringLiteral("b")});
    r.setReconfiguring(true);
    r.setReconfiguringMsg(QStringLiteral("reconfiguringMsg-text"));
    r.setReconfiguringTimestamp(QDateTime(QDate(2024, 5, 1), QTime(10, 0, 7), Qt::UTC));
    // The nested value is the same one that fills the fields of OAIStatus, with its state,
    // statistics and history included.
    r.setConfigSave(makeOAIStatusInfo());
}

[[maybe_unused]] OAISystemStatus makeOAISystemStatus()
{
    OAISystemStatus r;
    fillOAISystemStatus(r);
    return r;
}

// Treats the timestamp and the nested configSave as single rows. The inner flags of configSave
// come from flagsOAIStatusInfo.
std::vector<FieldFlags> flagsOAISystemStatus(const OAISystemStatus &r)
{
    return {
        {"safebootVersion", r.is_safeboot_version_Set(), r.is_safeboot_version_Valid()},
        {"mainbootVersion", r.is_mainboot_version_Set(), r.is_mainboot_version_Valid()},
        {"runningVersion", r.is_running_version_Set(), r.is_running_version_Valid()},
        {"safeboot", r.is_safeboot_Set(), r.is_safeboot_Valid()},
        {"updateMsg", r.is_update_msg_Set(), r.is_update_msg_Valid()},
        {"reconfiguring", r.is_reconfiguring_Set(), r.is_reconfiguring_Valid()},
        {"reconfiguringMsg", r.is_reconfiguring_msg_Set(), r.is_reconfiguring_msg_Valid()},
        {"reconfiguringTimestamp", r.is_reconfiguring_timestamp_Set(), r.is_reconfiguring_timestamp_Valid()},
        {"configSave", r.is_config_save_Set(), r.is_config_save_Valid()},
    };
}

// Fills eleven fields, of which only the port is not text. The record stands alone and is not
// nested in another one here.
void fillOAISystemDiscover(OAISystemDiscover &r)
{
    r.setServiceDescription(QStringLiteral("serviceDescription-text"));
    r.setServiceType(QStringLiteral("serviceType-text"));
    r.setServiceDomain(QStringLiteral("serviceDomain-text"));
    r.setHostName(QStringLiteral("hostName-text"));
    r.setIpAddress(QStringLiteral("ipAddress-text"));
    // The port is given a fraction, so the value shows whether it is carried as a floating-point
    // number: an integer on the way would leave 2. The result is not usable as a real port.
    r.setPort(2.5);
    r.setDeviceName(QStringLiteral("deviceName-text"));
    r.setDescription(QStringLiteral("description-text"));
    r.setBoardType(QStringLiteral("boardType-text"));
    r.setBoardNumber(QStringLiteral("boardNumber-text"));
    // The text uses the capital spelling boardID, as the row name in the flags list does, while
    // the setter is called setBoardId. Keep both spellings when either side is edited.
    r.setBoardId(QStringLiteral("boardID-text"));
}

[[maybe_unused]] OAISystemDiscover makeOAISystemDiscover()
{
    OAISystemDiscover r;
    fillOAISystemDiscover(r);
    return r;
}

// The row names match the first part of the texts set above, boardID included. The getter for that
// row is is_board_id_Set, so the row name cannot be derived from the getter by a simple rule.
std::vector<FieldFlags> flagsOAISystemDiscover(const OAISystemDiscover &r)
{
    return {
        {"serviceDescription", r.is_service_description_Set(), r.is_service_description_Valid()},
        {"serviceType", r.is_service_type_Set(), r.is_service_type_Valid()},
        {"serviceDomain", r.is_service_domain_Set(), r.is_service_domain_Valid()},
        {"hostName", r.is_host_name_Set(), r.is_host_name_Valid()},
        {"ipAddress", r.is_ip_address_Set(), r.is_ip_address_Valid()},
        {"port", r.is_port_Set(), r.is_port_Valid()},
        {"deviceName", r.is_device_name_Set(), r.is_device_name_Valid()},
        {"description", r.is_description_Set(), r.is_description_Valid()},
        {"boardType", r.is_board_type_Set(), r.is_board_type_Valid()},
        {"boardNumber", r.is_board_number_Set(), r.is_board_number_Valid()},
        {"boardID", r.is_board_id_Set(), r.is_board_id_Valid()},
    };
}

// Fills the request with two different texts, so an exchange of the current and the new password
// can be seen. They are just field names with a suffix.
void fillOAISystemPassword(OAISystemPassword &r)
{
    r.setCurrentPassword(QStringLiteral("currentPassword-text"));
    r.setNewPassword(QStringLiteral("newPassword-text"));
}

[[maybe_unused]] OAISystemPassword makeOAISystemPassword()
{
    OAISystemPassword r;
    fillOAISystemPassword(r);
    return r;
}

// Returns only the names and flags. The two texts themselves are not copied into the result, so
// printing the rows does not print them.
std::vector<FieldFlags> flagsOAISystemPassword(const OAISystemPassword &r)
{
    return {
        {"currentPassword", r.is_current_password_Set(), r.is_current_password_Valid()},
        {"newPassword", r.is_new_password_Set(), r.is_new_password_Valid()},
    };
}

// Fills the answer that belongs to the password record, with a positive result and a message. The
// message is set even though the result is a success, so both fields have content.
void fillOAISystemPasswordResponse(OAISystemPasswordResponse &r)
{
    r.setSuccessful(true);
    r.setMessage(QStringLiteral("message-text"));
}

[[maybe_unused]] OAISystemPasswordResponse makeOAISystemPasswordResponse()
{
    OAISystemPasswordResponse r;
    fillOAISystemPasswordResponse(r);
    return r;
}

// Speaks about whether the successful field is set and valid, not about whether it is true.
std::vector<FieldFlags> flagsOAISystemPasswordResponse(const OAISystemPasswordResponse &r)
{
    return {
        {"successful", r.is_successful_Set(), r.is_successful_Valid()},
        {"message", r.is_message_Set(), r.is_message_Valid()},
    };
}

// Fills a name and a short text. The contents have no line breaks or special characters, so this
// record does not exercise escaping.
void fillOAISupportLog(OAISupportLog &r)
{
    r.setName(QStringLiteral("name-text"));
    r.setContents(QStringLiteral("contents-text"));
}

[[maybe_unused]] OAISupportLog makeOAISupportLog()
{
    OAISupportLog r;
    fillOAISupportLog(r);
    return r;
}

// A contents field that was set to an empty text and one that was left alone may look the same by
// value; the set flag in this row is the place to tell them apart.
std::vector<FieldFlags> flagsOAISupportLog(const OAISupportLog &r)
{
    return {
        {"name", r.is_name_Set(), r.is_name_Valid()},
        {"contents", r.is_contents_Set(), r.is_contents_Valid()},
    };
}

// Has a single field, which is the smallest case for code that loops over the flags list.
void fillOAIFavoriteSource(OAIFavoriteSource &r)
{
    r.setName(QStringLiteral("name-text"));
}

[[maybe_unused]] OAIFavoriteSource makeOAIFavoriteSource()
{
    OAIFavoriteSource r;
    fillOAIFavoriteSource(r);
    return r;
}

// Returns a list with one row, not a bare row, so that the result has the same type as for the
// other records and can be used through the same table slot.
std::vector<FieldFlags> flagsOAIFavoriteSource(const OAIFavoriteSource &r)
{
    return {
        {"name", r.is_name_Set(), r.is_name_Valid()},
    };
}

// Fills five texts and one enumeration. The time zone names are plain texts that match no real
// zone, so a lookup with them has to cope with an unknown name.
void fillOAITimeConfig(OAITimeConfig &r)
{
    r.setTimeZone(QStringLiteral("timeZone-text"));
    r.setMode(makeOAITimeMode());
    r.setNtpAddress1(QStringLiteral("ntpAddress1-text"));
    r.setNtpAddress2(QStringLiteral("ntpAddress2-text"));
    // This date and time is a text field, unlike the QDateTime fields in OAISource, OAITileStatus
    // and OAISystemStatus. No UTC setting or format applies to it here.
    r.setDateTime(QStringLiteral("dateTime-text"));
    r.setHostTimeZone(QStringLiteral("hostTimeZone-text"));
}

[[maybe_unused]] OAITimeConfig makeOAITimeConfig()
{
    OAITimeConfig r;
    fillOAITimeConfig(r);
    return r;
}

// The two network time addresses and the two time zones each have their own row. The digit again
// stays with the word before it, as in is_ntp_address1_Set.
std::vector<FieldFlags> flagsOAITimeConfig(const OAITimeConfig &r)
{
    return {
        {"timeZone", r.is_time_zone_Set(), r.is_time_zone_Valid()},
        {"mode", r.is_mode_Set(), r.is_mode_Valid()},
        {"ntpAddress1", r.is_ntp_address1_Set(), r.is_ntp_address1_Valid()},
        {"ntpAddress2", r.is_ntp_address2_Set(), r.is_ntp_address2_Valid()},
        {"dateTime", r.is_date_time_Set(), r.is_date_time_Valid()},
        {"hostTimeZone", r.is_host_time_zone_Set(), r.is_host_time_zone_Valid()},
    };
}

// Fills the single switch of this record with true, following the rule used for the other
// booleans.
void fillOAIDebug(OAIDebug &r)
{
    r.setStatsLogging(true);
}

[[maybe_unused]] OAIDebug makeOAIDebug()
{
    OAIDebug r;
    fillOAIDebug(r);
    return r;
}

// As with the other one-field record, the list has one row; a caller must not assume that a second
// one exists.
std::vector<FieldFlags> flagsOAIDebug(const OAIDebug &r)
{
    return {
        {"statsLogging", r.is_stats_logging_Set(), r.is_stats_logging_Valid()},
    };
}

}  // namespace

// Gives callers one uniform way to create, parse, copy, fill, query and constrain every listed
// record through OAIObject, without knowing its class. A typical pass takes an entry, creates an
// object with it, fills it and reads the flags: for "BuildInfo" that gives six rows. Always use
// the functions of one entry together with objects made by that same entry.
const std::vector<RecordEntry> &recordTable()
{
    // Built on the first call and only once, even with several threads calling at the same time.
    // The slots are positional: name, create, parse from JSON text, copy, fill, flags,
    // constraints. The static_casts are not checked at run time, so an object of another class is
    // undefined behaviour. The copy goes through the concrete class because copying an OAIObject
    // would lose the derived fields, and ownership passes to the caller, whose unique_ptr deletes
    // through the base class.
    static const std::vector<RecordEntry> table = {
        {"BuildInfo",
         [] { return std::unique_ptr<OAIObject>(new OAIBuildInfo()); },
         [](const QString &json) { return std::unique_ptr<OAIObject>(new OAIBuildInfo(json)); },
         [](const OAIObject &o) { return std::unique_ptr<OAIObject>(new OAIBuildInfo(static_cast<const OAIBuildInfo &>(o))); },
         [](OAIObject &o) { fillOAIBuildInfo(static_cast<OAIBuildInfo &>(o)); },
         [](const OAIObject &o) { return flagsOAIBuildInfo(static_cast<const OAIBuildInfo &>(o)); },
         [](OAIObject &o) { return static_cast<OAIBuildInfo &>(o).applyMinMaxConstraints(); }},
        {"Bank",
         [] { return std::unique_ptr<OAIObject>(new OAIBank()); },
         [](const QString &json) { return std::unique_ptr<OAIObject>(new OAIBank(json)); },
         [](const OAIObject &o) { return std::unique_ptr<OAIObject>(new OAIBank(static_cast<const OAIBank &>(o))); },
         [](OAIObject &o) { fillOAIBank(static_cast<OAIBank &>(o)); },
         [](const OAIObject &o) { return flagsOAIBank(static_cast<const OAIBank &>(o)); },
         [](OAIObject &o) { return static_cast<OAIBank &>(o).applyMinMaxConstraints(); }},
        {"NdiConfig",
         [] { return std::unique_ptr<OAIObject>(new OAINdiConfig()); },
         [](const QString &json) { return std::unique_ptr<OAIObject>(new OAINdiConfig(json)); },
         [](const OAIObject &o) { return std::unique_ptr<OAIObject>(new OAINdiConfig(static_cast<const OAINdiConfig &>(o))); },
         [](OAIObject &o) { fillOAINdiConfig(static_cast<OAINdiConfig &>(o)); },
         [](const OAIObject &o) { return flagsOAINdiConfig(static_cast<const OAINdiConfig &>(o)); },
         [](OAIObject &o) { return static_cast<OAINdiConfig &>(o).applyMinMaxConstraints(); }},
        {"Settings",
         [] { return std::unique_ptr<OAIObject>(new OAISettings()); },
         [](const QString &json) { return std::unique_ptr<OAIObject>(new OAISettings(json)); },
         [](const OAIObject &o) { return std::unique_ptr<OAIObject>(new OAISettings(static_cast<const OAISettings &>(o))); },
         [](OAIObject &o) { fillOAISettings(static_cast<OAISettings &>(o)); },
         [](const OAIObject &o) { return flagsOAISettings(static_cast<const OAISettings &>(o)); },
         [](OAIObject &o) { return static_cast<OAISettings &>(o).applyMinMaxConstraints(); }},
        {"Settings_audio",
         [] { return std::unique_ptr<OAIObject>(new OAISettings_audio()); },
         [](const QString &json) { return std::unique_ptr<OAIObject>(new OAISettings_audio(json)); },
         [](const OAIObject &o) { return std::unique_ptr<OAIObject>(new OAISettings_audio(static_cast<const OAISettings_audio &>(o))); },
         [](OAIObject &o) { fillOAISettings_audio(static_cast<OAISettings_audio &>(o)); },
         [](const OAIObject &o) { return flagsOAISettings_audio(static_cast<const OAISettings_audio &>(o)); },
         [](OAIObject &o) { return static_cast<OAISettings_audio &>(o).applyMinMaxConstraints(); }},
        {"Source",
         [] { return std::unique_ptr<OAIObject>(new OAISource()); },
         [](const QString &json) { return std::unique_ptr<OAIObject>(new OAISource(json)); },
         [](const OAIObject &o) { return std::unique_ptr<OAIObject>(new OAISource(static_cast<const OAISource &>(o))); },
         [](OAIObject &o) { fillOAISource(static_cast<OAISource &>(o)); },
         [](const OAIObject &o) { return flagsOAISource(static_cast<const OAISource &>(o)); },
         [](OAIObject &o) { return static_cast<OAISource &>(o).applyMinMaxConstraints(); }},
        {"Status",
         [] { return std::unique_ptr<OAIObject>(new OAIStatus()); },
         [](const QString &json) { return std::unique_ptr<OAIObject>(new OAIStatus(json)); },
         [](const OAIObject &o) { return std::unique_ptr<OAIObject>(new OAIStatus(static_cast<const OAIStatus &>(o))); },
         [](OAIObject &o) { fillOAIStatus(static_cast<OAIStatus &>(o)); },
         [](const OAIObject &o) { return flagsOAIStatus(static_cast<const OAIStatus &>(o)); },
         [](OAIObject &o) { return static_cast<OAIStatus &>(o).applyMinMaxConstraints(); }},
        {"Status_networkUsage",
         [] { return std::unique_ptr<OAIObject>(new OAIStatus_networkUsage()); },
         [](const QString &json) { return std::unique_ptr<OAIObject>(new OAIStatus_networkUsage(json)); },
         [](const OAIObject &o) { return std::unique_ptr<OAIObject>(new OAIStatus_networkUsage(static_cast<const OAIStatus_networkUsage &>(o))); },
         [](OAIObject &o) { fillOAIStatus_networkUsage(static_cast<OAIStatus_networkUsage &>(o)); },
         [](const OAIObject &o) { return flagsOAIStatus_networkUsage(static_cast<const OAIStatus_networkUsage &>(o)); },
         [](OAIObject &o) { return static_cast<OAIStatus_networkUsage &>(o).applyMinMaxConstraints(); }},
        {"StatusInfo",
         [] { return std::unique_ptr<OAIObject>(new OAIStatusInfo()); },
         [](const QString &json) { return std::unique_ptr<OAIObject>(new OAIStatusInfo(json)); },
         [](const OAIObject &o) { return std::unique_ptr<OAIObject>(new OAIStatusInfo(static_cast<const OAIStatusInfo &>(o))); },
         [](OAIObject &o) { fillOAIStatusInfo(static_cast<OAIStatusInfo &>(o)); },
         [](const OAIObject &o) { return flagsOAIStatusInfo(static_cast<const OAIStatusInfo &>(o)); },
         [](OAIObject &o) { return static_cast<OAIStatusInfo &>(o).applyMinMaxConstraints(); }},
        {"Tile",
         [] { return std::unique_ptr<OAIObject>(new OAITile()); },
         [](const QString &json) { return std::unique_ptr<OAIObject>(new OAITile(json)); },
         [](const OAIObject &o) { return std::unique_ptr<OAIObject>(new OAITile(static_cast<const OAITile &>(o))); },
         [](OAIObject &o) { fillOAITile(static_cast<OAITile &>(o)); },
         [](const OAIObject &o) { return flagsOAITile(static_cast<const OAITile &>(o)); },
         [](OAIObject &o) { return static_cast<OAITile &>(o).applyMinMaxConstraints(); }},
        {"TileAudioPeaks",
         [] { return std::unique_ptr<OAIObject>(new OAITileAudioPeaks()); },
         [](const QString &json) { return std::unique_ptr<OAIObject>(new OAITileAudioPeaks(json)); },
         [](const OAIObject &o) { return std::unique_ptr<OAIObject>(new OAITileAudioPeaks(static_cast<const OAITileAudioPeaks &>(o))); },
         [](OAIObject &o) { fillOAITileAudioPeaks(static_cast<OAITileAudioPeaks &>(o)); },
         [](const OAIObject &o) { return flagsOAITileAudioPeaks(static_cast<const OAITileAudioPeaks &>(o)); },
         [](OAIObject &o) { return static_cast<OAITileAudioPeaks &>(o).applyMinMaxConstraints(); }},
        {"TileCoordinate",
         [] { return std::unique_ptr<OAIObject>(new OAITileCoordinate()); },
         [](const QString &json) { return std::unique_ptr<OAIObject>(new OAITileCoordinate(json)); },
         [](const OAIObject &o) { return std::unique_ptr<OAIObject>(new OAITileCoordinate(static_cast<const OAITileCoordinate &>(o))); },
         [](OAIObject &o) { fillOAITileCoordinate(static_cast<OAITileCoordinate &>(o)); },
         [](const OAIObject &o) { return flagsOAITileCoordinate(static_cast<const OAITileCoordinate &>(o)); },
         [](OAIObject &o) { return static_cast<OAITileCoordinate &>(o).applyMinMaxConstraints(); }},
        {"TileStatus",
         [] { return std::unique_ptr<OAIObject>(new OAITileStatus()); },
         [](const QString &json) { return std::unique_ptr<OAIObject>(new OAITileStatus(json)); },
         [](const OAIObject &o) { return std::unique_ptr<OAIObject>(new OAITileStatus(static_cast<const OAITileStatus &>(o))); },
         [](OAIObject &o) { fillOAITileStatus(static_cast<OAITileStatus &>(o)); },
         [](const OAIObject &o) { return flagsOAITileStatus(static_cast<const OAITileStatus &>(o)); },
         [](OAIObject &o) { return static_cast<OAITileStatus &>(o).applyMinMaxConstraints(); }},
        {"TilePreviewCoordinate",
         [] { return std::unique_ptr<OAIObject>(new OAITilePreviewCoordinate()); },
         [](const QString &json) { return std::unique_ptr<OAIObject>(new OAITilePreviewCoordinate(json)); },
         [](const OAIObject &o) { return std::unique_ptr<OAIObject>(new OAITilePreviewCoordinate(static_cast<const OAITilePreviewCoordinate &>(o))); },
         [](OAIObject &o) { fillOAITilePreviewCoordinate(static_cast<OAITilePreviewCoordinate &>(o)); },
         [](const OAIObject &o) { return flagsOAITilePreviewCoordinate(static_cast<const OAITilePreviewCoordinate &>(o)); },
         [](OAIObject &o) { return static_cast<OAITilePreviewCoordinate &>(o).applyMinMaxConstraints(); }},
        {"VideoDevice",
         [] { return std::unique_ptr<OAIObject>(new OAIVideoDevice()); },
         [](const QString &json) { return std::unique_ptr<OAIObject>(new OAIVideoDevice(json)); },
         [](const OAIObject &o) { return std::unique_ptr<OAIObject>(new OAIVideoDevice(static_cast<const OAIVideoDevice &>(o))); },
         [](OAIObject &o) { fillOAIVideoDevice(static_cast<OAIVideoDevice &>(o)); },
         [](const OAIObject &o) { return flagsOAIVideoDevice(static_cast<const OAIVideoDevice &>(o)); },
         [](OAIObject &o) { return static_cast<OAIVideoDevice &>(o).applyMinMaxConstraints(); }},
        {"NetDevice",
         [] { return std::unique_ptr<OAIObject>(new OAINetDevice()); },
         [](const QString &json) { return std::unique_ptr<OAIObject>(new OAINetDevice(json)); },
         [](const OAIObject &o) { return std::unique_ptr<OAIObject>(new OAINetDevice(static_cast<const OAINetDevice &>(o))); },
         [](OAIObject &o) { fillOAINetDevice(static_cast<OAINetDevice &>(o)); },
         [](const OAIObject &o) { return flagsOAINetDevice(static_cast<const OAINetDevice &>(o)); },
         [](OAIObject &o) { return static_cast<OAINetDevice &>(o).applyMinMaxConstraints(); }},
        {"NetConfig",
         [] { return std::unique_ptr<OAIObject>(new OAINetConfig()); },
         [](const QString &json) { return std::unique_ptr<OAIObject>(new OAINetConfig(json)); },
         [](const OAIObject &o) { return std::unique_ptr<OAIObject>(new OAINetConfig(static_cast<const OAINetConfig &>(o))); },
         [](OAIObject &o) { fillOAINetConfig(static_cast<OAINetConfig &>(o)); },
         [](const OAIObject &o) { return flagsOAINetConfig(static_cast<const OAINetConfig &>(o)); },
         [](OAIObject &o) { return static_cast<OAINetConfig &>(o).applyMinMaxConstraints(); }},
        {"NetParams",
         [] { return std::unique_ptr<OAIObject>(new OAINetParams()); },
         [](const QString &json) { return std::unique_ptr<OAIObject>(new OAINetParams(json)); },
         [](const OAIObject &o) { return std::unique_ptr<OAIObject>(new OAINetParams(static_cast<const OAINetParams &>(o))); },
         [](OAIObject &o) { fillOAINetParams(static_cast<OAINetParams &>(o)); },
         [](const OAIObject &o) { return flagsOAINetParams(static_cast<const OAINetParams &>(o)); },
         [](OAIObject &o) { return static_cast<OAINetParams &>(o).applyMinMaxConstraints(); }},
        {"NetStatus",
         [] { return std::unique_ptr<OAIObject>(new OAINetStatus()); },
         [](const QString &json) { return std::unique_ptr<OAIObject>(new OAINetStatus(json)); },
         [](const OAIObject &o) { return std::unique_ptr<OAIObject>(new OAINetStatus(static_cast<const OAINetStatus &>(o))); },
         [](OAIObject &o) { fillOAINetStatus(static_cast<OAINetStatus &>(o)); },
         [](const OAIObject &o) { return flagsOAINetStatus(static_cast<const OAINetStatus &>(o)); },
         [](OAIObject &o) { return static_cast<OAINetStatus &>(o).applyMinMaxConstraints(); }},
        {"SystemConfig",
         [] { return std::unique_ptr<OAIObject>(new OAISystemConfig()); },
         [](const QString &json) { return std::unique_ptr<OAIObject>(new OAISystemConfig(json)); },
         [](const OAIObject &o) { return std::unique_ptr<OAIObject>(new OAISystemConfig(static_cast<const OAISystemConfig &>(o))); },
         [](OAIObject &o) { fillOAISystemConfig(static_cast<OAISystemConfig &>(o)); },
         [](const OAIObject &o) { return flagsOAISystemConfig(static_cast<const OAISystemConfig &>(o)); },
         [](OAIObject &o) { return static_cast<OAISystemConfig &>(o).applyMinMaxConstraints(); }},
        {"SystemStatus",
         [] { return std::unique_ptr<OAIObject>(new OAISystemStatus()); },
         [](const QString &json) { return std::unique_ptr<OAIObject>(new OAISystemStatus(json)); },
         [](const OAIObject &o) { return std::unique_ptr<OAIObject>(new OAISystemStatus(static_cast<const OAISystemStatus &>(o))); },
         [](OAIObject &o) { fillOAISystemStatus(static_cast<OAISystemStatus &>(o)); },
         [](const OAIObject &o) { return flagsOAISystemStatus(static_cast<const OAISystemStatus &>(o)); },
         [](OAIObject &o) { return static_cast<OAISystemStatus &>(o).applyMinMaxConstraints(); }},
        {"SystemDiscover",
         [] { return std::unique_ptr<OAIObject>(new OAISystemDiscover()); },
         [](const QString &json) { return std::unique_ptr<OAIObject>(new OAISystemDiscover(json)); },
         [](const OAIObject &o) { return std::unique_ptr<OAIObject>(new OAISystemDiscover(static_cast<const OAISystemDiscover &>(o))); },
         [](OAIObject &o) { fillOAISystemDiscover(static_cast<OAISystemDiscover &>(o)); },
         [](const OAIObject &o) { return flagsOAISystemDiscover(static_cast<const OAISystemDiscover &>(o)); },
         [](OAIObject &o) { return static_cast<OAISystemDiscover &>(o).applyMinMaxConstraints(); }},
        {"SystemPassword",
         [] { return std::unique_ptr<OAIObject>(new OAISystemPassword()); },
         [](const QString &json) { return std::unique_ptr<OAIObject>(new OAISystemPassword(json)); },
         [](const OAIObject &o) { return std::unique_ptr<OAIObject>(new OAISystemPassword(static_cast<const OAISystemPassword &>(o))); },
         [](OAIObject &o) { fillOAISystemPassword(static_cast<OAISystemPassword &>(o)); },
         [](const OAIObject &o) { return flagsOAISystemPassword(static_cast<const OAISystemPassword &>(o)); },
         [](OAIObject &o) { return static_cast<OAISystemPassword &>(o).applyMinMaxConstraints(); }},
        {"SystemPasswordResponse",
         [] { return std::unique_ptr<OAIObject>(new OAISystemPasswordResponse()); },
         [](const QString &json) { return std::unique_ptr<OAIObject>(new OAISystemPasswordResponse(json)); },
         [](const OAIObject &o) { return std::unique_ptr<OAIObject>(new OAISystemPasswordResponse(static_cast<const OAISystemPasswordResponse &>(o))); },
         [](OAIObject &o) { fillOAISystemPasswordResponse(static_cast<OAISystemPasswordResponse &>(o)); },
         [](const OAIObject &o) { return flagsOAISystemPasswordResponse(static_cast<const OAISystemPasswordResponse &>(o)); },
         [](OAIObject &o) { return static_cast<OAISystemPasswordResponse &>(o).applyMinMaxConstraints(); }},
        {"SupportLog",
         [] { return std::unique_ptr<OAIObject>(new OAISupportLog()); },
         [](const QString &json) { return std::unique_ptr<OAIObject>(new OAISupportLog(json)); },
         [](const OAIObject &o) { return std::unique_ptr<OAIObject>(new OAISupportLog(static_cast<const OAISupportLog &>(o))); },
         [](OAIObject &o) { fillOAISupportLog(static_cast<OAISupportLog &>(o)); },
         [](const OAIObject &o) { return flagsOAISupportLog(static_cast<const OAISupportLog &>(o)); },
         [](OAIObject &o) { return static_cast<OAISupportLog &>(o).applyMinMaxConstraints(); }},
        {"FavoriteSource",
         [] { return std::unique_ptr<OAIObject>(new OAIFavoriteSource()); },
         [](const QString &json) { return std::unique_ptr<OAIObject>(new OAIFavoriteSource(json)); },
         [](const OAIObject &o) { return std::unique_ptr<OAIObject>(new OAIFavoriteSource(static_cast<const OAIFavoriteSource &>(o))); },
         [](OAIObject &o) { fillOAIFavoriteSource(static_cast<OAIFavoriteSource &>(o)); },
         [](const OAIObject &o) { return flagsOAIFavoriteSource(static_cast<const OAIFavoriteSource &>(o)); },
         [](OAIObject &o) { return static_cast<OAIFavoriteSource &>(o).applyMinMaxConstraints(); }},
        {"TimeConfig",
         [] { return std::unique_ptr<OAIObject>(new OAITimeConfig()); },
         [](const QString &json) { return std::unique_ptr<OAIObject>(new OAITimeConfig(json)); },
         [](const OAIObject &o) { return std::unique_ptr<OAIObject>(new OAITimeConfig(static_cast<const OAITimeConfig &>(o))); },
         [](OAIObject &o) { fillOAITimeConfig(static_cast<OAITimeConfig &>(o)); },
         [](const OAIObject &o) { return flagsOAITimeConfig(static_cast<const OAITimeConfig &>(o)); },
         [](OAIObject &o) { return static_cast<OAITimeConfig &>(o).applyMinMaxConstraints(); }},
        {"Debug",
         [] { return std::unique_ptr<OAIObject>(new OAIDebug()); },
         [](const QString &json) { return std::unique_ptr<OAIObject>(new OAIDebug(json)); },
         [](const OAIObject &o) { return std::unique_ptr<OAIObject>(new OAIDebug(static_cast<const OAIDebug &>(o))); },
         [](OAIObject &o) { fillOAIDebug(static_cast<OAIDebug &>(o)); },
         [](const OAIObject &o) { return flagsOAIDebug(static_cast<const OAIDebug &>(o)); },
         [](OAIObject &o) { return static_cast<OAIDebug &>(o).applyMinMaxConstraints(); }},
    };
    // Returning a reference to the static table avoids a copy, and the reference stays good until
    // static objects are destroyed at exit. The rows follow their own order, not that of the
    // functions above, so find an entry by name, not by index. A new record needs its include, its
    // three functions and a row here.
    return table;
}

// Does for the enumeration classes what recordTable does for the records, but with numbers in
// place of JSON text and flags. A caller can create a wrapper, set it from an int, apply the
// constraints and read the number back, all through OAIEnum. The fixed numbers in the makers above
// play no part here.
const std::vector<EnumEntry> &enumTable()
{
    // Each row has the name, the class's textCount, then create, read, write and constraints.
    // Reading converts the nested enum to int and writing casts back, so 3 written into a row's
    // object is passed to setValue as that enum's value 3. The cast does not check the range, and
    // for an enum without a fixed underlying type a number outside its range is undefined
    // behaviour. As with the records, the object must come from the same row.
    static const std::vector<EnumEntry> table = {
        {"AudioReferenceLevel", OAIAudioReferenceLevel::textCount,
         [] { return std::unique_ptr<OAIEnum>(new OAIAudioReferenceLevel()); },
         [](const OAIEnum &e) { return int(static_cast<const OAIAudioReferenceLevel &>(e).getValue()); },
         [](OAIEnum &e, int v) { static_cast<OAIAudioReferenceLevel &>(e).setValue(OAIAudioReferenceLevel::eOAIAudioReferenceLevel(v)); },
         [](OAIEnum &e) { return static_cast<OAIAudioReferenceLevel &>(e).applyMinMaxConstraints(); }},
        {"BankBufferLevel", OAIBankBufferLevel::textCount,
         [] { return std::unique_ptr<OAIEnum>(new OAIBankBufferLevel()); },
         [](const OAIEnum &e) { return int(static_cast<const OAIBankBufferLevel &>(e).getValue()); },
         [](OAIEnum &e, int v) { static_cast<OAIBankBufferLevel &>(e).setValue(OAIBankBufferLevel::eOAIBankBufferLevel(v)); },
         [](OAIEnum &e) { return static_cast<OAIBankBufferLevel &>(e).applyMinMaxConstraints(); }},
        {"BankMode", OAIBankMode::textCount,
         [] { return std::unique_ptr<OAIEnum>(new OAIBankMode()); },
         [](const OAIEnum &e) { return int(static_cast<const OAIBankMode &>(e).getValue()); },
         [](OAIEnum &e, int v) { static_cast<OAIBankMode &>(e).setValue(OAIBankMode::eOAIBankMode(v)); },
         [](OAIEnum &e) { return static_cast<OAIBankMode &>(e).applyMinMaxConstraints(); }},
        {"DHCPState", OAIDHCPState::textCount,
         [] { return std::unique_ptr<OAIEnum>(new OAIDHCPState()); },
         [](const OAIEnum &e) { return int(static_cast<const OAIDHCPState &>(e).getValue()); },
         [](OAIEnum &e, int v) { static_cast<OAIDHCPState &>(e).setValue(OAIDHCPState::eOAIDHCPState(v)); },
         [](OAIEnum &e) { return static_cast<OAIDHCPState &>(e).applyMinMaxConstraints(); }},
        {"Direction", OAIDirection::textCount,
         [] { return std::unique_ptr<OAIEnum>(new OAIDirection()); },
         [](const OAIEnum &e) { return int(static_cast<const OAIDirection &>(e).getValue()); },
         [](OAIEnum &e, int v) { static_cast<OAIDirection &>(e).setValue(OAIDirection::eOAIDirection(v)); },
         [](OAIEnum &e) { return static_cast<OAIDirection &>(e).applyMinMaxConstraints(); }},
        {"FourKTransport", OAIFourKTransport::textCount,
         [] { return std::unique_ptr<OAIEnum>(new OAIFourKTransport()); },
         [](const OAIEnum &e) { return int(static_cast<const OAIFourKTransport &>(e).getValue()); },
         [](OAIEnum &e, int v) { static_cast<OAIFourKTransport &>(e).setValue(OAIFourKTransport::eOAIFourKTransport(v)); },
         [](OAIEnum &e) { return static_cast<OAIFourKTransport &>(e).applyMinMaxConstraints(); }},
        {"GenlockSource", OAIGenlockSource::textCount,
         [] { return std::unique_ptr<OAIEnum>(new OAIGenlockSource()); },
         [](const OAIEnum &e) { return int(static_cast<const OAIGenlockSource &>(e).getValue()); },
         [](OAIEnum &e, int v) { static_cast<OAIGenlockSource &>(e).setValue(OAIGenlockSource::eOAIGenlockSource(v)); },
         [](OAIEnum &e) { return static_cast<OAIGenlockSource &>(e).applyMinMaxConstraints(); }},
        {"InterfaceSetupState", OAIInterfaceSetupState::textCount,
         [] { return std::unique_ptr<OAIEnum>(new OAIInterfaceSetupState()); },
         [](const OAIEnum &e) { return int(static_cast<const OAIInterfaceSetupState &>(e).getValue()); },
         [](OAIEnum &e, int v) { static_cast<OAIInterfaceSetupState &>(e).setValue(OAIInterfaceSetupState::eOAIInterfaceSetupState(v)); },
         [](OAIEnum &e) { return static_cast<OAIInterfaceSetupState &>(e).applyMinMaxConstraints(); }},
        {"IpConfig", OAIIpConfig::textCount,
         [] { return std::unique_ptr<OAIEnum>(new OAIIpConfig()); },
         [](const OAIEnum &e) { return int(static_cast<const OAIIpConfig &>(e).getValue()); },
         [](OAIEnum &e, int v) { static_cast<OAIIpConfig &>(e).setValue(OAIIpConfig::eOAIIpConfig(v)); },
         [](OAIEnum &e) { return static_cast<OAIIpConfig &>(e).applyMinMaxConstraints(); }},
        {"NdiConfigReceiveMode", OAINdiConfigReceiveMode::textCount,
         [] { return std::unique_ptr<OAIEnum>(new OAINdiConfigReceiveMode()); },
         [](const OAIEnum &e) { return int(static_cast<const OAINdiConfigReceiveMode &>(e).getValue()); },
         [](OAIEnum &e, int v) { static_cast<OAINdiConfigReceiveMode &>(e).setValue(OAINdiConfigReceiveMode::eOAINdiConfigReceiveMode(v)); },
         [](OAIEnum &e) { return static_cast<OAINdiConfigReceiveMode &>(e).applyMinMaxConstraints(); }},
        {"NdiInTimecode", OAINdiInTimecode::textCount,
         [] { return std::unique_ptr<OAIEnum>(new OAINdiInTimecode()); },
         [](const OAIEnum &e) { return int(static_cast<const OAINdiInTimecode &>(e).getValue()); },
         [](OAIEnum &e, int v) { static_cast<OAINdiInTimecode &>(e).setValue(OAINdiInTimecode::eOAINdiInTimecode(v)); },
         [](OAIEnum &e) { return static_cast<OAINdiInTimecode &>(e).applyMinMaxConstraints(); }},
        {"NdiOutPixelFormat", OAINdiOutPixelFormat::textCount,
         [] { return std::unique_ptr<OAIEnum>(new OAINdiOutPixelFormat()); },
         [](const OAIEnum &e) { return int(static_cast<const OAINdiOutPixelFormat &>(e).getValue()); },
         [](OAIEnum &e, int v) { static_cast<OAINdiOutPixelFormat &>(e).setValue(OAINdiOutPixelFormat::eOAINdiOutPixelFormat(v)); },
         [](OAIEnum &e) { return static_cast<OAINdiOutPixelFormat &>(e).applyMinMaxConstraints(); }},
        {"NdiSourceDiscovery", OAINdiSourceDiscovery::textCount,
         [] { return std::unique_ptr<OAIEnum>(new OAINdiSourceDiscovery()); },
         [](const OAIEnum &e) { return int(static_cast<const OAINdiSourceDiscovery &>(e).getValue()); },
         [](OAIEnum &e, int v) { static_cast<OAINdiSourceDiscovery &>(e).setValue(OAINdiSourceDiscovery::eOAINdiSourceDiscovery(v)); },
         [](OAIEnum &e) { return static_cast<OAINdiSourceDiscovery &>(e).applyMinMaxConstraints(); }},
        {"RateType", OAIRateType::textCount,
         [] { return std::unique_ptr<OAIEnum>(new OAIRateType()); },
         [](const OAIEnum &e) { return int(static_cast<const OAIRateType &>(e).getValue()); },
         [](OAIEnum &e, int v) { static_cast<OAIRateType &>(e).setValue(OAIRateType::eOAIRateType(v)); },
         [](OAIEnum &e) { return static_cast<OAIRateType &>(e).applyMinMaxConstraints(); }},
        {"SdiInTimecodeSource", OAISdiInTimecodeSource::textCount,
         [] { return std::unique_ptr<OAIEnum>(new OAISdiInTimecodeSource()); },
         [](const OAIEnum &e) { return int(static_cast<const OAISdiInTimecodeSource &>(e).getValue()); },
         [](OAIEnum &e, int v) { static_cast<OAISdiInTimecodeSource &>(e).setValue(OAISdiInTimecodeSource::eOAISdiInTimecodeSource(v)); },
         [](OAIEnum &e) { return static_cast<OAISdiInTimecodeSource &>(e).applyMinMaxConstraints(); }},
        {"SdiOutPixelFormat", OAISdiOutPixelFormat::textCount,
         [] { return std::unique_ptr<OAIEnum>(new OAISdiOutPixelFormat()); },
         [](const OAIEnum &e) { return int(static_cast<const OAISdiOutPixelFormat &>(e).getValue()); },
         [](OAIEnum &e, int v) { static_cast<OAISdiOutPixelFormat &>(e).setValue(OAISdiOutPixelFormat::eOAISdiOutPixelFormat(v)); },
         [](OAIEnum &e) { return static_cast<OAISdiOutPixelFormat &>(e).applyMinMaxConstraints(); }},
        {"StatusState", OAIStatusState::textCount,
         [] { return std::unique_ptr<OAIEnum>(new OAIStatusState()); },
         [](const OAIEnum &e) { return int(static_cast<const OAIStatusState &>(e).getValue()); },
         [](OAIEnum &e, int v) { static_cast<OAIStatusState &>(e).setValue(OAIStatusState::eOAIStatusState(v)); },
         [](OAIEnum &e) { return static_cast<OAIStatusState &>(e).applyMinMaxConstraints(); }},
        {"TestPatternChoice", OAITestPatternChoice::textCount,
         [] { return std::unique_ptr<OAIEnum>(new OAITestPatternChoice()); },
         [](const OAIEnum &e) { return int(static_cast<const OAITestPatternChoice &>(e).getValue()); },
         [](OAIEnum &e, int v) { static_cast<OAITestPatternChoice &>(e).setValue(OAITestPatternChoice::eOAITestPatternChoice(v)); },
         [](OAIEnum &e) { return static_cast<OAITestPatternChoice &>(e).applyMinMaxConstraints(); }},
        {"TimeMode", OAITimeMode::textCount,
         [] { return std::unique_ptr<OAIEnum>(new OAITimeMode()); },
         [](const OAIEnum &e) { return int(static_cast<const OAITimeMode &>(e).getValue()); },
         [](OAIEnum &e, int v) { static_cast<OAITimeMode &>(e).setValue(OAITimeMode::eOAITimeMode(v)); },
         [](OAIEnum &e) { return static_cast<OAITimeMode &>(e).applyMinMaxConstraints(); }},
        {"VideoConvertChoice", OAIVideoConvertChoice::textCount,
         [] { return std::unique_ptr<OAIEnum>(new OAIVideoConvertChoice()); },
         [](const OAIEnum &e) { return int(static_cast<const OAIVideoConvertChoice &>(e).getValue()); },
         [](OAIEnum &e, int v) { static_cast<OAIVideoConvertChoice &>(e).setValue(OAIVideoConvertChoice::eOAIVideoConvertChoice(v)); },
         [](OAIEnum &e) { return static_cast<OAIVideoConvertChoice &>(e).applyMinMaxConstraints(); }},
        {"ViewMode", OAIViewMode::textCount,
         [] { return std::unique_ptr<OAIEnum>(new OAIViewMode()); },
         [](const OAIEnum &e) { return int(static_cast<const OAIViewMode &>(e).getValue()); },
         [](OAIEnum &e, int v) { static_cast<OAIViewMode &>(e).setValue(OAIViewMode::eOAIViewMode(v)); },
         [](OAIEnum &e) { return static_cast<OAIViewMode &>(e).applyMinMaxConstraints(); }},
    };
    // The same table is handed out on each call, and the const reference keeps callers from
    // changing it for one another. A new enumeration class needs its include and a row here; a
    // maker is needed only if a record holds it.
    return table;
}
