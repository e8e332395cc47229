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

// One NDI source seen on the network.
class OAISource : public OAIRecord {
public:
    // Has to give the bool and qint32 members their starting values itself, because they carry no
    // initialisers in the class and would otherwise hold indeterminate values. The QString and
    // QDateTime members construct themselves as null.
    OAISource();
    // Explicit, so that a plain QString isn't silently converted into a source where a function
    // expects an OAISource.
    explicit OAISource(const QString &json);
    // Overrides a virtual base destructor, so deleting a source through an OAIRecord pointer still
    // destroys the strings and dates held here.
    ~OAISource() override;

    QJsonObject asJsonObject() const override;
    void fromJsonObject(const QJsonObject &json) override;
    bool isSet() const override;

    // The bool has no third state: false by itself can't tell an offline source from one whose
    // state wasn't given. is_online_Set() is the separate question to ask.
    bool isOnline() const;
    void setOnline(const bool &online);
    bool is_online_Set() const;
    bool is_online_Valid() const;

    qint32 getAudioNumChannels() const;
    void setAudioNumChannels(const qint32 &audio_num_channels);
    bool is_audio_num_channels_Set() const;
    bool is_audio_num_channels_Valid() const;

    qint32 getAudioNumSamplesPerChannel() const;
    void setAudioNumSamplesPerChannel(const qint32 &audio_num_samples_per_channel);
    bool is_audio_num_samples_per_channel_Set() const;
    bool is_audio_num_samples_per_channel_Valid() const;

    bool isAudioPresent() const;
    void setAudioPresent(const bool &audio_present);
    bool is_audio_present_Set() const;
    bool is_audio_present_Valid() const;

    qint32 getAudioSampleRate() const;
    void setAudioSampleRate(const qint32 &audio_sample_rate);
    bool is_audio_sample_rate_Set() const;
    bool is_audio_sample_rate_Valid() const;

    bool isInUse() const;
    void setInUse(const bool &in_use);
    bool is_in_use_Set() const;
    bool is_in_use_Valid() const;

    QString getMetadata() const;
    void setMetadata(const QString &metadata);
    bool is_metadata_Set() const;
    bool is_metadata_Valid() const;

    QString getName() const;
    void setName(const QString &name);
    bool is_name_Set() const;
    bool is_name_Valid() const;

    QString getUrl() const;
    void setUrl(const QString &url);
    bool is_url_Set() const;
    bool is_url_Valid() const;

    QString getVideoColorSpace() const;
    void setVideoColorSpace(const QString &video_color_space);
    bool is_video_color_space_Set() const;
    bool is_video_color_space_Valid() const;

    QString getVideoFormat() const;
    void setVideoFormat(const QString &video_format);
    bool is_video_format_Set() const;
    bool is_video_format_Valid() const;

    // Signed, so a four-byte code whose top byte is 0x80 or more reads as negative; 0x80000000,
    // for instance, comes out as -2147483648. Convert to quint32 before shifting the bytes apart.
    qint32 getVideoFourcc() const;
    void setVideoFourcc(const qint32 &video_fourcc);
    bool is_video_fourcc_Set() const;
    bool is_video_fourcc_Valid() const;

    qint32 getVideoFrameType() const;
    void setVideoFrameType(const qint32 &video_frame_type);
    bool is_video_frame_type_Set() const;
    bool is_video_frame_type_Valid() const;

    QDateTime getLastSeenTimestamp() const;
    void setLastSeenTimestamp(const QDateTime &last_seen_timestamp);
    bool is_last_seen_timestamp_Set() const;
    bool is_last_seen_timestamp_Valid() const;

    QDateTime getLastMetadataUpdateTimestamp() const;
    void setLastMetadataUpdateTimestamp(const QDateTime &last_metadata_update_timestamp);
    bool is_last_metadata_update_timestamp_Set() const;
    bool is_last_metadata_update_timestamp_Valid() const;

private:
    void initializeModel();

    // Each field is stored as a value followed by an _isSet and an _isValid flag. The flags are
    // kept apart from the value because false, 0 and an empty string can all be genuine values.
    bool m_online;
    bool m_online_isSet;
    bool m_online_isValid;

    qint32 m_audio_num_channels;
    bool m_audio_num_channels_isSet;
    bool m_audio_num_channels_isValid;

    qint32 m_audio_num_samples_per_channel;
    bool m_audio_num_samples_per_channel_isSet;
    bool m_audio_num_samples_per_channel_isValid;

    bool m_audio_present;
    bool m_audio_present_isSet;
    bool m_audio_present_isValid;

    qint32 m_audio_sample_rate;
    bool m_audio_sample_rate_isSet;
    bool m_audio_sample_rate_isValid;

    bool m_in_use;
    bool m_in_use_isSet;
    bool m_in_use_isValid;

    QString m_metadata;
    bool m_metadata_isSet;
    bool m_metadata_isValid;

    QString m_name;
    bool m_name_isSet;
    bool m_name_isValid;

    QString m_url;
    bool m_url_isSet;
    bool m_url_isValid;

    QString m_video_color_space;
    bool m_video_color_space_isSet;
    bool m_video_color_space_isValid;

    QString m_video_format;
    bool m_video_format_isSet;
    bool m_video_format_isValid;

    qint32 m_video_fourcc;
    bool m_video_fourcc_isSet;
    bool m_video_fourcc_isValid;

    qint32 m_video_frame_type;
    bool m_video_frame_type_isSet;
    bool m_video_frame_type_isValid;

    // A default-constructed QDateTime is null, and its own isValid() returns false. That state
    // belongs to the QDateTime and is distinct from the m_last_seen_timestamp_isValid flag beside
    // it.
    QDateTime m_last_seen_timestamp;
    bool m_last_seen_timestamp_isSet;
    bool m_last_seen_timestamp_isValid;

    QDateTime m_last_metadata_update_timestamp;
    bool m_last_metadata_update_timestamp_isSet;
    bool m_last_metadata_update_timestamp_isValid;
};

}  // namespace OpenAPI

// Lets a QVariant carry an OAISource by value. The macro specialises a Qt template, so it has to
// stand outside the OpenAPI namespace, after the complete class, and with the fully qualified
// name.
Q_DECLARE_METATYPE(OpenAPI::OAISource)
