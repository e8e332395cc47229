// One class per schema of openapi.yaml, field for field; keep the two in
// agreement (tests/relmo_rest checks that they are).

#include "OAITile.h"

namespace OpenAPI {

OAITile::OAITile()
    : m_audio_enabled(false),
      m_audio_enabled_isSet(false),
      m_audio_enabled_isValid(false),
      m_audio_reference_level_isSet(false),
      m_audio_reference_level_isValid(false),
      m_default_hd_description_isSet(false),
      m_default_hd_description_isValid(false),
      m_default_vpk_description_isSet(false),
      m_default_vpk_description_isValid(false),
      m_default4k_description_isSet(false),
      m_default4k_description_isValid(false),
      m_description_isSet(false),
      m_description_isValid(false),
      m_enabled(false),
      m_enabled_isSet(false),
      m_enabled_isValid(false),
      m_fourk_transport_isSet(false),
      m_fourk_transport_isValid(false),
      m_ndi_label_isSet(false),
      m_ndi_label_isValid(false),
      m_ndi_out_pixel_format_isSet(false),
      m_ndi_out_pixel_format_isValid(false),
      m_ndi_source_isSet(false),
      m_ndi_source_isValid(false),
      m_ndi_in_video_convert_choice_isSet(false),
      m_ndi_in_video_convert_choice_isValid(false),
      m_ndi_in_timecode_isSet(false),
      m_ndi_in_timecode_isValid(false),
      m_sdi_out_pixel_format_isSet(false),
      m_sdi_out_pixel_format_isValid(false),
      m_sdi_in_timecode_source_isSet(false),
      m_sdi_in_timecode_source_isValid(false),
      m_test_pattern_enabled(false),
      m_test_pattern_enabled_isSet(false),
      m_test_pattern_enabled_isValid(false),
      m_test_pattern_choice_isSet(false),
      m_test_pattern_choice_isValid(false),
      m_video_enabled(false),
      m_video_enabled_isSet(false),
      m_video_enabled_isValid(false),
      m_frame_sync_enabled(false),
      m_frame_sync_enabled_isSet(false),
      m_frame_sync_enabled_isValid(false)
{
    initializeModel();
}

OAITile::OAITile(const QString &json)
    : OAITile()
{
    this->fromJson(json);
}

OAITile::~OAITile() = default;

void OAITile::initializeModel()
{
    m_audio_enabled_isSet = false;
    m_audio_enabled_isValid = false;
    m_audio_reference_level_isSet = false;
    m_audio_reference_level_isValid = false;
    m_default_hd_description_isSet = false;
    m_default_hd_description_isValid = false;
    m_default_vpk_description_isSet = false;
    m_default_vpk_description_isValid = false;
    m_default4k_description_isSet = false;
    m_default4k_description_isValid = false;
    m_description_isSet = false;
    m_description_isValid = false;
    m_enabled_isSet = false;
    m_enabled_isValid = false;
    m_fourk_transport_isSet = false;
    m_fourk_transport_isValid = false;
    m_ndi_label_isSet = false;
    m_ndi_label_isValid = false;
    m_ndi_out_pixel_format_isSet = false;
    m_ndi_out_pixel_format_isValid = false;
    m_ndi_source_isSet = false;
    m_ndi_source_isValid = false;
    m_ndi_in_video_convert_choice_isSet = false;
    m_ndi_in_video_convert_choice_isValid = false;
    m_ndi_in_timecode_isSet = false;
    m_ndi_in_timecode_isValid = false;
    m_sdi_out_pixel_format_isSet = false;
    m_sdi_out_pixel_format_isValid = false;
    m_sdi_in_timecode_source_isSet = false;
    m_sdi_in_timecode_source_isValid = false;
    m_test_pattern_enabled_isSet = false;
    m_test_pattern_enabled_isValid = false;
    m_test_pattern_choice_isSet = false;
    m_test_pattern_choice_isValid = false;
    m_video_enabled_isSet = false;
    m_video_enabled_isValid = false;
    m_frame_sync_enabled_isSet = false;
    m_frame_sync_enabled_isValid = false;
}

void OAITile::fromJsonObject(const QJsonObject &json)
{
    beginRead();
    readField(json, QStringLiteral("audioEnabled"), m_audio_enabled, m_audio_enabled_isSet, m_audio_enabled_isValid);
    readField(json, QStringLiteral("audioReferenceLevel"), m_audio_reference_level, m_audio_reference_level_isSet, m_audio_reference_level_isValid);
    readField(json, QStringLiteral("defaultHdDescription"), m_default_hd_description, m_default_hd_description_isSet, m_default_hd_description_isValid);
    readField(json, QStringLiteral("defaultVpkDescription"), m_default_vpk_description, m_default_vpk_description_isSet, m_default_vpk_description_isValid);
    readField(json, QStringLiteral("default4kDescription"), m_default4k_description, m_default4k_description_isSet, m_default4k_description_isValid);
    readField(json, QStringLiteral("description"), m_description, m_description_isSet, m_description_isValid);
    readField(json, QStringLiteral("enabled"), m_enabled, m_enabled_isSet, m_enabled_isValid);
    readField(json, QStringLiteral("fourkTransport"), m_fourk_transport, m_fourk_transport_isSet, m_fourk_transport_isValid);
    readField(json, QStringLiteral("ndiLabel"), m_ndi_label, m_ndi_label_isSet, m_ndi_label_isValid);
    readField(json, QStringLiteral("ndiOutPixelFormat"), m_ndi_out_pixel_format, m_ndi_out_pixel_format_isSet, m_ndi_out_pixel_format_isValid);
    readField(json, QStringLiteral("ndiSource"), m_ndi_source, m_ndi_source_isSet, m_ndi_source_isValid);
    readField(json, QStringLiteral("ndiInVideoConvertChoice"), m_ndi_in_video_convert_choice, m_ndi_in_video_convert_choice_isSet, m_ndi_in_video_convert_choice_isValid);
    readField(json, QStringLiteral("ndiInTimecode"), m_ndi_in_timecode, m_ndi_in_timecode_isSet, m_ndi_in_timecode_isValid);
    readField(json, QStringLiteral("sdiOutPixelFormat"), m_sdi_out_pixel_format, m_sdi_out_pixel_format_isSet, m_sdi_out_pixel_format_isValid);
    readField(json, QStringLiteral("sdiInTimecodeSource"), m_sdi_in_timecode_source, m_sdi_in_timecode_source_isSet, m_sdi_in_timecode_source_isValid);
    readField(json, QStringLiteral("testPatternEnabled"), m_test_pattern_enabled, m_test_pattern_enabled_isSet, m_test_pattern_enabled_isValid);
    readField(json, QStringLiteral("testPatternChoice"), m_test_pattern_choice, m_test_pattern_choice_isSet, m_test_pattern_choice_isValid);
    readField(json, QStringLiteral("videoEnabled"), m_video_enabled, m_video_enabled_isSet, m_video_enabled_isValid);
    readField(json, QStringLiteral("frameSyncEnabled"), m_frame_sync_enabled, m_frame_sync_enabled_isSet, m_frame_sync_enabled_isValid);
    this->applyMinMaxConstraints();
}

QJsonObject OAITile::asJsonObject() const
{
    QJsonObject obj;
    if (m_audio_enabled_isSet)
        obj.insert(QStringLiteral("audioEnabled"), ::OpenAPI::toJsonValue(m_audio_enabled));
    if (m_audio_reference_level.isSet())
        obj.insert(QStringLiteral("audioReferenceLevel"), ::OpenAPI::toJsonValue(m_audio_reference_level));
    if (m_default_hd_description_isSet)
        obj.insert(QStringLiteral("defaultHdDescription"), ::OpenAPI::toJsonValue(m_default_hd_description));
    if (m_default_vpk_description_isSet)
        obj.insert(QStringLiteral("defaultVpkDescription"), ::OpenAPI::toJsonValue(m_default_vpk_description));
    if (m_default4k_description_isSet)
        obj.insert(QStringLiteral("default4kDescription"), ::OpenAPI::toJsonValue(m_default4k_description));
    if (m_description_isSet)
        obj.insert(QStringLiteral("description"), ::OpenAPI::toJsonValue(m_description));
    if (m_enabled_isSet)
        obj.insert(QStringLiteral("enabled"), ::OpenAPI::toJsonValue(m_enabled));
    if (m_fourk_transport.isSet())
        obj.insert(QStringLiteral("fourkTransport"), ::OpenAPI::toJsonValue(m_fourk_transport));
    if (m_ndi_label_isSet)
        obj.insert(QStringLiteral("ndiLabel"), ::OpenAPI::toJsonValue(m_ndi_label));
    if (m_ndi_out_pixel_format.isSet())
        obj.insert(QStringLiteral("ndiOutPixelFormat"), ::OpenAPI::toJsonValue(m_ndi_out_pixel_format));
    if (m_ndi_source_isSet)
        obj.insert(QStringLiteral("ndiSource"), ::OpenAPI::toJsonValue(m_ndi_source));
    if (m_ndi_in_video_convert_choice.isSet())
        obj.insert(QStringLiteral("ndiInVideoConvertChoice"), ::OpenAPI::toJsonValue(m_ndi_in_video_convert_choice));
    if (m_ndi_in_timecode.isSet())
        obj.insert(QStringLiteral("ndiInTimecode"), ::OpenAPI::toJsonValue(m_ndi_in_timecode));
    if (m_sdi_out_pixel_format.isSet())
        obj.insert(QStringLiteral("sdiOutPixelFormat"), ::OpenAPI::toJsonValue(m_sdi_out_pixel_format));
    if (m_sdi_in_timecode_source.isSet())
        obj.insert(QStringLiteral("sdiInTimecodeSource"), ::OpenAPI::toJsonValue(m_sdi_in_timecode_source));
    if (m_test_pattern_enabled_isSet)
        obj.insert(QStringLiteral("testPatternEnabled"), ::OpenAPI::toJsonValue(m_test_pattern_enabled));
    if (m_test_pattern_choice.isSet())
        obj.insert(QStringLiteral("testPatternChoice"), ::OpenAPI::toJsonValue(m_test_pattern_choice));
    if (m_video_enabled_isSet)
        obj.insert(QStringLiteral("videoEnabled"), ::OpenAPI::toJsonValue(m_video_enabled));
    if (m_frame_sync_enabled_isSet)
        obj.insert(QStringLiteral("frameSyncEnabled"), ::OpenAPI::toJsonValue(m_frame_sync_enabled));
    return obj;
}

bool OAITile::isAudioEnabled() const
{
    return m_audio_enabled;
}

void OAITile::setAudioEnabled(const bool &audio_enabled)
{
    m_audio_enabled = audio_enabled;
    m_audio_enabled_isSet = true;
}

bool OAITile::is_audio_enabled_Set() const
{
    return m_audio_enabled_isSet;
}

bool OAITile::is_audio_enabled_Valid() const
{
    return m_audio_enabled_isValid;
}

OAIAudioReferenceLevel OAITile::getAudioReferenceLevel() const
{
    return m_audio_reference_level;
}

void OAITile::setAudioReferenceLevel(const OAIAudioReferenceLevel &audio_reference_level)
{
    m_audio_reference_level = audio_reference_level;
    m_audio_reference_level_isSet = true;
}

bool OAITile::is_audio_reference_level_Set() const
{
    return m_audio_reference_level_isSet;
}

bool OAITile::is_audio_reference_level_Valid() const
{
    return m_audio_reference_level_isValid;
}

QString OAITile::getDefaultHdDescription() const
{
    return m_default_hd_description;
}

void OAITile::setDefaultHdDescription(const QString &default_hd_description)
{
    m_default_hd_description = default_hd_description;
    m_default_hd_description_isSet = true;
}

bool OAITile::is_default_hd_description_Set() const
{
    return m_default_hd_description_isSet;
}

bool OAITile::is_default_hd_description_Valid() const
{
    return m_default_hd_description_isValid;
}

QString OAITile::getDefaultVpkDescription() const
{
    return m_default_vpk_description;
}

void OAITile::setDefaultVpkDescription(const QString &default_vpk_description)
{
    m_default_vpk_description = default_vpk_description;
    m_default_vpk_description_isSet = true;
}

bool OAITile::is_default_vpk_description_Set() const
{
    return m_default_vpk_description_isSet;
}

bool OAITile::is_default_vpk_description_Valid() const
{
    return m_default_vpk_description_isValid;
}

QString OAITile::getDefault4kDescription() const
{
    return m_default4k_description;
}

void OAITile::setDefault4kDescription(const QString &default4k_description)
{
    m_default4k_description = default4k_description;
    m_default4k_description_isSet = true;
}

bool OAITile::is_default4k_description_Set() const
{
    return m_default4k_description_isSet;
}

bool OAITile::is_default4k_description_Valid() const
{
    return m_default4k_description_isValid;
}

QString OAITile::getDescription() const
{
    return m_description;
}

void OAITile::setDescription(const QString &description)
{
    m_description = description;
    m_description_isSet = true;
}

bool OAITile::is_description_Set() const
{
    return m_description_isSet;
}

bool OAITile::is_description_Valid() const
{
    return m_description_isValid;
}

bool OAITile::isEnabled() const
{
    return m_enabled;
}

void OAITile::setEnabled(const bool &enabled)
{
    m_enabled = enabled;
    m_enabled_isSet = true;
}

bool OAITile::is_enabled_Set() const
{
    return m_enabled_isSet;
}

bool OAITile::is_enabled_Valid() const
{
    return m_enabled_isValid;
}

OAIFourKTransport OAITile::getFourkTransport() const
{
    return m_fourk_transport;
}

void OAITile::setFourkTransport(const OAIFourKTransport &fourk_transport)
{
    m_fourk_transport = fourk_transport;
    m_fourk_transport_isSet = true;
}

bool OAITile::is_fourk_transport_Set() const
{
    return m_fourk_transport_isSet;
}

bool OAITile::is_fourk_transport_Valid() const
{
    return m_fourk_transport_isValid;
}

QString OAITile::getNdiLabel() const
{
    return m_ndi_label;
}

void OAITile::setNdiLabel(const QString &ndi_label)
{
    m_ndi_label = ndi_label;
    m_ndi_label_isSet = true;
}

bool OAITile::is_ndi_label_Set() const
{
    return m_ndi_label_isSet;
}

bool OAITile::is_ndi_label_Valid() const
{
    return m_ndi_label_isValid;
}

OAINdiOutPixelFormat OAITile::getNdiOutPixelFormat() const
{
    return m_ndi_out_pixel_format;
}

void OAITile::setNdiOutPixelFormat(const OAINdiOutPixelFormat &ndi_out_pixel_format)
{
    m_ndi_out_pixel_format = ndi_out_pixel_format;
    m_ndi_out_pixel_format_isSet = true;
}

bool OAITile::is_ndi_out_pixel_format_Set() const
{
    return m_ndi_out_pixel_format_isSet;
}

bool OAITile::is_ndi_out_pixel_format_Valid() const
{
    return m_ndi_out_pixel_format_isValid;
}

QString OAITile::getNdiSource() const
{
    return m_ndi_source;
}

void OAITile::setNdiSource(const QString &ndi_source)
{
    m_ndi_source = ndi_source;
    m_ndi_source_isSet = true;
}

bool OAITile::is_ndi_source_Set() const
{
    return m_ndi_source_isSet;
}

bool OAITile::is_ndi_source_Valid() const
{
    return m_ndi_source_isValid;
}

OAIVideoConvertChoice OAITile::getNdiInVideoConvertChoice() const
{
    return m_ndi_in_video_convert_choice;
}

void OAITile::setNdiInVideoConvertChoice(const OAIVideoConvertChoice &ndi_in_video_convert_choice)
{
    m_ndi_in_video_convert_choice = ndi_in_video_convert_choice;
    m_ndi_in_video_convert_choice_isSet = true;
}

bool OAITile::is_ndi_in_video_convert_choice_Set() const
{
    return m_ndi_in_video_convert_choice_isSet;
}

bool OAITile::is_ndi_in_video_convert_choice_Valid() const
{
    return m_ndi_in_video_convert_choice_isValid;
}

OAINdiInTimecode OAITile::getNdiInTimecode() const
{
    return m_ndi_in_timecode;
}

void OAITile::setNdiInTimecode(const OAINdiInTimecode &ndi_in_timecode)
{
    m_ndi_in_timecode = ndi_in_timecode;
    m_ndi_in_timecode_isSet = true;
}

bool OAITile::is_ndi_in_timecode_Set() const
{
    return m_ndi_in_timecode_isSet;
}

bool OAITile::is_ndi_in_timecode_Valid() const
{
    return m_ndi_in_timecode_isValid;
}

OAISdiOutPixelFormat OAITile::getSdiOutPixelFormat() const
{
    return m_sdi_out_pixel_format;
}

void OAITile::setSdiOutPixelFormat(const OAISdiOutPixelFormat &sdi_out_pixel_format)
{
    m_sdi_out_pixel_format = sdi_out_pixel_format;
    m_sdi_out_pixel_format_isSet = true;
}

bool OAITile::is_sdi_out_pixel_format_Set() const
{
    return m_sdi_out_pixel_format_isSet;
}

bool OAITile::is_sdi_out_pixel_format_Valid() const
{
    return m_sdi_out_pixel_format_isValid;
}

OAISdiInTimecodeSource OAITile::getSdiInTimecodeSource() const
{
    return m_sdi_in_timecode_source;
}

void OAITile::setSdiInTimecodeSource(const OAISdiInTimecodeSource &sdi_in_timecode_source)
{
    m_sdi_in_timecode_source = sdi_in_timecode_source;
    m_sdi_in_timecode_source_isSet = true;
}

bool OAITile::is_sdi_in_timecode_source_Set() const
{
    return m_sdi_in_timecode_source_isSet;
}

bool OAITile::is_sdi_in_timecode_source_Valid() const
{
    return m_sdi_in_timecode_source_isValid;
}

bool OAITile::isTestPatternEnabled() const
{
    return m_test_pattern_enabled;
}

void OAITile::setTestPatternEnabled(const bool &test_pattern_enabled)
{
    m_test_pattern_enabled = test_pattern_enabled;
    m_test_pattern_enabled_isSet = true;
}

bool OAITile::is_test_pattern_enabled_Set() const
{
    return m_test_pattern_enabled_isSet;
}

bool OAITile::is_test_pattern_enabled_Valid() const
{
    return m_test_pattern_enabled_isValid;
}

OAITestPatternChoice OAITile::getTestPatternChoice() const
{
    return m_test_pattern_choice;
}

void OAITile::setTestPatternChoice(const OAITestPatternChoice &test_pattern_choice)
{
    m_test_pattern_choice = test_pattern_choice;
    m_test_pattern_choice_isSet = true;
}

bool OAITile::is_test_pattern_choice_Set() const
{
    return m_test_pattern_choice_isSet;
}

bool OAITile::is_test_pattern_choice_Valid() const
{
    return m_test_pattern_choice_isValid;
}

bool OAITile::isVideoEnabled() const
{
    return m_video_enabled;
}

void OAITile::setVideoEnabled(const bool &video_enabled)
{
    m_video_enabled = video_enabled;
    m_video_enabled_isSet = true;
}

bool OAITile::is_video_enabled_Set() const
{
    return m_video_enabled_isSet;
}

bool OAITile::is_video_enabled_Valid() const
{
    return m_video_enabled_isValid;
}

bool OAITile::isFrameSyncEnabled() const
{
    return m_frame_sync_enabled;
}

void OAITile::setFrameSyncEnabled(const bool &frame_sync_enabled)
{
    m_frame_sync_enabled = frame_sync_enabled;
    m_frame_sync_enabled_isSet = true;
}

bool OAITile::is_frame_sync_enabled_Set() const
{
    return m_frame_sync_enabled_isSet;
}

bool OAITile::is_frame_sync_enabled_Valid() const
{
    return m_frame_sync_enabled_isValid;
}

bool OAITile::isSet() const
{
    return m_audio_enabled_isSet
        || m_audio_reference_level.isSet()
        || m_default_hd_description_isSet
        || m_default_vpk_description_isSet
        || m_default4k_description_isSet
        || m_description_isSet
        || m_enabled_isSet
        || m_fourk_transport.isSet()
        || m_ndi_label_isSet
        || m_ndi_out_pixel_format.isSet()
        || m_ndi_source_isSet
        || m_ndi_in_video_convert_choice.isSet()
        || m_ndi_in_timecode.isSet()
        || m_sdi_out_pixel_format.isSet()
        || m_sdi_in_timecode_source.isSet()
        || m_test_pattern_enabled_isSet
        || m_test_pattern_choice.isSet()
        || m_video_enabled_isSet
        || m_frame_sync_enabled_isSet;
}

}  // namespace OpenAPI
