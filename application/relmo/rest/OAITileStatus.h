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
#include "OAITileAddress.h"

namespace OpenAPI {

// Live status of one tile's channel.
class OAITileStatus : public OAITileAddress {
public:
    // The number and bool members below have no default initialisers, so any value this
    // constructor's definition leaves out stays indeterminate. A new field has to be added there
    // as well as here.
    OAITileStatus();
    explicit OAITileStatus(const QString &json);
    ~OAITileStatus() override;

    // This replaces the version inherited from OAITileAddress instead of adding to it, so the
    // address fields appear in the result only if the definition writes them or calls the base.
    // The same goes for fromJsonObject and isSet.
    QJsonObject asJsonObject() const override;
    void fromJsonObject(const QJsonObject &json) override;
    bool isSet() const override;

    // The getter returns the bare number and cannot tell a reading of 0.0 from a field that was
    // never given; is_cpu_app_Set makes that difference.
    double getCpuApp() const;
    void setCpuApp(const double &cpu_app);
    bool is_cpu_app_Set() const;
    bool is_cpu_app_Valid() const;

    double getCpuTotal() const;
    void setCpuTotal(const double &cpu_total);
    bool is_cpu_total_Set() const;
    bool is_cpu_total_Valid() const;

    // Signed, so a drift in either direction fits, and 0 is a reading of its own rather than a
    // mark for no data.
    qint32 getNdiAudioDrift() const;
    void setNdiAudioDrift(const qint32 &ndi_audio_drift);
    bool is_ndi_audio_drift_Set() const;
    bool is_ndi_audio_drift_Valid() const;

    QString getNdiInputWarning() const;
    void setNdiInputWarning(const QString &ndi_input_warning);
    bool is_ndi_input_warning_Set() const;
    bool is_ndi_input_warning_Valid() const;

    qint32 getNdiVideoDrift() const;
    void setNdiVideoDrift(const qint32 &ndi_video_drift);
    bool is_ndi_video_drift_Set() const;
    bool is_ndi_video_drift_Valid() const;

    QString getNdiVideoFormat() const;
    void setNdiVideoFormat(const QString &ndi_video_format);
    bool is_ndi_video_format_Set() const;
    bool is_ndi_video_format_Valid() const;

    QString getSdiVideoFormat() const;
    void setSdiVideoFormat(const QString &sdi_video_format);
    bool is_sdi_video_format_Set() const;
    bool is_sdi_video_format_Valid() const;

    // Kept as text and apart from the frame number; nothing in this interface derives one from the
    // other, so whoever fills the status sets both.
    QString getTimecode() const;
    void setTimecode(const QString &timecode);
    bool is_timecode_Set() const;
    bool is_timecode_Valid() const;

    // A qint32 ends at 2,147,483,647. Counting up from zero at 60 frames a second, that lasts
    // about 35.8 million seconds, or some 414 days.
    qint32 getFrameNumber() const;
    void setFrameNumber(const qint32 &frame_number);
    bool is_frame_number_Set() const;
    bool is_frame_number_Valid() const;

    qint32 getFramesDropped() const;
    void setFramesDropped(const qint32 &frames_dropped);
    bool is_frames_dropped_Set() const;
    bool is_frames_dropped_Valid() const;

    qint32 getBufferLevel() const;
    void setBufferLevel(const qint32 &buffer_level);
    bool is_buffer_level_Set() const;
    bool is_buffer_level_Valid() const;

    // A default-constructed QDateTime is null and its own isValid() is false; that is a separate
    // matter from is_last_update_timestamp_Valid, which belongs to the field and not to the date.
    QDateTime getLastUpdateTimestamp() const;
    void setLastUpdateTimestamp(const QDateTime &last_update_timestamp);
    bool is_last_update_timestamp_Set() const;
    bool is_last_update_timestamp_Valid() const;

    // Returns the value itself, though the name reads like the flag calls; is_on_preview_Set tells
    // whether a value was given. A false here can therefore mean off preview or not known.
    bool isOnPreview() const;
    void setOnPreview(const bool &on_preview);
    bool is_on_preview_Set() const;
    bool is_on_preview_Valid() const;

    bool isOnProgram() const;
    void setOnProgram(const bool &on_program);
    bool is_on_program_Set() const;
    bool is_on_program_Valid() const;

    // The network counters are 64 bits wide, since a qint32 could not count past 2,147,483,647.
    // Received and sent, dropped and errors, A and B make 2 x 2 x 2 = 8 counters, each with its
    // own flags and with no total kept.
    qint64 getNetRxDroppedA() const;
    void setNetRxDroppedA(const qint64 &net_rx_dropped_a);
    bool is_net_rx_dropped_a_Set() const;
    bool is_net_rx_dropped_a_Valid() const;

    qint64 getNetRxDroppedB() const;
    void setNetRxDroppedB(const qint64 &net_rx_dropped_b);
    bool is_net_rx_dropped_b_Set() const;
    bool is_net_rx_dropped_b_Valid() const;

    qint64 getNetTxDroppedA() const;
    void setNetTxDroppedA(const qint64 &net_tx_dropped_a);
    bool is_net_tx_dropped_a_Set() const;
    bool is_net_tx_dropped_a_Valid() const;

