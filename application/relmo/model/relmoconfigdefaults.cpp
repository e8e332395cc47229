// Stored defaults: every field that a record does not set gets its default;
// a set field keeps its value, whatever it is.
#include "relmoconfig.h"

#include <iterator>

#include <QDateTime>

namespace {

// The public NTP pool as the first time server of a fresh unit.
const char* const kDefaultNtpServer = "pool.ntp.org";

// Returns text, not a number, on purpose: an int as the second argument of QString::arg() after a
// string is taken as a field width, so defaultTileDescription must pass its numbers as strings.
QString twoDigits(int number)
{
    // Two is the minimum width in base 10: 7 gives "07", 12 stays "12", and 123 keeps all three
    // digits.
    return QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
}

} // namespace

// Expands to a bare if on a variable that must be called record. The value expression sits in the
// body, so it is evaluated only when the field is unset. The semicolon is part of the macro, so
// uses go without one, and an else must not directly follow a use because it would bind to this
// hidden if.
#define RELMO_DEFAULT(flag, setter, value) \
    if (!record.is_##flag##_Set())         \
        record.setter(value);

void RelmoConfig::filloutDefaults(OAIVideoDevice& record)
{
    RELMO_DEFAULT(direction, setDirection, OAIDirection(QStringLiteral("DirectionSdiToNdi")))
    RELMO_DEFAULT(rate_type, setRateType, OAIRateType(QStringLiteral("NTSC Fractional")))
    RELMO_DEFAULT(genlock_source, setGenlockSource, OAIGenlockSource(QStringLiteral("GenlockSourceFreerun")))
}

void RelmoConfig::filloutDefaults(OAIBank& record)
{
    RELMO_DEFAULT(mode, setMode, OAIBankMode(QStringLiteral("BankModeChannel")))
    RELMO_DEFAULT(ndi_buffer_level, setNdiBufferLevel, OAIBankBufferLevel(QStringLiteral("BankBufferLevelStandard")))
}

// This overload gets only the record, not the tile's position, so the description becomes empty
// text here. A text built from device, bank and tile comes from defaultTileDescription.
void RelmoConfig::filloutDefaults(OAITile& record)
{
    // The test pattern gets a choice as well as a switch that is off, so switching it on later
    // already finds a pattern selected.
    RELMO_DEFAULT(audio_enabled, setAudioEnabled, true)
    RELMO_DEFAULT(audio_reference_level, setAudioReferenceLevel,
                  OAIAudioReferenceLevel(QStringLiteral("AudioReferenceLevel0dB")))
    RELMO_DEFAULT(description, setDescription, QString(""))
    RELMO_DEFAULT(enabled, setEnabled, true)
    RELMO_DEFAULT(fourk_transport, setFourkTransport, OAIFourKTransport(QStringLiteral("FourKTransportSquares")))
    RELMO_DEFAULT(ndi_label, setNdiLabel, QString(""))
    RELMO_DEFAULT(ndi_out_pixel_format, setNdiOutPixelFormat,
                  OAINdiOutPixelFormat(QStringLiteral("NdiOutPixelFormat8BitUYVY")))
    RELMO_DEFAULT(ndi_source, setNdiSource, QString(""))
    RELMO_DEFAULT(ndi_in_video_convert_choice, setNdiInVideoConvertChoice,
                  OAIVideoConvertChoice(QStringLiteral("VideoConvertActual")))
    RELMO_DEFAULT(ndi_in_timecode, setNdiInTimecode, OAINdiInTimecode(QStringLiteral("NdiInTimecodeNonDrop")))
    RELMO_DEFAULT(sdi_in_timecode_source, setSdiInTimecodeSource,
                  OAISdiInTimecodeSource(QStringLiteral("SdiInTimecodeSourceAuto")))
    RELMO_DEFAULT(sdi_out_pixel_format, setSdiOutPixelFormat,
                  OAISdiOutPixelFormat(QStringLiteral("SdiOutPixelFormat8BitYCbCr")))
    RELMO_DEFAULT(test_pattern_choice, setTestPatternChoice, OAITestPatternChoice(QStringLiteral("TestPatternBars100")))
    RELMO_DEFAULT(test_pattern_enabled, setTestPatternEnabled, false)
    RELMO_DEFAULT(video_enabled, setVideoEnabled, true)
    RELMO_DEFAULT(frame_sync_enabled, setFrameSyncEnabled, false)
}

// Rounds a channel count up to one the engines take: 0 and 1 give 2, 3 gives 8, 9 gives 16, and 2,
// 8 and 16 come back unchanged.
int RelmoConfig::engineAudioChannelCount(int count)
{
    // The first entry not below the count wins, so the table must stay in ascending order; with 16
    // listed before 8, a count of 3 would give 16.
    for (int taken : kEngineAudioChannelCounts)
        if (count <= taken)
            return taken;
    // Reached only when the count exceeds every entry: 20 gives 16, the last and largest one.
    return kEngineAudioChannelCounts[std::size(kEngineAudioChannelCounts) - 1];
}

// The audio part is completed field by field even when the record already has one. The NDI config
// is handled as a whole: it is built only when missing, and one that counts as set is not entered
// here.
void RelmoConfig::filloutDefaults(OAISettings& record)
{
    // Works on a local object, either the record's audio part or a new one, so nothing below
    // reaches the record until setAudio is called.
    OAISettings_audio audio = record.is_audio_Set() ? record.getAudio() : OAISettings_audio();
    if (!audio.is_max_channels_Set())
        audio.setMaxChannels(8);
    // Kept from an older file: a count the engines cannot take (they take 2, 8
    // or 16) would be shown as in effect while every engine refuses it. It
    // becomes the next count up, so that no channel the operator chose is
    // dropped; the load reports the replaced value.
    else if (audio.getMaxChannels() != engineAudioChannelCount(audio.getMaxChannels()))
        audio.setMaxChannels(engineAudioChannelCount(audio.getMaxChannels()));
    if (!audio.is_monitor_pair_index_Set())
        audio.setMonitorPairIndex(0);
    if (!audio.is_mute_Set())
        audio.setMute(false);
    // Writes the completed object back unconditionally; without this the channel count, pair index
    // and mute defaults would be lost with the local.
    record.setAudio(audio);

    RELMO_DEFAULT(engine_refresh_rate, setEngineRefreshRate, 100)
    if (!record.is_logging_dir_Set()) {
        // The presence of logDir decides, not its content: if the key is there it is used even
        // with an empty value. With neither key present, the logging directory becomes an empty
        // string.
        const QString key = m_options.contains(QStringLiteral("logDir")) ? QStringLiteral("logDir")
                                                                          : QStringLiteral("configDir");
        record.setLoggingDir(m_options.value(key).toString());
    }
    RELMO_DEFAULT(selected_indicies, setSelectedIndicies, QString(""))
    RELMO_DEFAULT(system_location, setSystemLocation, QString(""))
    RELMO_DEFAULT(system_organization_name, setSystemOrganizationName, QString(""))
    RELMO_DEFAULT(system_organization_support_info, setSystemOrganizationSupportInfo, QString(""))
    RELMO_DEFAULT(system_organization_user_or_team, setSystemOrganizationUserOrTeam, QString(""))
    RELMO_DEFAULT(ndi_source_discovery_mode, setNdiSourceDiscoveryMode,
                  OAINdiSourceDiscovery(QStringLiteral("NdiSourceDiscoveryAll")))
    if (!record.is_ndi_config_Set()) {
        OAINdiConfig ndi;
        // Picks the OAINdiConfig overload by argument type, so its defaults are kept in one place.
        filloutDefaults(ndi);
        record.setNdiConfig(ndi);
    }
}

void RelmoConfig::filloutDefaults(OAINdiConfig& record)
{
    // The server list defaults to one empty string rather than to an empty list, so its size is 1
    // and a first entry exists.
    RELMO_DEFAULT(receive_mode, setReceiveMode, OAINdiConfigReceiveMode(QStringLiteral("NdiConfigReceiveSingleTcp")))
    RELMO_DEFAULT(use_discovery_server, setUseDiscoveryServer, false)
    RELMO_DEFAULT(discovery_servers, setDiscoveryServers, QList<QString>() << QString(""))
}

// Fills each of the four parts only when it is missing as a whole; a part that is set is not
// searched for unset fields. The index matters only to the staged parameters, where it selects the
// address.
void RelmoConfig::filloutDefaults(int netIndex, OAINetDevice& record)
{
    if (!record.is_config_Set()) {
        OAINetConfig config;
        filloutDefaults(config);
        record.setConfig(config);
    }
    if (!record.is_status_Set()) {
        OAINetStatus status;
        filloutDefaults(status);
        record.setStatus(status);
    }
    if (!record.is_active_params_Set()) {
        OAINetParams params;
        // The true selects the active variant, whose addresses start empty; the staged parameters
        // below pass false and get a static set instead.
        filloutDefaults(netIndex, true, params);
        record.setActiveParams(params);
    }
    if (!record.is_staged_params_Set()) {
        OAINetParams params;
        filloutDefaults(netIndex, false, params);
        record.setStagedParams(params);
    }
}

void RelmoConfig::filloutDefaults(OAINetConfig& record)
{
    RELMO_DEFAULT(ip_config, setIpConfig, OAIIpConfig(QStringLiteral("DHCP")))
    RELMO_DEFAULT(ip_change_commit, setIpChangeCommit, 0)
}

void RelmoConfig::filloutDefaults(OAINetStatus& record)
{
    RELMO_DEFAULT(name, setName, QString(""))
    RELMO_DEFAULT(mac, setMac, QString(""))
    RELMO_DEFAULT(connected, setConnected, false)
    RELMO_DEFAULT(dhcp_state, setDhcpState, OAIDHCPState(QStringLiteral("Disabled")))
    RELMO_DEFAULT(interface_setup_state, setInterfaceSetupState, OAIInterfaceSetupState(QStringLiteral("Uninitialized")))
    RELMO_DEFAULT(ip_address_offered, setIpAddressOffered, QString(""))
    RELMO_DEFAULT(link_errors, setLinkErrors, 0)
    RELMO_DEFAULT(link_state, setLinkState, QString(""))
    RELMO_DEFAULT(lldp_name, setLldpName, QString(""))
    RELMO_DEFAULT(lldp_chassis_id, setLldpChassisId, QString(""))
    RELMO_DEFAULT(lldp_port_id, setLldpPortId, QString(""))
}

// One record type serves two roles. Active parameters claim no address by default, while staged
// ones start with a complete static set. The DNS fields are empty in both.
void RelmoConfig::filloutDefaults(int netIndex, bool active, OAINetParams& record)
{
    if (active) {
        RELMO_DEFAULT(address, setAddress, QString(""))
        RELMO_DEFAULT(subnet, setSubnet, QString(""))
        RELMO_DEFAULT(gateway, setGateway, QString(""))
    } else {
        // Index 0 gets the address ending in .2 and every other index the one ending in .3, so the
        // first two interfaces do not start with the same address. Both lie in the /24 network of
        // the gateway below.
        RELMO_DEFAULT(address, setAddress, QString(netIndex == 0 ? "192.168.1.2" : "192.168.1.3"))
        RELMO_DEFAULT(subnet, setSubnet, QString("255.255.255.0"))
        RELMO_DEFAULT(gateway, setGateway, QString("192.168.1.1"))
    }
    RELMO_DEFAULT(dns_server1, setDnsServer1, QString(""))
    RELMO_DEFAULT(dns_server2, setDnsServer2, QString(""))
    RELMO_DEFAULT(dns_search, setDnsSearch, QString(""))
}

void RelmoConfig::filloutDefaults(OAISystemConfig& record)
{
    // The request flags, such as reboot, shutdown and refresh, default to false, so a record that
    // leaves them out does not come out asking for the action. A flag already set to true stays
    // true.
    RELMO_DEFAULT(host_name, setHostName, QString("NDI-RELMO"))
    RELMO_DEFAULT(ssdp_enable, setSsdpEnable, true)
    RELMO_DEFAULT(update_request, setUpdateRequest, false)
    RELMO_DEFAULT(reboot, setReboot, false)
    RELMO_DEFAULT(shutdown, setShutdown, false)
    RELMO_DEFAULT(refresh, setRefresh, false)
    RELMO_DEFAULT(reset_tile_status_params, setResetTileStatusParams, false)
    RELMO_DEFAULT(ndi_version, setNdiVersion, 5)
}

void RelmoConfig::filloutDefaults(OAISystemStatus& record)
{
    // The timestamp at the end is the UTC time of this call, not a fixed value, so filling two
    // blank records at different moments gives them different stamps.
    RELMO_DEFAULT(safeboot_version, setSafebootVersion, QString(""))
    RELMO_DEFAULT(mainboot_version, setMainbootVersion, QString(""))
    RELMO_DEFAULT(running_version, setRunningVersion, QString(""))
    RELMO_DEFAULT(reconfiguring_msg, setReconfiguringMsg, QString(""))
    RELMO_DEFAULT(safeboot, setSafeboot, false)
    RELMO_DEFAULT(reconfiguring, setReconfiguring, false)
    RELMO_DEFAULT(update_msg, setUpdateMsg, QList<QString>())
    RELMO_DEFAULT(reconfiguring_timestamp, setReconfiguringTimestamp, QDateTime::currentDateTimeUtc())
}

void RelmoConfig::filloutDefaults(OAISystemDiscover& record)
{
    RELMO_DEFAULT(service_description, setServiceDescription, QString(""))
    RELMO_DEFAULT(service_type, setServiceType, QString(""))
    RELMO_DEFAULT(service_domain, setServiceDomain, QString(""))
    RELMO_DEFAULT(host_name, setHostName, QString(""))
    RELMO_DEFAULT(ip_address, setIpAddress, QString(""))
    RELMO_DEFAULT(device_name, setDeviceName, QString(""))
    RELMO_DEFAULT(description, setDescription, QString(""))
    RELMO_DEFAULT(board_type, setBoardType, QString(""))
    RELMO_DEFAULT(board_number, setBoardNumber, QString(""))
    RELMO_DEFAULT(board_id, setBoardId, QString(""))
    RELMO_DEFAULT(port, setPort, 80)
}

void RelmoConfig::filloutDefaults(OAITimeConfig& record)
{
    // Only the first time server gets a name; the second stays empty.
    RELMO_DEFAULT(mode, setMode, OAITimeMode(QStringLiteral("Automatic")))
    RELMO_DEFAULT(time_zone, setTimeZone, QString("(UTC) Coordinated Universal Time"))
    RELMO_DEFAULT(ntp_address1, setNtpAddress1, QString(kDefaultNtpServer))
    RELMO_DEFAULT(ntp_address2, setNtpAddress2, QString(""))
    RELMO_DEFAULT(date_time, setDateTime, QString(""))
}

void RelmoConfig::filloutDefaults(OAIDebug& record)
{
    RELMO_DEFAULT(stats_logging, setStatsLogging, false)
}

#undef RELMO_DEFAULT

QString RelmoConfig::labelForBankMode(const OAIBankMode& mode)
{
    // Any mode other than the two group modes falls to the channel label, so this never returns
    // empty text, unlike defaultTileDescription, which does so for a mode it does not list.
    switch (mode.getValue()) {
    case OAIBankMode::BankMode4K:
        return QStringLiteral("4K GRP");
    case OAIBankMode::BankModeVideoPlusKey:
        return QStringLiteral("V+K GRP");
    default:
        return QStringLiteral("HD CH");
    }
}

// Builds the text from the mode's label and UI tile numbers. With a bank starting at 5, 4K gives
// "4K GRP 05 - 08" for each of its tiles, while channel mode gives "HD CH 07" for the tile
// numbered 7.
QString RelmoConfig::defaultTileDescription(int device, int bank, int tile, const OAIBankMode& mode) const
{
    const QString label = labelForBankMode(mode);
    const int n = absTileForUI(device, bank, tile);
    const int s = absStartOfBankForUI(device, bank);
    // Filled by the arg() overload that takes three strings and replaces all the placeholders in
    // one pass.
    const QString range = QStringLiteral("%1 %2 - %3");
    switch (mode.getValue()) {
    case OAIBankMode::BankModeChannel:
        return QStringLiteral("%1 %2").arg(label, twoDigits(n));
    case OAIBankMode::BankMode4K:
        return range.arg(label, twoDigits(s), twoDigits(s + 3));
    case OAIBankMode::BankModeVideoPlusKey:
        // Splits the bank into two pairs by tile index: with a start of 5, tiles 0 and 1 read "V+K
        // GRP 05 - 06" and the later ones "V+K GRP 07 - 08".
        return tile < 2 ? range.arg(label, twoDigits(s), twoDigits(s + 1))
                        : range.arg(label, twoDigits(s + 2), twoDigits(s + 3));
    default:
        return QString();
    }
}
