// One class per schema of openapi.yaml, field for field; keep the two in
// agreement (tests/relmo_rest checks that they are).

#include "OAISource.h"

namespace OpenAPI {

// Sets the numbers, booleans and flags, which have no default of their own. Strings start out null
// and the two timestamps start as null QDateTime values, so they need no entry. A new plain member
// has to be added here, or it would begin with an indeterminate value.
OAISource::OAISource()
    : m_online(false),
      m_online_isSet(false),
      m_online_isValid(false),
      m_audio_num_channels(0),
      m_audio_num_channels_isSet(false),
      m_audio_num_channels_isValid(false),
      m_audio_num_samples_per_channel(0),
      m_audio_num_samples_per_channel_isSet(false),
      m_audio_num_samples_per_channel_isValid(false),
      m_audio_present(false),
      m_audio_present_isSet(false),
      m_audio_present_isValid(false),
      m_audio_sample_rate(0),
      m_audio_sample_rate_isSet(false),
      m_audio_sample_rate_isValid(false),
      m_in_use(false),
      m_in_use_isSet(false),
      m_in_use_isValid(false),
      m_metadata_isSet(false),
      m_metadata_isValid(false),
      m_name_isSet(false),
      m_name_isValid(false),
      m_url_isSet(false),
      m_url_isValid(false),
      m_video_color_space_isSet(false),
      m_video_color_space_isValid(false),
      m_video_format_isSet(false),
      m_video_format_isValid(false),
      m_video_fourcc(0),
      m_video_fourcc_isSet(false),
      m_video_fourcc_isValid(false),
      m_video_frame_type(0),
      m_video_frame_type_isSet(false),
      m_video_frame_type_isValid(false),
      m_last_seen_timestamp_isSet(false),
      m_last_seen_timestamp_isValid(false),
      m_last_metadata_update_timestamp_isSet(false),
      m_last_metadata_update_timestamp_isValid(false)
{
    initializeModel();
}

// Builds a complete empty source first and then reads into it, so fields missing from the text
// keep their defaults.
OAISource::OAISource(const QString &json)
    : OAISource()
{
    this->fromJson(json);
}

OAISource::~OAISource() = default;

// Clears the set and valid flags of each field but keeps the values. A getter called after it
// could still return old data, so the flags have to be asked first.
void OAISource::initializeModel()
{
    m_online_isSet = false;
    m_online_isValid = false;
    m_audio_num_channels_isSet = false;
    m_audio_num_channels_isValid = false;
    m_audio_num_samples_per_channel_isSet = false;
    m_audio_num_samples_per_channel_isValid = false;
    m_audio_present_isSet = false;
    m_audio_present_isValid = false;
    m_audio_sample_rate_isSet = false;
    m_audio_sample_rate_isValid = false;
    m_in_use_isSet = false;
    m_in_use_isValid = false;
    m_metadata_isSet = false;
    m_metadata_isValid = false;
    m_name_isSet = false;
    m_name_isValid = false;
    m_url_isSet = false;
    m_url_isValid = false;
    m_video_color_space_isSet = false;
    m_video_color_space_isValid = false;
    m_video_format_isSet = false;
    m_video_format_isValid = false;
    m_video_fourcc_isSet = false;
    m_video_fourcc_isValid = false;
    m_video_frame_type_isSet = false;
    m_video_frame_type_isValid = false;
    m_last_seen_timestamp_isSet = false;
    m_last_seen_timestamp_isValid = false;
    m_last_metadata_update_timestamp_isSet = false;
    m_last_metadata_update_timestamp_isValid = false;
}

// Each line ties one JSON key to one member and its flag pair. Take care when copying a line:
// passing the flags of another field still compiles, since they are all of type bool.
void OAISource::fromJsonObject(const QJsonObject &json)
{
    beginRead();
    readField(json, QStringLiteral("online"), m_online, m_online_isSet, m_online_isValid);
    readField(json, QStringLiteral("audioNumChannels"), m_audio_num_channels, m_audio_num_channels_isSet, m_audio_num_channels_isValid);
    readField(json, QStringLiteral("audioNumSamplesPerChannel"), m_audio_num_samples_per_channel, m_audio_num_samples_per_channel_isSet, m_audio_num_samples_per_channel_isValid);
    readField(json, QStringLiteral("audioPresent"), m_audio_present, m_audio_present_isSet, m_audio_present_isValid);
    readField(json, QStringLiteral("audioSampleRate"), m_audio_sample_rate, m_audio_sample_rate_isSet, m_audio_sample_rate_isValid);
    readField(json, QStringLiteral("inUse"), m_in_use, m_in_use_isSet, m_in_use_isValid);
    readField(json, QStringLiteral("metadata"), m_metadata, m_metadata_isSet, m_metadata_isValid);
    readField(json, QStringLiteral("name"), m_name, m_name_isSet, m_name_isValid);
    readField(json, QStringLiteral("url"), m_url, m_url_isSet, m_url_isValid);
    readField(json, QStringLiteral("videoColorSpace"), m_video_color_space, m_video_color_space_isSet, m_video_color_space_isValid);
    readField(json, QStringLiteral("videoFormat"), m_video_format, m_video_format_isSet, m_video_format_isValid);
    readField(json, QStringLiteral("videoFourcc"), m_video_fourcc, m_video_fourcc_isSet, m_video_fourcc_isValid);
    readField(json, QStringLiteral("videoFrameType"), m_video_frame_type, m_video_frame_type_isSet, m_video_frame_type_isValid);
    // Both timestamps are QDateTime members, so the type of the member picks how the value is
    // converted; the call looks the same as for the other fields.
    readField(json, QStringLiteral("lastSeenTimestamp"), m_last_seen_timestamp, m_last_seen_timestamp_isSet, m_last_seen_timestamp_isValid);
    readField(json, QStringLiteral("lastMetadataUpdateTimestamp"), m_last_metadata_update_timestamp, m_last_metadata_update_timestamp_isSet, m_last_metadata_update_timestamp_isValid);
    // Placed after the reads so that it sees the new values. The setters of this class apply no
    // range of their own.
    this->applyMinMaxConstraints();
}

// Writes a key for each field whose set flag is up, whatever the value. A source set to offline
// with 0 channels gives "online": false and "audioNumChannels": 0, while an untouched one gives an
// empty object.
QJsonObject OAISource::asJsonObject() const
{
    QJsonObject obj;
    if (m_online_isSet)
        obj.insert(QStringLiteral("online"), ::OpenAPI::toJsonValue(m_online));
    if (m_audio_num_channels_isSet)
        obj.insert(QStringLiteral("audioNumChannels"), ::OpenAPI::toJsonValue(m_audio_num_channels));
    if (m_audio_num_samples_per_channel_isSet)
        obj.insert(QStringLiteral("audioNumSamplesPerChannel"), ::OpenAPI::toJsonValue(m_audio_num_samples_per_channel));
    if (m_audio_present_isSet)
        obj.insert(QStringLiteral("audioPresent"), ::OpenAPI::toJsonValue(m_audio_present));
    if (m_audio_sample_rate_isSet)
        obj.insert(QStringLiteral("audioSampleRate"), ::OpenAPI::toJsonValue(m_audio_sample_rate));
    if (m_in_use_isSet)
        obj.insert(QStringLiteral("inUse"), ::OpenAPI::toJsonValue(m_in_use));
    if (m_metadata_isSet)
        obj.insert(QStringLiteral("metadata"), ::OpenAPI::toJsonValue(m_metadata));
    if (m_name_isSet)
        obj.insert(QStringLiteral("name"), ::OpenAPI::toJsonValue(m_name));
    if (m_url_isSet)
        obj.insert(QStringLiteral("url"), ::OpenAPI::toJsonValue(m_url));
    if (m_video_color_space_isSet)
        obj.insert(QStringLiteral("videoColorSpace"), ::OpenAPI::toJsonValue(m_video_color_space));
    if (m_video_format_isSet)
        obj.insert(QStringLiteral("videoFormat"), ::OpenAPI::toJsonValue(m_video_format));
    if (m_video_fourcc_isSet)
        obj.insert(QStringLiteral("videoFourcc"), ::OpenAPI::toJsonValue(m_video_fourcc));
    if (m_video_frame_type_isSet)
        obj.insert(QStringLiteral("videoFrameType"), ::OpenAPI::toJsonValue(m_video_frame_type));
    if (m_last_seen_timestamp_isSet)
        obj.insert(QStringLiteral("lastSeenTimestamp"), ::OpenAPI::toJsonValue(m_last_seen_timestamp));
    if (m_last_metadata_update_timestamp_isSet)
        obj.insert(QStringLiteral("lastMetadataUpdateTimestamp"), ::OpenAPI::toJsonValue(m_last_metadata_update_timestamp));
    return obj;
}

// False covers both an offline source and one whose state was not supplied; is_online_Set() tells
// them apart.
bool OAISource::isOnline() const
{
    return m_online;
}

// Changes the online state and nothing else. In particular it does not refresh the last-seen
// timestamp, which the caller has to set separately.
void OAISource::setOnline(const bool &online)
{
    m_online = online;
    m_online_isSet = true;
}

bool OAISource::is_online_Set() const
{
    return m_online_isSet;
}

// Not affected by setOnline(), so on an object filled through setters it stays false.
bool OAISource::is_online_Valid() const
{
    return m_online_isValid;
}

qint32 OAISource::getAudioNumChannels() const
{
    return m_audio_num_channels;
}

// Stores the count without limits, unlike setMaxChannels() in the audio settings. It also leaves
// audioPresent alone, even for a count of 0.
void OAISource::setAudioNumChannels(const qint32 &audio_num_channels)
{
    m_audio_num_channels = audio_num_channels;
    m_audio_num_channels_isSet = true;
}

bool OAISource::is_audio_num_channels_Set() const
{
    return m_audio_num_channels_isSet;
}

bool OAISource::is_audio_num_channels_Valid() const
{
    return m_audio_num_channels_isValid;
}

// This count is for one channel. With 1024 samples per channel and 2 channels, a block holds 2048
// samples in all.
qint32 OAISource::getAudioNumSamplesPerChannel() const
{
    return m_audio_num_samples_per_channel;
}

// Takes any qint32, negative numbers included, so checking the count is up to the caller.
void OAISource::setAudioNumSamplesPerChannel(const qint32 &audio_num_samples_per_channel)
{
    m_audio_num_samples_per_channel = audio_num_samples_per_channel;
    m_audio_num_samples_per_channel_isSet = true;
}

bool OAISource::is_audio_num_samples_per_channel_Set() const
{
    return m_audio_num_samples_per_channel_isSet;
}

bool OAISource::is_audio_num_samples_per_channel_Valid() const
{
    return m_audio_num_samples_per_channel_isValid;
}

// Kept as its own flag and not worked out from the channel count or sample rate, so the fields can
// disagree if the caller sets them so.
bool OAISource::isAudioPresent() const
{
    return m_audio_present;
}

// Setting false does not clear the audio numbers; they stay set and are still written to the JSON.
void OAISource::setAudioPresent(const bool &audio_present)
{
    m_audio_present = audio_present;
    m_audio_present_isSet = true;
}

bool OAISource::is_audio_present_Set() const
{
    return m_audio_present_isSet;
}

bool OAISource::is_audio_present_Valid() const
{
    return m_audio_present_isValid;
}

// Starts at 0, so check the set flag or the value before dividing by it, for example to get the
// length of a block.
qint32 OAISource::getAudioSampleRate() const
{
    return m_audio_sample_rate;
}

// No list of permitted rates is applied; the number is kept as passed.
void OAISource::setAudioSampleRate(const qint32 &audio_sample_rate)
{
    m_audio_sample_rate = audio_sample_rate;
    m_audio_sample_rate_isSet = true;
}

bool OAISource::is_audio_sample_rate_Set() const
{
    return m_audio_sample_rate_isSet;
}

bool OAISource::is_audio_sample_rate_Valid() const
{
    return m_audio_sample_rate_isValid;
}

bool OAISource::isInUse() const
{
    return m_in_use;
}

// A plain stored state, not a counter. Two calls with true followed by one with false leave the
// source marked as not in use.
void OAISource::setInUse(const bool &in_use)
{
    m_in_use = in_use;
    m_in_use_isSet = true;
}

bool OAISource::is_in_use_Set() const
{
    return m_in_use_isSet;
}

bool OAISource::is_in_use_Valid() const
{
    return m_in_use_isValid;
}

// Returns the metadata as unparsed text.
QString OAISource::getMetadata() const
{
    return m_metadata;
}

// Does not touch lastMetadataUpdateTimestamp. To keep the two in step, call
// setLastMetadataUpdateTimestamp() as well.
void OAISource::setMetadata(const QString &metadata)
{
    m_metadata = metadata;
    m_metadata_isSet = true;
}

bool OAISource::is_metadata_Set() const
{
    return m_metadata_isSet;
}

bool OAISource::is_metadata_Valid() const
{
    return m_metadata_isValid;
}

QString OAISource::getName() const
{
    return m_name;
}

// Accepts an empty name and counts it as set. Nothing here checks that the name is unique among
// sources.
void OAISource::setName(const QString &name)
{
    m_name = name;
    m_name_isSet = true;
}

bool OAISource::is_name_Set() const
{
    return m_name_isSet;
}

bool OAISource::is_name_Valid() const
{
    return m_name_isValid;
}

QString OAISource::getUrl() const
{
    return m_url;
}

// The address is kept as text and not parsed, so a malformed one is stored and written out
// unchanged.
void OAISource::setUrl(const QString &url)
{
    m_url = url;
    m_url_isSet = true;
}

bool OAISource::is_url_Set() const
{
    return m_url_isSet;
}

bool OAISource::is_url_Valid() const
{
    return m_url_isValid;
}

QString OAISource::getVideoColorSpace() const
{
    return m_video_color_space;
}

// Free text, not one of the text enums, so an unknown color space is accepted here.
void OAISource::setVideoColorSpace(const QString &video_color_space)
{
    m_video_color_space = video_color_space;
    m_video_color_space_isSet = true;
}

bool OAISource::is_video_color_space_Set() const
{
    return m_video_color_space_isSet;
}

bool OAISource::is_video_color_space_Valid() const
{
    return m_video_color_space_isValid;
}

QString OAISource::getVideoFormat() const
{
    return m_video_format;
}

// Sets the format text alone. The fourcc and the frame type are separate fields and have to be
// updated by the caller when they change with it.
void OAISource::setVideoFormat(const QString &video_format)
{
    m_video_format = video_format;
    m_video_format_isSet = true;
}

bool OAISource::is_video_format_Set() const
{
    return m_video_format_isSet;
}

bool OAISource::is_video_format_Valid() const
{
    return m_video_format_isValid;
}

// Returned as a signed number: a code whose top bit is set comes out negative, so convert it to an
// unsigned type before shifting out its bytes.
qint32 OAISource::getVideoFourcc() const
{
    return m_video_fourcc;
}

// Keeps all 32 bits as passed and does not compare them with the format text.
void OAISource::setVideoFourcc(const qint32 &video_fourcc)
{
    m_video_fourcc = video_fourcc;
    m_video_fourcc_isSet = true;
}

bool OAISource::is_video_fourcc_Set() const
{
    return m_video_fourcc_isSet;
}

bool OAISource::is_video_fourcc_Valid() const
{
    return m_video_fourcc_isValid;
}

// A bare number with no enum behind it in this class. As 0 is also the starting value, use the set
// flag to see whether a type was given.
qint32 OAISource::getVideoFrameType() const
{
    return m_video_frame_type;
}

// Any number is stored; no check is made that it names a known frame type.
void OAISource::setVideoFrameType(const qint32 &video_frame_type)
{
    m_video_frame_type = video_frame_type;
    m_video_frame_type_isSet = true;
}

bool OAISource::is_video_frame_type_Set() const
{
    return m_video_frame_type_isSet;
}

bool OAISource::is_video_frame_type_Valid() const
{
    return m_video_frame_type_isValid;
}

// Returns a null QDateTime while unset. Test for that before computing an age from it.
QDateTime OAISource::getLastSeenTimestamp() const
{
    return m_last_seen_timestamp;
}

// The time comes from the caller; this class does not read the clock. A null QDateTime also raises
// the set flag.
void OAISource::setLastSeenTimestamp(const QDateTime &last_seen_timestamp)
{
    m_last_seen_timestamp = last_seen_timestamp;
    m_last_seen_timestamp_isSet = true;
}

bool OAISource::is_last_seen_timestamp_Set() const
{
    return m_last_seen_timestamp_isSet;
}

// Reports the flag handed to readField(), which is not the same as QDateTime::isValid() on the
// stored time. After the setter the time may be valid while this is still false.
bool OAISource::is_last_seen_timestamp_Valid() const
{
    return m_last_seen_timestamp_isValid;
}

QDateTime OAISource::getLastMetadataUpdateTimestamp() const
{
    return m_last_metadata_update_timestamp;
}

// Accepts any time, even one earlier than the stored value or later than the last-seen time, as no
// order between the two is enforced.
void OAISource::setLastMetadataUpdateTimestamp(const QDateTime &last_metadata_update_timestamp)
{
    m_last_metadata_update_timestamp = last_metadata_update_timestamp;
    m_last_metadata_update_timestamp_isSet = true;
}

bool OAISource::is_last_metadata_update_timestamp_Set() const
{
    return m_last_metadata_update_timestamp_isSet;
}

bool OAISource::is_last_metadata_update_timestamp_Valid() const
{
    return m_last_metadata_update_timestamp_isValid;
}

// True as soon as one flag is up. It tests the same flags as asJsonObject(), so false means that
// the JSON would be empty. Add a new field to both, or a source holding just that field would be
// written yet reported as unset.
bool OAISource::isSet() const
{
    return m_online_isSet
        || m_audio_num_channels_isSet
        || m_audio_num_samples_per_channel_isSet
        || m_audio_present_isSet
        || m_audio_sample_rate_isSet
        || m_in_use_isSet
        || m_metadata_isSet
        || m_name_isSet
        || m_url_isSet
        || m_video_color_space_isSet
        || m_video_format_isSet
        || m_video_fourcc_isSet
        || m_video_frame_type_isSet
        || m_last_seen_timestamp_isSet
        || m_last_metadata_update_timestamp_isSet;
}

}  // namespace OpenAPI