    qint64 getNetTxDroppedB() const;
    void setNetTxDroppedB(const qint64 &net_tx_dropped_b);
    bool is_net_tx_dropped_b_Set() const;
    bool is_net_tx_dropped_b_Valid() const;

    qint64 getNetRxErrorsA() const;
    void setNetRxErrorsA(const qint64 &net_rx_errors_a);
    bool is_net_rx_errors_a_Set() const;
    bool is_net_rx_errors_a_Valid() const;

    qint64 getNetRxErrorsB() const;
    void setNetRxErrorsB(const qint64 &net_rx_errors_b);
    bool is_net_rx_errors_b_Set() const;
    bool is_net_rx_errors_b_Valid() const;

    qint64 getNetTxErrorsA() const;
    void setNetTxErrorsA(const qint64 &net_tx_errors_a);
    bool is_net_tx_errors_a_Set() const;
    bool is_net_tx_errors_a_Valid() const;

    qint64 getNetTxErrorsB() const;
    void setNetTxErrorsB(const qint64 &net_tx_errors_b);
    bool is_net_tx_errors_b_Set() const;
    bool is_net_tx_errors_b_Valid() const;

    // Beyond the base field list, added by an issue: a channel restarting for a settings change
    // says so, so the pages do not take its pause for a lost input.
    bool isRestarting() const;
    void setRestarting(const bool &restarting);
    bool is_restarting_Set() const;
    bool is_restarting_Valid() const;

    // Beyond the base field list, added by an issue: the pages draw one meter per channel the
    // output carries, which only the latest audio block knows.
    qint32 getAudioChannels() const;
    void setAudioChannels(const qint32 &audio_channels);
    bool is_audio_channels_Set() const;
    bool is_audio_channels_Valid() const;

private:
    // Not virtual, so a call from a constructor runs exactly this version.
    void initializeModel();

    // Every field is kept as three members: the value, isSet and isValid. The value alone carries
    // no sign of absence, so code that changes it has to keep the flags in step.
    double m_cpu_app;
    bool m_cpu_app_isSet;
    bool m_cpu_app_isValid;

    double m_cpu_total;
    bool m_cpu_total_isSet;
    bool m_cpu_total_isValid;

    qint32 m_ndi_audio_drift;
    bool m_ndi_audio_drift_isSet;
    bool m_ndi_audio_drift_isValid;

    QString m_ndi_input_warning;
    bool m_ndi_input_warning_isSet;
    bool m_ndi_input_warning_isValid;

    qint32 m_ndi_video_drift;
    bool m_ndi_video_drift_isSet;
    bool m_ndi_video_drift_isValid;

    QString m_ndi_video_format;
    bool m_ndi_video_format_isSet;
    bool m_ndi_video_format_isValid;

    QString m_sdi_video_format;
    bool m_sdi_video_format_isSet;
    bool m_sdi_video_format_isValid;

    QString m_timecode;
    bool m_timecode_isSet;
    bool m_timecode_isValid;

    qint32 m_frame_number;
    bool m_frame_number_isSet;
    bool m_frame_number_isValid;

    qint32 m_frames_dropped;
    bool m_frames_dropped_isSet;
    bool m_frames_dropped_isValid;

    qint32 m_buffer_level;
    bool m_buffer_level_isSet;
    bool m_buffer_level_isValid;

    QDateTime m_last_update_timestamp;
    bool m_last_update_timestamp_isSet;
    bool m_last_update_timestamp_isValid;

    bool m_on_preview;
    bool m_on_preview_isSet;
    bool m_on_preview_isValid;

    bool m_on_program;
    bool m_on_program_isSet;
    bool m_on_program_isValid;

    qint64 m_net_rx_dropped_a;
    bool m_net_rx_dropped_a_isSet;
    bool m_net_rx_dropped_a_isValid;

    qint64 m_net_rx_dropped_b;
    bool m_net_rx_dropped_b_isSet;
    bool m_net_rx_dropped_b_isValid;

    qint64 m_net_tx_dropped_a;
    bool m_net_tx_dropped_a_isSet;
    bool m_net_tx_dropped_a_isValid;

    qint64 m_net_tx_dropped_b;
    bool m_net_tx_dropped_b_isSet;
    bool m_net_tx_dropped_b_isValid;

    qint64 m_net_rx_errors_a;
    bool m_net_rx_errors_a_isSet;
    bool m_net_rx_errors_a_isValid;

    qint64 m_net_rx_errors_b;
    bool m_net_rx_errors_b_isSet;
    bool m_net_rx_errors_b_isValid;

    qint64 m_net_tx_errors_a;
    bool m_net_tx_errors_a_isSet;
    bool m_net_tx_errors_a_isValid;

    qint64 m_net_tx_errors_b;
    bool m_net_tx_errors_b_isSet;
    bool m_net_tx_errors_b_isValid;
    // Members are initialised in the order they are declared, whatever order an initialiser list
    // uses, so moving a field here calls for moving it there too.
    bool m_restarting;
    bool m_restarting_isSet;
    bool m_restarting_isValid;
    qint32 m_audio_channels;
    bool m_audio_channels_isSet;
    bool m_audio_channels_isValid;
};

}  // namespace OpenAPI

// Stands outside the namespace with the full name because the macro specialises a Qt template at
// global scope. It lets a status travel in a QVariant, and needs the public default constructor,
// copying and destructor.
Q_DECLARE_METATYPE(OpenAPI::OAITileStatus)
