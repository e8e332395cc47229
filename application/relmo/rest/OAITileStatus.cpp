// One class per schema of openapi.yaml, field for field; keep the two in
// agreement (tests/relmo_rest checks that they are).

#include "OAITileStatus.h"

namespace OpenAPI {

// Numbers and switches are given zero or false here because plain members would otherwise be
// indeterminate. The strings and the date-time are not listed with a value, since their own
// default constructors run. The getters therefore return defined values even before anything has
// been set or read.
OAITileStatus::OAITileStatus()
    : m_cpu_app(0.0),
      m_cpu_app_isSet(false),
      m_cpu_app_isValid(false),
      m_cpu_total(0.0),
      m_cpu_total_isSet(false),
      m_cpu_total_isValid(false),
      m_ndi_audio_drift(0),
      m_ndi_audio_drift_isSet(false),
      m_ndi_audio_drift_isValid(false),
      m_ndi_input_warning_isSet(false),
      m_ndi_input_warning_isValid(false),
      m_ndi_video_drift(0),
      m_ndi_video_drift_isSet(false),
      m_ndi_video_drift_isValid(false),
      m_ndi_video_format_isSet(false),
      m_ndi_video_format_isValid(false),
      m_sdi_video_format_isSet(false),
      m_sdi_video_format_isValid(false),
      m_timecode_isSet(false),
      m_timecode_isValid(false),
      m_frame_number(0),
      m_frame_number_isSet(false),
      m_frame_number_isValid(false),
      m_frames_dropped(0),
      m_frames_dropped_isSet(false),
      m_frames_dropped_isValid(false),
      m_buffer_level(0),
      m_buffer_level_isSet(false),
      m_buffer_level_isValid(false),
      m_last_update_timestamp_isSet(false),
      m_last_update_timestamp_isValid(false),
      m_on_preview(false),
      m_on_preview_isSet(false),
      m_on_preview_isValid(false),
      m_on_program(false),
      m_on_program_isSet(false),
      m_on_program_isValid(false),
      m_net_rx_dropped_a(0),
      m_net_rx_dropped_a_isSet(false),
      m_net_rx_dropped_a_isValid(false),
      m_net_rx_dropped_b(0),
      m_net_rx_dropped_b_isSet(false),
      m_net_rx_dropped_b_isValid(false),
      m_net_tx_dropped_a(0),
      m_net_tx_dropped_a_isSet(false),
      m_net_tx_dropped_a_isValid(false),
      m_net_tx_dropped_b(0),
      m_net_tx_dropped_b_isSet(false),
      m_net_tx_dropped_b_isValid(false),
      m_net_rx_errors_a(0),
      m_net_rx_errors_a_isSet(false),
      m_net_rx_errors_a_isValid(false),
      m_net_rx_errors_b(0),
      m_net_rx_errors_b_isSet(false),
      m_net_rx_errors_b_isValid(false),
      m_net_tx_errors_a(0),
      m_net_tx_errors_a_isSet(false),
      m_net_tx_errors_a_isValid(false),
      m_net_tx_errors_b(0),
      m_net_tx_errors_b_isSet(false),
      m_net_tx_errors_b_isValid(false),
      m_restarting(false),
      m_restarting_isSet(false),
      m_restarting_isValid(false),
      m_audio_channels(0),
      m_audio_channels_isSet(false),
      m_audio_channels_isValid(false)
{
    // This name hides the initializeModel() of OAITileAddress, so only the status flags are
    // cleared here. The address flags were dealt with when the base part was constructed.
    initializeModel();
}

// Delegating first matters: every member has a defined value before parsing begins, so a field
// that the text does not supply still reads as zero, false or empty.
OAITileStatus::OAITileStatus(const QString &json)
    : OAITileStatus()
{
    this->fromJson(json);
}

OAITileStatus::~OAITileStatus() = default;

// Besides its accessors, a new status field needs an entry in the constructor's list, here, in
// fromJsonObject(), in asJsonObject() and in isSet(). If it were missing from asJsonObject(), for
// example, it would be read but would vanish from the output.
void OAITileStatus::initializeModel()
{
    // The values keep what they held, so a getter could still return an old number after this; the
    // set flag is what tells whether that number counts.
    m_cpu_app_isSet = false;
    m_cpu_app_isValid = false;
    m_cpu_total_isSet = false;
    m_cpu_total_isValid = false;
    m_ndi_audio_drift_isSet = false;
    m_ndi_audio_drift_isValid = false;
    m_ndi_input_warning_isSet = false;
    m_ndi_input_warning_isValid = false;
    m_ndi_video_drift_isSet = false;
    m_ndi_video_drift_isValid = false;
    m_ndi_video_format_isSet = false;
    m_ndi_video_format_isValid = false;
    m_sdi_video_format_isSet = false;
    m_sdi_video_format_isValid = false;
    m_timecode_isSet = false;
    m_timecode_isValid = false;
    m_frame_number_isSet = false;
    m_frame_number_isValid = false;
    m_frames_dropped_isSet = false;
    m_frames_dropped_isValid = false;
    m_buffer_level_isSet = false;
    m_buffer_level_isValid = false;
    m_last_update_timestamp_isSet = false;
    m_last_update_timestamp_isValid = false;
    m_on_preview_isSet = false;
    m_on_preview_isValid = false;
    m_on_program_isSet = false;
    m_on_program_isValid = false;
    m_net_rx_dropped_a_isSet = false;
    m_net_rx_dropped_a_isValid = false;
    m_net_rx_dropped_b_isSet = false;
    m_net_rx_dropped_b_isValid = false;
    m_net_tx_dropped_a_isSet = false;
    m_net_tx_dropped_a_isValid = false;
    m_net_tx_dropped_b_isSet = false;
    m_net_tx_dropped_b_isValid = false;
    m_net_rx_errors_a_isSet = false;
    m_net_rx_errors_a_isValid = false;
    m_net_rx_errors_b_isSet = false;
    m_net_rx_errors_b_isValid = false;
    m_net_tx_errors_a_isSet = false;
    m_net_tx_errors_a_isValid = false;
    m_net_tx_errors_b_isSet = false;
    m_net_tx_errors_b_isValid = false;
    m_restarting_isSet = false;
    m_restarting_isValid = false;
    m_audio_channels_isSet = false;
    m_audio_channels_isValid = false;
}

void OAITileStatus::fromJsonObject(const QJsonObject &json)
{
    // Begins the read for the address and the status fields together, which is why the base
    // class's fromJsonObject() is not called from here.
    beginRead();
    readTileAddress(json);
    // The value and both flags in a call must belong to the same field. The flags are all bool and
    // many values share a type, so a mixed-up argument would still compile.
    readField(json, QStringLiteral("cpuApp"), m_cpu_app, m_cpu_app_isSet, m_cpu_app_isValid);
    readField(json, QStringLiteral("cpuTotal"), m_cpu_total, m_cpu_total_isSet, m_cpu_total_isValid);
    readField(json, QStringLiteral("ndiAudioDrift"), m_ndi_audio_drift, m_ndi_audio_drift_isSet, m_ndi_audio_drift_isValid);
    readField(json, QStringLiteral("ndiInputWarning"), m_ndi_input_warning, m_ndi_input_warning_isSet, m_ndi_input_warning_isValid);
    readField(json, QStringLiteral("ndiVideoDrift"), m_ndi_video_drift, m_ndi_video_drift_isSet, m_ndi_video_drift_isValid);
    readField(json, QStringLiteral("ndiVideoFormat"), m_ndi_video_format, m_ndi_video_format_isSet, m_ndi_video_format_isValid);
    readField(json, QStringLiteral("sdiVideoFormat"), m_sdi_video_format, m_sdi_video_format_isSet, m_sdi_video_format_isValid);
    readField(json, QStringLiteral("timecode"), m_timecode, m_timecode_isSet, m_timecode_isValid);
    readField(json, QStringLiteral("frameNumber"), m_frame_number, m_frame_number_isSet, m_frame_number_isValid);
    readField(json, QStringLiteral("framesDropped"), m_frames_dropped, m_frames_dropped_isSet, m_frames_dropped_isValid);
    readField(json, QStringLiteral("bufferLevel"), m_buffer_level, m_buffer_level_isSet, m_buffer_level_isValid);
    // The member is a QDateTime, so the conversion from JSON is picked by the argument type and no
    // format is named here.
    readField(json, QStringLiteral("lastUpdateTimestamp"), m_last_update_timestamp, m_last_update_timestamp_isSet, m_last_update_timestamp_isValid);
    readField(json, QStringLiteral("onPreview"), m_on_preview, m_on_preview_isSet, m_on_preview_isValid);
    readField(json, QStringLiteral("onProgram"), m_on_program, m_on_program_isSet, m_on_program_isValid);
    // The keys end in a capital A or B, while the members end in _a or _b. These eight counters
    // are qint64, unlike framesDropped above, which is qint32.
    readField(json, QStringLiteral("netRxDroppedA"), m_net_rx_dropped_a, m_net_rx_dropped_a_isSet, m_net_rx_dropped_a_isValid);
    readField(json, QStringLiteral("netRxDroppedB"), m_net_rx_dropped_b, m_net_rx_dropped_b_isSet, m_net_rx_dropped_b_isValid);
    readField(json, QStringLiteral("netTxDroppedA"), m_net_tx_dropped_a, m_net_tx_dropped_a_isSet, m_net_tx_dropped_a_isValid);
    readField(json, QStringLiteral("netTxDroppedB"), m_net_tx_dropped_b, m_net_tx_dropped_b_isSet, m_net_tx_dropped_b_isValid);
    readField(json, QStringLiteral("netRxErrorsA"), m_net_rx_errors_a, m_net_rx_errors_a_isSet, m_net_rx_errors_a_isValid);
    readField(json, QStringLiteral("netRxErrorsB"), m_net_rx_errors_b, m_net_rx_errors_b_isSet, m_net_rx_errors_b_isValid);
    readField(json, QStringLiteral("netTxErrorsA"), m_net_tx_errors_a, m_net_tx_errors_a_isSet, m_net_tx_errors_a_isValid);
    readField(json, QStringLiteral("netTxErrorsB"), m_net_tx_errors_b, m_net_tx_errors_b_isSet, m_net_tx_errors_b_isValid);
    readField(json, QStringLiteral("restarting"), m_restarting, m_restarting_isSet, m_restarting_isValid);
    readField(json, QStringLiteral("audioChannels"), m_audio_channels, m_audio_channels_isSet, m_audio_channels_isValid);
    // Has to come last, because the address was read as it stood: a tileIdx of 9 in the JSON
    // becomes 3 here. The call is virtual, so a derived class can add limits of its own.
    this->applyMinMaxConstraints();
}

QJsonObject OAITileStatus::asJsonObject() const
{
    // Starts from the address object, so the indices and the status fields end up side by side in
    // one flat object and not in a nested one.
    QJsonObject obj = OAITileAddress::asJsonObject();
    // A load of 0.0 is written when it was set. Testing the value in place of the flag would make
    // an idle reading look like a missing one.
    if (m_cpu_app_isSet)
        obj.insert(QStringLiteral("cpuApp"), ::OpenAPI::toJsonValue(m_cpu_app));
    if (m_cpu_total_isSet)
        obj.insert(QStringLiteral("cpuTotal"), ::OpenAPI::toJsonValue(m_cpu_total));
    if (m_ndi_audio_drift_isSet)
        obj.insert(QStringLiteral("ndiAudioDrift"), ::OpenAPI::toJsonValue(m_ndi_audio_drift));
    // The text itself is not examined, so a warning that was set to an empty string is not
    // skipped.
    if (m_ndi_input_warning_isSet)
        obj.insert(QStringLiteral("ndiInputWarning"), ::OpenAPI::toJsonValue(m_ndi_input_warning));
    if (m_ndi_video_drift_isSet)
        obj.insert(QStringLiteral("ndiVideoDrift"), ::OpenAPI::toJsonValue(m_ndi_video_drift));
    if (m_ndi_video_format_isSet)
        obj.insert(QStringLiteral("ndiVideoFormat"), ::OpenAPI::toJsonValue(m_ndi_video_format));
    if (m_sdi_video_format_isSet)
        obj.insert(QStringLiteral("sdiVideoFormat"), ::OpenAPI::toJsonValue(m_sdi_video_format));
    if (m_timecode_isSet)
        obj.insert(QStringLiteral("timecode"), ::OpenAPI::toJsonValue(m_timecode));
    if (m_frame_number_isSet)
        obj.insert(QStringLiteral("frameNumber"), ::OpenAPI::toJsonValue(m_frame_number));
    if (m_frames_dropped_isSet)
        obj.insert(QStringLiteral("framesDropped"), ::OpenAPI::toJsonValue(m_frames_dropped));
    if (m_buffer_level_isSet)
        obj.insert(QStringLiteral("bufferLevel"), ::OpenAPI::toJsonValue(m_buffer_level));
    // Depends on the set flag alone; whether the QDateTime holds a real date is not checked before
    // it is converted.
    if (m_last_update_timestamp_isSet)
        obj.insert(QStringLiteral("lastUpdateTimestamp"), ::OpenAPI::toJsonValue(m_last_update_timestamp));
    // Writing false as well lets the receiver tell a tile that is not on preview from one whose
    // state was not reported.
    if (m_on_preview_isSet)
        obj.insert(QStringLiteral("onPreview"), ::OpenAPI::toJsonValue(m_on_preview));
    if (m_on_program_isSet)
        obj.insert(QStringLiteral("onProgram"), ::OpenAPI::toJsonValue(m_on_program));
    // The key has to match the one in fromJsonObject() letter for letter, or a record written here
    // would lose the counter when it is read back.
    if (m_net_rx_dropped_a_isSet)
        obj.insert(QStringLiteral("netRxDroppedA"), ::OpenAPI::toJsonValue(m_net_rx_dropped_a));
    if (m_net_rx_dropped_b_isSet)
        obj.insert(QStringLiteral("netRxDroppedB"), ::OpenAPI::toJsonValue(m_net_rx_dropped_b));
    if (m_net_tx_dropped_a_isSet)
        obj.insert(QStringLiteral("netTxDroppedA"), ::OpenAPI::toJsonValue(m_net_tx_dropped_a));
    if (m_net_tx_dropped_b_isSet)
        obj.insert(QStringLiteral("netTxDroppedB"), ::OpenAPI::toJsonValue(m_net_tx_dropped_b));
    if (m_net_rx_errors_a_isSet)
        obj.insert(QStringLiteral("netRxErrorsA"), ::OpenAPI::toJsonValue(m_net_rx_errors_a));
    if (m_net_rx_errors_b_isSet)
        obj.insert(QStringLiteral("netRxErrorsB"), ::OpenAPI::toJsonValue(m_net_rx_errors_b));
    if (m_net_tx_errors_a_isSet)
        obj.insert(QStringLiteral("netTxErrorsA"), ::OpenAPI::toJsonValue(m_net_tx_errors_a));
    if (m_net_tx_errors_b_isSet)
        obj.insert(QStringLiteral("netTxErrorsB"), ::OpenAPI::toJsonValue(m_net_tx_errors_b));
    if (m_restarting_isSet)
        obj.insert(QStringLiteral("restarting"), ::OpenAPI::toJsonValue(m_restarting));
    if (m_audio_channels_isSet)
        obj.insert(QStringLiteral("audioChannels"), ::OpenAPI::toJsonValue(m_audio_channels));
    // QJsonObject keeps its keys sorted, so the order of the tests above has no effect on the
    // output.
    return obj;
}

double OAITileStatus::getCpuApp() const
{
    return m_cpu_app;
}

// Takes the number as it comes, with no range check, unlike the index setters of the address. A
// caller that needs limits has to apply them first.
void OAITileStatus::setCpuApp(const double &cpu_app)
{
    m_cpu_app = cpu_app;
    m_cpu_app_isSet = true;
}

bool OAITileStatus::is_cpu_app_Set() const
{
    return m_cpu_app_isSet;
}

// Reports the flag that is handed to readField(). The setter does not raise it, so after
// setCpuApp() on a new record this is still false while is_cpu_app_Set() is true.
bool OAITileStatus::is_cpu_app_Valid() const
{
    return m_cpu_app_isValid;
}

// Stored apart from the application's figure; nothing here checks that the total is at least as
// large.
double OAITileStatus::getCpuTotal() const
{
    return m_cpu_total;
}

void OAITileStatus::setCpuTotal(const double &cpu_total)
{
    m_cpu_total = cpu_total;
    m_cpu_total_isSet = true;
}

bool OAITileStatus::is_cpu_total_Set() const
{
    return m_cpu_total_isSet;
}

bool OAITileStatus::is_cpu_total_Valid() const
{
    return m_cpu_total_isValid;
}

// The number is signed and negative drift is kept. The 0 of a new record looks the same as a
// measured drift of 0, so ask is_ndi_audio_drift_Set() where that matters.
qint32 OAITileStatus::getNdiAudioDrift() const
{
    return m_ndi_audio_drift;
}

void OAITileStatus::setNdiAudioDrift(const qint32 &ndi_audio_drift)
{
    m_ndi_audio_drift = ndi_audio_drift;
    m_ndi_audio_drift_isSet = true;
}

bool OAITileStatus::is_ndi_audio_drift_Set() const
{
    return m_ndi_audio_drift_isSet;
}

bool OAITileStatus::is_ndi_audio_drift_Valid() const
{
    return m_ndi_audio_drift_isValid;
}

// An empty result has two meanings: no warning was ever given, or one was given as empty text.
// Only is_ndi_input_warning_Set() separates them.
QString OAITileStatus::getNdiInputWarning() const
{
    return m_ndi_input_warning;
}

void OAITileStatus::setNdiInputWarning(const QString &ndi_input_warning)
{
    m_ndi_input_warning = ndi_input_warning;
    // No setter lowers a set flag again. Passing an empty string removes the text of an earlier
    // warning, but the field still counts as set.
    m_ndi_input_warning_isSet = true;
}

bool OAITileStatus::is_ndi_input_warning_Set() const
{
    return m_ndi_input_warning_isSet;
}

bool OAITileStatus::is_ndi_input_warning_Valid() const
{
    return m_ndi_input_warning_isValid;
}

qint32 OAITileStatus::getNdiVideoDrift() const
{
    return m_ndi_video_drift;
}

// Leaves the audio drift alone, so a caller that measures both has to store both.
void OAITileStatus::setNdiVideoDrift(const qint32 &ndi_video_drift)
{
    m_ndi_video_drift = ndi_video_drift;
    m_ndi_video_drift_isSet = true;
}

bool OAITileStatus::is_ndi_video_drift_Set() const
{
    return m_ndi_video_drift_isSet;
}

bool OAITileStatus::is_ndi_video_drift_Valid() const
{
    return m_ndi_video_drift_isValid;
}

// The NDI and SDI formats are both plain strings, so exchanging the two getters would compile and
// show up only in the data.
QString OAITileStatus::getNdiVideoFormat() const
{
    return m_ndi_video_format;
}

void OAITileStatus::setNdiVideoFormat(const QString &ndi_video_format)
{
    m_ndi_video_format = ndi_video_format;
    m_ndi_video_format_isSet = true;
}

bool OAITileStatus::is_ndi_video_format_Set() const
{
    return m_ndi_video_format_isSet;
}

bool OAITileStatus::is_ndi_video_format_Valid() const
{
    return m_ndi_video_format_isValid;
}

QString OAITileStatus::getSdiVideoFormat() const
{
    return m_sdi_video_format;
}

// The text is kept as passed and is not compared with a list of known formats.
void OAITileStatus::setSdiVideoFormat(const QString &sdi_video_format)
{
    m_sdi_video_format = sdi_video_format;
    m_sdi_video_format_isSet = true;
}

bool OAITileStatus::is_sdi_video_format_Set() const
{
    return m_sdi_video_format_isSet;
}

bool OAITileStatus::is_sdi_video_format_Valid() const
{
    return m_sdi_video_format_isValid;
}

// Handed out as text; this class does not parse it or relate it to the frame number.
QString OAITileStatus::getTimecode() const
{
    return m_timecode;
}

void OAITileStatus::setTimecode(const QString &timecode)
{
    m_timecode = timecode;
    m_timecode_isSet = true;
}

bool OAITileStatus::is_timecode_Set() const
{
    return m_timecode_isSet;
}

bool OAITileStatus::is_timecode_Valid() const
{
    return m_timecode_isValid;
}

// The type holds at most 2147483647. A number raised 60 times a second would get there after
// 2147483647 / 60 seconds, about 414 days.
qint32 OAITileStatus::getFrameNumber() const
{
    return m_frame_number;
}

void OAITileStatus::setFrameNumber(const qint32 &frame_number)
{
    m_frame_number = frame_number;
    m_frame_number_isSet = true;
}

bool OAITileStatus::is_frame_number_Set() const
{
    return m_frame_number_isSet;
}

bool OAITileStatus::is_frame_number_Valid() const
{
    return m_frame_number_isValid;
}

qint32 OAITileStatus::getFramesDropped() const
{
    return m_frames_dropped;
}

// Replaces the stored count and does not add to it: after setFramesDropped(3) and then
// setFramesDropped(2), the getter returns 2.
void OAITileStatus::setFramesDropped(const qint32 &frames_dropped)
{
    m_frames_dropped = frames_dropped;
    m_frames_dropped_isSet = true;
}

bool OAITileStatus::is_frames_dropped_Set() const
{
    return m_frames_dropped_isSet;
}

bool OAITileStatus::is_frames_dropped_Valid() const
{
    return m_frames_dropped_isValid;
}

// The code fixes neither a unit nor an upper limit for the level, so the number has to be read as
// the writer meant it.
qint32 OAITileStatus::getBufferLevel() const
{
    return m_buffer_level;
}

void OAITileStatus::setBufferLevel(const qint32 &buffer_level)
{
    m_buffer_level = buffer_level;
    m_buffer_level_isSet = true;
}

bool OAITileStatus::is_buffer_level_Set() const
{
    return m_buffer_level_isSet;
}

bool OAITileStatus::is_buffer_level_Valid() const
{
    return m_buffer_level_isValid;
}

// A QDateTime that was never assigned is null and invalid, so check the set flag before comparing
// or formatting the result.
QDateTime OAITileStatus::getLastUpdateTimestamp() const
{
    return m_last_update_timestamp;
}

// None of the other setters touches the timestamp. Code that updates a status field by field has
// to call this as well, or the record keeps its earlier time.
void OAITileStatus::setLastUpdateTimestamp(const QDateTime &last_update_timestamp)
{
    m_last_update_timestamp = last_update_timestamp;
    m_last_update_timestamp_isSet = true;
}

bool OAITileStatus::is_last_update_timestamp_Set() const
{
    return m_last_update_timestamp_isSet;
}

// Not the same question as QDateTime::isValid(): this returns the record's own flag, and setting a
// proper date does not raise it.
bool OAITileStatus::is_last_update_timestamp_Valid() const
{
    return m_last_update_timestamp_isValid;
}

// Gives the state itself, while is_on_preview_Set() tells whether a state was given; the names are
// easy to mix up.
bool OAITileStatus::isOnPreview() const
{
    return m_on_preview;
}

void OAITileStatus::setOnPreview(const bool &on_preview)
{
    m_on_preview = on_preview;
    m_on_preview_isSet = true;
}

bool OAITileStatus::is_on_preview_Set() const
{
    return m_on_preview_isSet;
}

bool OAITileStatus::is_on_preview_Valid() const
{
    return m_on_preview_isValid;
}

bool OAITileStatus::isOnProgram() const
{
    return m_on_program;
}

// Does not clear the preview state, so a record can say that a tile is on preview and on program
// at once. Moving a tile from one to the other takes both setters.
void OAITileStatus::setOnProgram(const bool &on_program)
{
    m_on_program = on_program;
    m_on_program_isSet = true;
}

bool OAITileStatus::is_on_program_Set() const
{
    return m_on_program_isSet;
}

bool OAITileStatus::is_on_program_Valid() const
{
    return m_on_program_isValid;
}

// The A and B counters are separate fields and no method here adds them up, so a caller that wants
// a total for received drops has to sum the two.
qint64 OAITileStatus::getNetRxDroppedA() const
{
    return m_net_rx_dropped_a;
}

void OAITileStatus::setNetRxDroppedA(const qint64 &net_rx_dropped_a)
{
    m_net_rx_dropped_a = net_rx_dropped_a;
    m_net_rx_dropped_a_isSet = true;
}

bool OAITileStatus::is_net_rx_dropped_a_Set() const
{
    return m_net_rx_dropped_a_isSet;
}

bool OAITileStatus::is_net_rx_dropped_a_Valid() const
{
    return m_net_rx_dropped_a_isValid;
}

qint64 OAITileStatus::getNetRxDroppedB() const
{
    return m_net_rx_dropped_b;
}

// Stores the absolute number it is given. A caller that has only the increase since the last
// update must add it to getNetRxDroppedB() first.
void OAITileStatus::setNetRxDroppedB(const qint64 &net_rx_dropped_b)
{
    m_net_rx_dropped_b = net_rx_dropped_b;
    m_net_rx_dropped_b_isSet = true;
}

bool OAITileStatus::is_net_rx_dropped_b_Set() const
{
    return m_net_rx_dropped_b_isSet;
}

bool OAITileStatus::is_net_rx_dropped_b_Valid() const
{
    return m_net_rx_dropped_b_isValid;
}

qint64 OAITileStatus::getNetTxDroppedA() const
{
    return m_net_tx_dropped_a;
}

// The sending side has its own counter and flag; setting it says nothing about the receiving side,
// which may still be unset.
void OAITileStatus::setNetTxDroppedA(const qint64 &net_tx_dropped_a)
{
    m_net_tx_dropped_a = net_tx_dropped_a;
    m_net_tx_dropped_a_isSet = true;
}

bool OAITileStatus::is_net_tx_dropped_a_Set() const
{
    return m_net_tx_dropped_a_isSet;
}

bool OAITileStatus::is_net_tx_dropped_a_Valid() const
{
    return m_net_tx_dropped_a_isValid;
}

qint64 OAITileStatus::getNetTxDroppedB() const
{
    return m_net_tx_dropped_b;
}

void OAITileStatus::setNetTxDroppedB(const qint64 &net_tx_dropped_b)
{
    m_net_tx_dropped_b = net_tx_dropped_b;
    m_net_tx_dropped_b_isSet = true;
}

bool OAITileStatus::is_net_tx_dropped_b_Set() const
{
    return m_net_tx_dropped_b_isSet;
}

bool OAITileStatus::is_net_tx_dropped_b_Valid() const
{
    return m_net_tx_dropped_b_isValid;
}

// Errors and drops are held independently, and the class does not check one against the other.
qint64 OAITileStatus::getNetRxErrorsA() const
{
    return m_net_rx_errors_a;
}

void OAITileStatus::setNetRxErrorsA(const qint64 &net_rx_errors_a)
{
    m_net_rx_errors_a = net_rx_errors_a;
    m_net_rx_errors_a_isSet = true;
}

bool OAITileStatus::is_net_rx_errors_a_Set() const
{
    return m_net_rx_errors_a_isSet;
}

bool OAITileStatus::is_net_rx_errors_a_Valid() const
{
    return m_net_rx_errors_a_isValid;
}

qint64 OAITileStatus::getNetRxErrorsB() const
{
    return m_net_rx_errors_b;
}

// Accepts a smaller number than the one before, so a counter that starts again from 0 is stored as
// it is.
void OAITileStatus::setNetRxErrorsB(const qint64 &net_rx_errors_b)
{
    m_net_rx_errors_b = net_rx_errors_b;
    m_net_rx_errors_b_isSet = true;
}

bool OAITileStatus::is_net_rx_errors_b_Set() const
{
    return m_net_rx_errors_b_isSet;
}

bool OAITileStatus::is_net_rx_errors_b_Valid() const
{
    return m_net_rx_errors_b_isValid;
}

qint64 OAITileStatus::getNetTxErrorsA() const
{
    return m_net_tx_errors_a;
}

// Differs from the matching setters for drops and for received errors only in its name. The types
// are the same, so a wrong pick would compile.
void OAITileStatus::setNetTxErrorsA(const qint64 &net_tx_errors_a)
{
    m_net_tx_errors_a = net_tx_errors_a;
    m_net_tx_errors_a_isSet = true;
}

bool OAITileStatus::is_net_tx_errors_a_Set() const
{
    return m_net_tx_errors_a_isSet;
}

bool OAITileStatus::is_net_tx_errors_a_Valid() const
{
    return m_net_tx_errors_a_isValid;
}

// Returns 0 both for an interface without errors and for a counter that was never given;
// is_net_tx_errors_b_Set() decides which.
qint64 OAITileStatus::getNetTxErrorsB() const
{
    return m_net_tx_errors_b;
}

void OAITileStatus::setNetTxErrorsB(const qint64 &net_tx_errors_b)
{
    m_net_tx_errors_b = net_tx_errors_b;
    m_net_tx_errors_b_isSet = true;
}

bool OAITileStatus::is_net_tx_errors_b_Set() const
{
    return m_net_tx_errors_b_isSet;
}

bool OAITileStatus::is_net_tx_errors_b_Valid() const
{
    return m_net_tx_errors_b_isValid;
}

bool OAITileStatus::isRestarting() const
{
    return m_restarting;
}

// Only records the state and starts no restart. The value stays true until it is set to false or
// replaced by a later read.
void OAITileStatus::setRestarting(const bool &restarting)
{
    m_restarting = restarting;
    m_restarting_isSet = true;
}

bool OAITileStatus::is_restarting_Set() const
{
    return m_restarting_isSet;
}

bool OAITileStatus::is_restarting_Valid() const
{
    return m_restarting_isValid;
}

// A 0 can stand for no channels or for a number that was not reported, depending on
// is_audio_channels_Set().
qint32 OAITileStatus::getAudioChannels() const
{
    return m_audio_channels;
}

void OAITileStatus::setAudioChannels(const qint32 &audio_channels)
{
    m_audio_channels = audio_channels;
    m_audio_channels_isSet = true;
}

bool OAITileStatus::is_audio_channels_Set() const
{
    return m_audio_channels_isSet;
}

bool OAITileStatus::is_audio_channels_Valid() const
{
    return m_audio_channels_isValid;
}

// Looks at flags and not at values, so a status whose fields were all set to zero or false still
// counts as set.
bool OAITileStatus::isSet() const
{
    // The address is asked first and the chain stops at the first true. A record with one index
    // and no status field therefore gives true, so use the single is_..._Set() methods to find out
    // what is present.
    return OAITileAddress::isSet()
        || m_cpu_app_isSet
        || m_cpu_total_isSet
        || m_ndi_audio_drift_isSet
        || m_ndi_input_warning_isSet
        || m_ndi_video_drift_isSet
        || m_ndi_video_format_isSet
        || m_sdi_video_format_isSet
        || m_timecode_isSet
        || m_frame_number_isSet
        || m_frames_dropped_isSet
        || m_buffer_level_isSet
        || m_last_update_timestamp_isSet
        || m_on_preview_isSet
        || m_on_program_isSet
        || m_net_rx_dropped_a_isSet
        || m_net_rx_dropped_b_isSet
        || m_net_tx_dropped_a_isSet
        || m_net_tx_dropped_b_isSet
        || m_net_rx_errors_a_isSet
        || m_net_rx_errors_b_isSet
        || m_net_tx_errors_a_isSet
        || m_net_tx_errors_b_isSet
        || m_restarting_isSet
        || m_audio_channels_isSet;
}

}  // namespace OpenAPI
