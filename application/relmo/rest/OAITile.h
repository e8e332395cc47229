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
#include "OAIAudioReferenceLevel.h"
#include "OAIFourKTransport.h"
#include "OAINdiInTimecode.h"
#include "OAINdiOutPixelFormat.h"
#include "OAISdiInTimecodeSource.h"
#include "OAISdiOutPixelFormat.h"
#include "OAITestPatternChoice.h"
#include "OAIVideoConvertChoice.h"

namespace OpenAPI {

// Configuration of one tile (channel).
class OAITile : public OAIRecord {
public:
    // The plain bool members below have no initialiser in the class, so the constructor has to
    // give each of them a value. A field added here and forgotten there would start with an
    // indeterminate flag.
    OAITile();
    // Being explicit, this keeps a QString from turning silently into a tile, for instance when
    // text is passed to a function that takes a const OAITile &.
    explicit OAITile(const QString &json);
    ~OAITile() override;

    // These overrides let code that holds only an OAIRecord reference reach the tile's own fields.
    // A new field has to be handled in both directions, or it is lost either on reading or on
    // writing.
    QJsonObject asJsonObject() const override;
    void fromJsonObject(const QJsonObject &json) override;
    // Answers for the record as a whole, while the is_..._Set() methods answer for one field.
    bool isSet() const override;

    // A result of false does not tell whether audio was switched off or the field was not given;
    // is_audio_enabled_Set() tells these apart. The other bool fields need the same care.
    bool isAudioEnabled() const;
    void setAudioEnabled(const bool &audio_enabled);
    bool is_audio_enabled_Set() const;
    bool is_audio_enabled_Valid() const;

    // Returned by value, so changing the result leaves the tile as it was; a changed level has to
    // be handed back through the setter.
    OAIAudioReferenceLevel getAudioReferenceLevel() const;
    void setAudioReferenceLevel(const OAIAudioReferenceLevel &audio_reference_level);
    bool is_audio_reference_level_Set() const;
    bool is_audio_reference_level_Valid() const;

    QString getDefaultHdDescription() const;
    void setDefaultHdDescription(const QString &default_hd_description);
    bool is_default_hd_description_Set() const;
    bool is_default_hd_description_Valid() const;

    QString getDefaultVpkDescription() const;
    void setDefaultVpkDescription(const QString &default_vpk_description);
    bool is_default_vpk_description_Set() const;
    bool is_default_vpk_description_Valid() const;

    // The field is spelled default4k_description, with no underscore before 4k, unlike
    // default_hd_description. Its flags and is_ methods follow that spelling.
    QString getDefault4kDescription() const;
    void setDefault4kDescription(const QString &default4k_description);
    bool is_default4k_description_Set() const;
    bool is_default4k_description_Valid() const;

    QString getDescription() const;
    void setDescription(const QString &description);
    bool is_description_Set() const;
    bool is_description_Valid() const;

    // This field has its own storage beside the audio, video, test pattern and frame sync
    // switches, and no method declared here combines them.
    bool isEnabled() const;
    void setEnabled(const bool &enabled);
    bool is_enabled_Set() const;
    bool is_enabled_Valid() const;

    OAIFourKTransport getFourkTransport() const;
    void setFourkTransport(const OAIFourKTransport &fourk_transport);
    bool is_fourk_transport_Set() const;
    bool is_fourk_transport_Valid() const;

    QString getNdiLabel() const;
    void setNdiLabel(const QString &ndi_label);
    bool is_ndi_label_Set() const;
    bool is_ndi_label_Valid() const;

    // The NDI and SDI output pixel formats are two separate classes, so each needs its own
    // variable in calling code.
    OAINdiOutPixelFormat getNdiOutPixelFormat() const;
    void setNdiOutPixelFormat(const OAINdiOutPixelFormat &ndi_out_pixel_format);
    bool is_ndi_out_pixel_format_Set() const;
    bool is_ndi_out_pixel_format_Valid() const;

    QString getNdiSource() const;
    void setNdiSource(const QString &ndi_source);
    bool is_ndi_source_Set() const;
    bool is_ndi_source_Valid() const;

    // The type name does not mention NDI input, only the field name does. It is the one field of
    // this class with that type.
    OAIVideoConvertChoice getNdiInVideoConvertChoice() const;
    void setNdiInVideoConvertChoice(const OAIVideoConvertChoice &ndi_in_video_convert_choice);
    bool is_ndi_in_video_convert_choice_Set() const;
    bool is_ndi_in_video_convert_choice_Valid() const;

    OAINdiInTimecode getNdiInTimecode() const;
    void setNdiInTimecode(const OAINdiInTimecode &ndi_in_timecode);
    bool is_ndi_in_timecode_Set() const;
    bool is_ndi_in_timecode_Valid() const;

