// One class per schema of openapi.yaml, field for field; keep the two in
// agreement (tests/relmo_rest checks that they are).

#include "OAISettings_audio.h"

namespace OpenAPI {

// The channel limit starts at 0, which lies below maxChannelsMin(), so a fresh object holds a
// number that is no usable limit. Check is_max_channels_Set() before relying on it.
OAISettings_audio::OAISettings_audio()
    : m_max_channels(0),
      m_max_channels_isSet(false),
      m_max_channels_isValid(false),
      m_monitor_pair_index(0),
      m_monitor_pair_index_isSet(false),
      m_monitor_pair_index_isValid(false),
      m_mute(false),
      m_mute_isSet(false),
      m_mute_isValid(false)
{
    initializeModel();
}

OAISettings_audio::OAISettings_audio(const QString &json)
    : OAISettings_audio()
{
    // Runs after the delegated constructor has finished, so the flags are already defined when
    // reading begins.
    this->fromJson(json);
}

OAISettings_audio::~OAISettings_audio() = default;

// Resets the flags but not the numbers or the mute state; those keep whatever they held.
void OAISettings_audio::initializeModel()
{
    m_max_channels_isSet = false;
    m_max_channels_isValid = false;
    m_monitor_pair_index_isSet = false;
    m_monitor_pair_index_isValid = false;
    m_mute_isSet = false;
    m_mute_isValid = false;
}

void OAISettings_audio::fromJsonObject(const QJsonObject &json)
{
    beginRead();
    readField(json, QStringLiteral("maxChannels"), m_max_channels, m_max_channels_isSet, m_max_channels_isValid);
    readField(json, QStringLiteral("monitorPairIndex"), m_monitor_pair_index, m_monitor_pair_index_isSet, m_monitor_pair_index_isValid);
    readField(json, QStringLiteral("mute"), m_mute, m_mute_isSet, m_mute_isValid);
    // Comes last so that both numbers are in place before their ranges are applied.
    this->applyMinMaxConstraints();
}

QJsonObject OAISettings_audio::asJsonObject() const
{
    QJsonObject obj;
    // Without this test a fresh object would write maxChannels as 0, a value outside its own
    // range.
    if (m_max_channels_isSet)
        obj.insert(QStringLiteral("maxChannels"), ::OpenAPI::toJsonValue(m_max_channels));
    if (m_monitor_pair_index_isSet)
        obj.insert(QStringLiteral("monitorPairIndex"), ::OpenAPI::toJsonValue(m_monitor_pair_index));
    if (m_mute_isSet)
        obj.insert(QStringLiteral("mute"), ::OpenAPI::toJsonValue(m_mute));
    return obj;
}

qint32 OAISettings_audio::getMaxChannels() const
{
    return m_max_channels;
}

void OAISettings_audio::setMaxChannels(const qint32 &max_channels)
{
    // For 20 channels the call is clampToRange(20, 2, 16), so the stored limit can differ from the
    // argument.
    m_max_channels = clampToRange(max_channels, maxChannelsMin(), maxChannelsMax());
    m_max_channels_isSet = true;
}

bool OAISettings_audio::is_max_channels_Set() const
{
    return m_max_channels_isSet;
}

bool OAISettings_audio::is_max_channels_Valid() const
{
    return m_max_channels_isValid;
}

// An index of 0 is inside the range and is also the starting value; the set flag tells the two
// cases apart.
qint32 OAISettings_audio::getMonitorPairIndex() const
{
    return m_monitor_pair_index;
}

void OAISettings_audio::setMonitorPairIndex(const qint32 &monitor_pair_index)
{
    m_monitor_pair_index = clampToRange(monitor_pair_index, monitorPairIndexMin(), monitorPairIndexMax());
    m_monitor_pair_index_isSet = true;
}

bool OAISettings_audio::is_monitor_pair_index_Set() const
{
    return m_monitor_pair_index_isSet;
}

bool OAISettings_audio::is_monitor_pair_index_Valid() const
{
    return m_monitor_pair_index_isValid;
}

bool OAISettings_audio::isMute() const
{
    return m_mute;
}

// Setting false still raises the flag. The JSON then holds "mute": false, whereas an untouched
// object has no "mute" key.
void OAISettings_audio::setMute(const bool &mute)
{
    m_mute = mute;
    m_mute_isSet = true;
}

bool OAISettings_audio::is_mute_Set() const
{
    return m_mute_isSet;
}

bool OAISettings_audio::is_mute_Valid() const
{
    return m_mute_isValid;
}

// OAISettings uses this answer to decide whether to write its "audio" object, so a new field must
// be added here or it could be lost when set alone.
bool OAISettings_audio::isSet() const
{
    return m_max_channels_isSet
        || m_monitor_pair_index_isSet
        || m_mute_isSet;
}

bool OAISettings_audio::applyMinMaxConstraints()
{
    bool changed = constrainToRange(m_max_channels, m_max_channels_isSet, maxChannelsMin(), maxChannelsMax());
    // The |= runs the second check whatever the first returned. Joining the calls with || would
    // skip the pair index whenever the channel limit had been changed.
    changed |= constrainToRange(m_monitor_pair_index, m_monitor_pair_index_isSet, monitorPairIndexMin(), monitorPairIndexMax());
    return changed;
}

}  // namespace OpenAPI