    OAISdiOutPixelFormat getSdiOutPixelFormat() const;
    void setSdiOutPixelFormat(const OAISdiOutPixelFormat &sdi_out_pixel_format);
    bool is_sdi_out_pixel_format_Set() const;
    bool is_sdi_out_pixel_format_Valid() const;

    OAISdiInTimecodeSource getSdiInTimecodeSource() const;
    void setSdiInTimecodeSource(const OAISdiInTimecodeSource &sdi_in_timecode_source);
    bool is_sdi_in_timecode_source_Set() const;
    bool is_sdi_in_timecode_source_Valid() const;

    // The switch and the choice of pattern are two fields with separate flags, so code that needs
    // both has to look at both.
    bool isTestPatternEnabled() const;
    void setTestPatternEnabled(const bool &test_pattern_enabled);
    bool is_test_pattern_enabled_Set() const;
    bool is_test_pattern_enabled_Valid() const;

    OAITestPatternChoice getTestPatternChoice() const;
    void setTestPatternChoice(const OAITestPatternChoice &test_pattern_choice);
    bool is_test_pattern_choice_Set() const;
    bool is_test_pattern_choice_Valid() const;

    bool isVideoEnabled() const;
    void setVideoEnabled(const bool &video_enabled);
    bool is_video_enabled_Set() const;
    bool is_video_enabled_Valid() const;

    bool isFrameSyncEnabled() const;
    void setFrameSyncEnabled(const bool &frame_sync_enabled);
    bool is_frame_sync_enabled_Set() const;
    bool is_frame_sync_enabled_Valid() const;

private:
    // Code outside the class cannot call this; to start afresh it makes a new tile.
    void initializeModel();

    // Each field is kept as a value with two flags. The value alone is not enough, because false
    // is also a proper setting and could not stand for a missing one.
    bool m_audio_enabled;
    bool m_audio_enabled_isSet;
    bool m_audio_enabled_isValid;

    // Held by value, so the full class definition is needed here and a forward declaration would
    // not do in place of the include.
    OAIAudioReferenceLevel m_audio_reference_level;
    bool m_audio_reference_level_isSet;
    bool m_audio_reference_level_isValid;

    // A QString starts out null and reports itself empty, so only the flag separates text that was
    // never given from text given as empty.
    QString m_default_hd_description;
    bool m_default_hd_description_isSet;
    bool m_default_hd_description_isValid;

    QString m_default_vpk_description;
    bool m_default_vpk_description_isSet;
    bool m_default_vpk_description_isValid;

    QString m_default4k_description;
    bool m_default4k_description_isSet;
    bool m_default4k_description_isValid;

    QString m_description;
    bool m_description_isSet;
    bool m_description_isValid;

    bool m_enabled;
    bool m_enabled_isSet;
    bool m_enabled_isValid;

    OAIFourKTransport m_fourk_transport;
    bool m_fourk_transport_isSet;
    bool m_fourk_transport_isValid;

    QString m_ndi_label;
    bool m_ndi_label_isSet;
    bool m_ndi_label_isValid;

    OAINdiOutPixelFormat m_ndi_out_pixel_format;
    bool m_ndi_out_pixel_format_isSet;
    bool m_ndi_out_pixel_format_isValid;

    QString m_ndi_source;
    bool m_ndi_source_isSet;
    bool m_ndi_source_isValid;

    OAIVideoConvertChoice m_ndi_in_video_convert_choice;
    bool m_ndi_in_video_convert_choice_isSet;
    bool m_ndi_in_video_convert_choice_isValid;

    OAINdiInTimecode m_ndi_in_timecode;
    bool m_ndi_in_timecode_isSet;
    bool m_ndi_in_timecode_isValid;

    OAISdiOutPixelFormat m_sdi_out_pixel_format;
    bool m_sdi_out_pixel_format_isSet;
    bool m_sdi_out_pixel_format_isValid;

    OAISdiInTimecodeSource m_sdi_in_timecode_source;
    bool m_sdi_in_timecode_source_isSet;
    bool m_sdi_in_timecode_source_isValid;

    bool m_test_pattern_enabled;
    bool m_test_pattern_enabled_isSet;
    bool m_test_pattern_enabled_isValid;

    OAITestPatternChoice m_test_pattern_choice;
    bool m_test_pattern_choice_isSet;
    bool m_test_pattern_choice_isValid;

    bool m_video_enabled;
    bool m_video_enabled_isSet;
    bool m_video_enabled_isValid;

    bool m_frame_sync_enabled;
    bool m_frame_sync_enabled_isSet;
    bool m_frame_sync_enabled_isValid;
};

}  // namespace OpenAPI

// Lets a tile be stored in a QVariant. The macro has to stand outside the namespace, with the
// qualified name, and needs the public default constructor, copy constructor and destructor.
Q_DECLARE_METATYPE(OpenAPI::OAITile)
