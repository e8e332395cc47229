/*
 * Takes the frames an engine writes to one tile and stores picture, audio peaks and status in the
 * config object under the tile's slot; a selected tile also plays one channel pair on the host.
 * Write splits each frame and fills the timecode from the picture before the status record needs
 * it. Changes of settings, tile, bank and card arrive through direct connections, so they may run
 * beside the frame path: the flags both use are atomics, and the tile record and the selection sit
 * behind m_lock. The indices must be set before the config pointer, since the slot is looked up
 * from them.
 */
#include "relmotile.h"

#include "relmobankmodel.h"

#include "enginedatavideoimage.h"
#include "engineformatchoice.h"
#include "enginestatus.h"
#include "enginewindow.h"
#include "streamsaudioanalyze.h"
#include "streamsdataanalyze.h"
#include "streamsdatablip.h"
#include "streamsdataframe.h"
#include "streamsdatawindow.h"
#include "system/zuktimebase.h"
#include "system/zuktimecode.h"
#include "videoformat.h"

#include <QAudioDeviceInfo>
#include <QAudioFormat>
#include <QAudioOutput>
#include <QDateTime>
#include <QDebug>
#include <mutex>

#include <cmath>

namespace {

// "rgb ": 24-bit RGB, first character in the most significant byte.
constexpr long kRgbCode = (long('r') << 24) | (long('g') << 16) | (long('b') << 8) | long(' ');
// Doubles as the floor of the meters: a lower reading, a NaN and a channel that was not measured
// are all stored as -99.
constexpr double kNoLevel = -99.0;
constexpr int kAnalysedPercent = 30;
// Half a second of monitor sound: 48000 frames x 2 channels x 3 bytes is 288000 bytes a second.
constexpr int kMonitorBufferBytes = 144000;

// Has to agree with the packing in outputAudioToSystem, which writes two 3-byte little-endian
// samples, 6 bytes, for each frame.
QAudioFormat monitorFormat()
{
    QAudioFormat format;
    format.setSampleRate(48000);
    format.setChannelCount(2);
    format.setSampleSize(24);
    format.setCodec(QStringLiteral("audio/pcm"));
    format.setByteOrder(QAudioFormat::LittleEndian);
    format.setSampleType(QAudioFormat::SignedInt);
    return format;
}

// The library's placeholder name becomes an empty text, which channelWarning tests to choose a
// sentence without a format name.
QString formatName(int32_t format)
{
    const QString name = QString::fromUtf8(ZUKVideoFormat::QueryDisplayName(ZUK_VideoFormat(format)));
    return name == QLatin1String("????@????") ? QString() : name;
}

// Shared by all tiles of the process, so a host without sound gives one log line and not one for
// each tile.
std::atomic<bool> s_noAudioOutputReported{false};

std::mutex s_outputNameLock;
QString s_outputName; // guarded by s_outputNameLock

// The monitor's output: the named one, or the default when none is named; a
// null device when the host has no such output.
QAudioDeviceInfo chosenAudioOutput()
{
    QString name;
    {
        // Held only for the copy, so that listing the host's devices below does not block
        // setAudioOutputName.
        std::lock_guard<std::mutex> locker(s_outputNameLock);
        name = s_outputName;
    }
    if (name.isEmpty())
        return QAudioDeviceInfo::defaultOutputDevice();
    for (const QAudioDeviceInfo& device : QAudioDeviceInfo::availableDevices(QAudio::AudioOutput))
        if (device.deviceName() == name)
            return device;
    // A named output that is absent does not fall back to the default one; initSystemAudio takes
    // the null device as no output.
    return QAudioDeviceInfo();
}

} // namespace

// Takes effect when a tile next opens its monitor; an output that is already open keeps playing on
// its old device.
void RelmoTile::setAudioOutputName(const QString& name)
{
    std::lock_guard<std::mutex> locker(s_outputNameLock);
    s_outputName = name;
}

RelmoTile::RelmoTile(QObject* parent)
    : QObject(parent)
{
    SetId("RelmoTile");
}

RelmoTile::~RelmoTile()
{
    closeSystemAudio();
}

void RelmoTile::setIndices(int device, int bank, int tile)
{
    m_device = device;
    m_bank = bank;
    m_tile = tile;
}

// Call it once, after setIndices: each call with a config connects the change handlers again. With
// a null pointer no state is read and nothing is connected.
void RelmoTile::setConfigPointer(RelmoConfig* config)
{
    m_config = config;
    handleConfigChanges();
}

// The list is comma separated: "4, 7" gives the parts "4" and " 7", the second is trimmed to 7, so
// slots 4 and 7 are selected. A text such as "4,x" selects 4 and 0.
bool RelmoTile::selectsSlot(const QString& selectedIndicies, int slot)
{
    // Empty parts are kept, and an empty or non-numeric part reads as 0: an
    // empty text selects the tile of slot 0.
    for (const QString& part : selectedIndicies.split(QLatin1Char(','), Qt::KeepEmptyParts)) {
        bool ok = false;
        int index = part.trimmed().toInt(&ok, 10);
        if (!ok)
            index = 0;
        if (index == slot)
            return true;
    }
    return false;
}

// Reads the present state first and connects afterwards, since the signals report only later
// changes.
void RelmoTile::handleConfigChanges()
{
    if (!m_config)
        return;
    // Comes before the other steps because refreshBankFacts may clear this slot and takeSettings
    // compares it with the selection.
    m_slot = m_config->absIndexForTile(m_device, m_bank, m_tile);
    {
        std::lock_guard<std::mutex> locker(m_lock);
        m_tileRecord = m_config->tileAt(m_device, m_bank, m_tile);
        // A copy of the record's flag that the frame path can read without taking m_lock.
        m_enabled = m_tileRecord.isEnabled();
    }
    refreshCardFacts(m_config->videoDeviceAt(m_device));
    refreshBankFacts(m_config->bankAt(m_device, m_bank));
    takeSettings(m_config->settings(), false);
    // Direct, so the handler has finished when the emit returns, on whichever thread changed the
    // settings.
    connect(m_config, &RelmoConfig::settingsChanged, this,
            [this](const OAISettings& value) { takeSettings(value, true); }, Qt::DirectConnection);
    connect(m_config, &RelmoConfig::tileChanged, this, &RelmoTile::onTileChanged, Qt::DirectConnection);
    // The signal reports changes of any card, so the handler passes on only those of the tile's
    // own.
    connect(m_config, &RelmoConfig::videoDeviceChanged, this,
            [this](int device, const OAIVideoDevice& value) {
                if (device == m_device)
                    refreshCardFacts(value);
            },
            Qt::DirectConnection);
    connect(m_config, &RelmoConfig::bankChanged, this,
            [this](int device, int bank, const OAIBank& value) {
                if (device == m_device && bank == m_bank)
                    refreshBankFacts(value);
            },
            Qt::DirectConnection);
}

// Tells which tiles of a bank carry a channel. Type 2 leaves tile 0 alone, type 1 the even ones
// (0, 2 and so on), and any other type uses each tile.
bool RelmoTile::isChannelOfMode(int engineType, int tile)
{
    switch (engineType) {
    case 2:
        return tile == 0;
    case 1:
        return tile % 2 == 0;
    default:
        return true;
    }
}

void RelmoTile::refreshBankFacts(const OAIBank& bank)
{
    const int type = RelmoBankModel::engineType(bank.getMode());
    m_engineType = type;
    const bool channel = isChannelOfMode(type, m_tile);
    // The exchange yields the former value, so the slot is cleared only on the step from channel
    // to no channel. When a bank changes from type 0 to type 2, tile 1 is cleared and tile 0 is
    // left as it is.
    if (m_isChannel.exchange(channel) && !channel)
        clearSlot(true);
}

// The status is cleared too when the tile stops being a channel, because Write then returns before
// processMeta and nothing would replace the old values. A disabled tile passes false: its picture
// and audio stop, but processMeta goes on storing its status.
void RelmoTile::clearSlot(bool withStatus)
{
    if (!m_config)
        return;
    m_config->insertVideoPreview(m_slot, QString(""), QString(""));
    OAITileAudioPeaks peaks;
    peaks.setDeviceIdx(m_device);
    peaks.setBankIdx(m_bank);
    peaks.setTileIdx(m_tile);
    peaks.setData(QList<double>(QVector<double>(kPeakCount, kNoLevel).toList()));
    m_config->insert(m_slot, peaks);
    // The peaks just stored differ from what generateAudioPeaks remembers. Without this mark, a
    // next block with the same levels as before would be skipped and the meters would stay at -99.
    m_levelsForgotten = true;
    if (!withStatus)
        return;
    // No format, no timecode, no frames: nothing that reads as a running
    // channel.
    OAITileStatus status;
    status.setDeviceIdx(m_device);
    status.setBankIdx(m_bank);
    status.setTileIdx(m_tile);
    status.setSdiVideoFormat(QString(""));
    status.setNdiVideoFormat(QString(""));
    status.setNdiInputWarning(QString(""));
    status.setTimecode(QString(""));
    status.setFrameNumber(0);
    status.setFramesDropped(0);
    status.setBufferLevel(0);
    status.setLastUpdateTimestamp(QDateTime::currentDateTimeUtc());
    m_config->insert(m_slot, status);
}

// The first reason that applies wins: no pictures, then a size the channel's mode cannot play,
// then the rate check of ndiInputWarning. An empty text means there is nothing to warn about.
QString RelmoTile::channelWarning(long inputStatus, int32_t ndiFormat, int rateType, int engineType)
{
    if (inputStatus == EngineStatus::kInputNoPictures)
        return QStringLiteral("No video from the NDI source, it has left the network or stopped sending.");
    if (inputStatus == EngineStatus::kInputOutsideMode) {
        const QString name = formatName(ndiFormat);
        if (engineType == 2)
            return name.isEmpty()
                       ? QStringLiteral("Incompatible format, the 4K channel cannot play the NDI input's picture size.")
                       : QStringLiteral("Incompatible format, the 4K channel cannot play NDI input %1.").arg(name);
        return name.isEmpty()
                   ? QStringLiteral("Incompatible format, channel plays HD and SD only while NDI input is larger.")
                   : QStringLiteral("Incompatible format, channel plays HD and SD only while NDI input is %1.").arg(name);
    }
    return ndiInputWarning(ndiFormat, rateType);
}

// A rate type of -1 marks a card that does not run NDI to SDI; ndiInputWarning then returns an
// empty text for any format.
void RelmoTile::refreshCardFacts(const OAIVideoDevice& device)
{
    m_ndiToSdiRateType = device.getDirection().getValue() == OAIDirection::DirectionNdiToSdi
                             ? RelmoBankModel::engineRateType(device.getRateType())
                             : -1;
}

// Warns for every input the card cannot play at its rate type (a PAL input
// on an NTSC Integer card too, or a 59.94 one on a PAL card), not only a PAL
// input on an NTSC Fractional card: the engine plays no frame of any of them,
// and a tile that said nothing would look fine while its output stands still.
// The text is built from the two families, so the PAL on NTSC Fractional case
// reads as ever.
QString RelmoTile::ndiInputWarning(int32_t ndiFormat, int rateType)
{
    const ZUK_VideoFormat input = ZUK_VideoFormat(ndiFormat);
    // The range test stands before the SDIVideoFormat call, so an unknown or out-of-range format
    // ends here without a warning. So does an input for which an SDI format exists at the card's
    // rate type.
    if (rateType < 0 || input <= ZUK_VideoFormat_Unknown || input >= ZUK_VideoFormat_Size ||
        EngineFormat::SDIVideoFormat(input, rateType) != ZUK_VideoFormat_Unknown)
        return QString("");
    const auto family = [](int type) {
        switch (type) {
        case kRatePal:
            return QStringLiteral("PAL");
        case kRateNtscFractional:
            return QStringLiteral("NTSC Fractional");
        default:
            return QStringLiteral("NTSC Integer");
        }
    };
    // PAL is tested first, then fractional, and what is neither counts as integer. A 59.94 input
    // on a PAL card thus reads "device is set to PAL while NDI input is NTSC Fractional".
    const int inputFamily = EngineFormat::IsPALFormat(input)          ? kRatePal
                            : EngineFormat::IsFractionalFormat(input) ? kRateNtscFractional
                                                                      : kRateNtscInteger;
    return QStringLiteral("Incompatible rate configuration, device is set to %1 while NDI input is %2.")
        .arg(family(rateType), family(inputFamily));
}

// With fromHandler false the monitor is opened or closed whatever the former selection was, to set
// the starting state. With true it acts only when the selection of this tile changed.
void RelmoTile::takeSettings(const OAISettings& settings, bool fromHandler)
{
    const OAISettings_audio audio = settings.getAudio();
    // A settings record without this member leaves the pair as it was; the same holds for mute
    // below.
    if (audio.is_monitor_pair_index_Set())
        m_monitorPair = audio.getMonitorPairIndex();
    if (audio.is_mute_Set())
        m_mute = audio.isMute();
    const bool selected = selectsSlot(settings.getSelectedIndicies(), m_slot);
    bool was = false;
    {
        // Released before the monitor is opened or closed, so a frame that asks isSelected does
        // not wait for the audio device.
        std::lock_guard<std::mutex> locker(m_lock);
        was = m_selected;
        m_selected = selected;
    }
    // initSystemAudio stops and rebuilds an open output, so without the test of the former
    // selection every change of an unrelated setting would interrupt the sound.
    if (selected && (!fromHandler || !was))
        initSystemAudio();
    else if (!selected && (!fromHandler || was))
        closeSystemAudio();
}

// Merges a change into the stored record field by field: a field that is not set or not valid in
// the new value keeps its stored content, so a partial update does not wipe the rest.
void RelmoTile::onTileChanged(int device, int bank, int tile, const OAITile& value)
{
    if (device != m_device || bank != m_bank || tile != m_tile)
        return;
    bool disabled = false;
    {
        std::lock_guard<std::mutex> locker(m_lock);
        OAITile& stored = m_tileRecord;
// `flag` is pasted into the names is_<flag>_Set and is_<flag>_Valid, so it must be spelled as in
// the generated record class, while getter and setter are full method names.
#define RELMO_FOLLOW(flag, getter, setter)                                                         \
    if (value.is_##flag##_Set() && value.is_##flag##_Valid() && value.getter() != stored.getter()) \
        stored.setter(value.getter());
// For fields whose getter returns an enum object: the comparison goes through getValue().
#define RELMO_FOLLOW_ENUM(flag, getter, setter)                                                  \
    if (value.is_##flag##_Set() && value.is_##flag##_Valid() &&                                  \
        value.getter().getValue() != stored.getter().getValue())                                 \
        stored.setter(value.getter());
        RELMO_FOLLOW(audio_enabled, isAudioEnabled, setAudioEnabled)
        RELMO_FOLLOW(description, getDescription, setDescription)
        RELMO_FOLLOW(ndi_source, getNdiSource, setNdiSource)
        if (value.is_enabled_Set() && value.is_enabled_Valid() && value.isEnabled() != stored.isEnabled()) {
            stored.setEnabled(value.isEnabled());
            // Reached only when the flag really changes, so a repeated "disabled" does not clear
            // the slot again.
            disabled = !value.isEnabled();
        }
        RELMO_FOLLOW(video_enabled, isVideoEnabled, setVideoEnabled)
        RELMO_FOLLOW(test_pattern_enabled, isTestPatternEnabled, setTestPatternEnabled)
        RELMO_FOLLOW(frame_sync_enabled, isFrameSyncEnabled, setFrameSyncEnabled)
        RELMO_FOLLOW_ENUM(test_pattern_choice, getTestPatternChoice, setTestPatternChoice)
        RELMO_FOLLOW_ENUM(sdi_in_timecode_source, getSdiInTimecodeSource, setSdiInTimecodeSource)
        RELMO_FOLLOW_ENUM(sdi_out_pixel_format, getSdiOutPixelFormat, setSdiOutPixelFormat)
        RELMO_FOLLOW_ENUM(ndi_out_pixel_format, getNdiOutPixelFormat, setNdiOutPixelFormat)
        RELMO_FOLLOW_ENUM(ndi_in_video_convert_choice, getNdiInVideoConvertChoice, setNdiInVideoConvertChoice)
        RELMO_FOLLOW_ENUM(ndi_in_timecode, getNdiInTimecode, setNdiInTimecode)
        RELMO_FOLLOW_ENUM(fourk_transport, getFourkTransport, setFourkTransport)
        RELMO_FOLLOW_ENUM(audio_reference_level, getAudioReferenceLevel, setAudioReferenceLevel)
#undef RELMO_FOLLOW
#undef RELMO_FOLLOW_ENUM
        m_enabled = stored.isEnabled();
    }
    // Runs after m_lock is released, so callers of data() and isSelected() do not wait while the
    // empty preview and peaks are stored.
    if (disabled)
        clearSlot(false);
}

// Returns a copy made under the lock; later changes of the tile do not show in it.
OAITile RelmoTile::data() const
{
    std::lock_guard<std::mutex> locker(m_lock);
    return m_tileRecord;
}

bool RelmoTile::isSelected() const
{
    std::lock_guard<std::mutex> locker(m_lock);
    return m_selected;
}

int RelmoTile::Open()
{
    return StreamsIo::Open();
}

int RelmoTile::Close()
{
    return StreamsIo::Close();
}

// Answers the engine's question about where and how large to draw. The size follows the selection
// at each call: 512 x 288 for a selected tile, 256 x 144 for the others.
int RelmoTile::Query(StreamsData& data)
{
    if (!data.IsSameId("StreamsDataWindow"))
        return StreamsIo::Query(data);
    const bool selected = isSelected();
    StreamsDataWindow window;
    // The tile's own address serves as the window handle; no window of the host is created here.
    window.SetType(kWinHandle, long(reinterpret_cast<intptr_t>(this)));
    window.SetType(kWinWidth, selected ? 512L : 256L);
    window.SetType(kWinHeight, selected ? 288L : 144L);
    window.SetType(kWinZero1, 0L);
    window.SetType(kWinZero2, 0L);
    // Asks for 3 bytes a pixel, which the row length test in processVideo relies on.
    window.SetType(kWinCode, kRgbCode);
    window.SetType(kWinEnabled, 1L);
    // No client asked for this tile's previews lately: the engine then
    // spares the picture's conversion and JPEG and writes the frame's
    // times, audio and status alone.
    window.SetType(kWinUnwatched, m_config && !m_config->previewWatched(m_slot) ? 1L : 0L);
    data.Set(window);
    return 0;
}

int RelmoTile::Set(StreamsData& data)
{
    // Accepted without being used, since Query works the window out anew from the selection.
    if (data.IsSameId("StreamsDataWindow"))
        return 0;
    return StreamsIo::Set(data);
}

int RelmoTile::Read(StreamsData& data)
{
    return StreamsIo::Read(data);
}

// Data that is not a frame is accepted with 0 and dropped. The test of the id must stay ahead of
// the static_cast, which has no check of its own.
int RelmoTile::Write(StreamsData& data)
{
    if (!data.IsSameId("StreamsDataFrame"))
        return 0;
    StreamsDataFrame& frame = static_cast<StreamsDataFrame&>(data);
    // A frame need not carry all three blocks: each process step returns at once when its block is
    // null.
    StreamsData* audio = frame.QueryDataByType("StreamsDataBlip", 0);
    StreamsData* picture = frame.QueryDataByType("EngineDataVideoImage", 0);
    StreamsData* status = frame.QueryDataByType("EngineStatus", 0);
    // Stays empty when the frame has no picture or the tile is disabled, and the status is then
    // stored with an empty timecode.
    QString timecode;
    if (!m_isChannel.load())
        return 0;
    processAudio(audio);
    processVideo(picture, timecode);
    processMeta(status, timecode);
    return 0;
}

void RelmoTile::processVideo(StreamsData* picture, QString& timecode)
{
    if (!picture || !m_enabled.load())
        return;
    ZUKTimeBase timeBase;
    picture->QueryType(EngineDataVideoImage::kTimeBase, timeBase);
    // The time counts units of 100 ns: at 25 frames a second, 10000000 units are one second, so
    // frame 25 and the timecode 00:00:01:00.
    const int64_t frames = timeBase.Nanoseconds100ToFrames(picture->QueryInt64(11), false);
    // Eleven characters of the form 00:00:00:00 and the closing NUL.
    char text[12] = {};
    ZUKTimeCode(uint32_t(frames)).QueryString(text, timeBase, picture->QueryBool(EngineDataVideoImage::kDropFrame));
    timecode = QString::fromLatin1(text);

    // A picture of no size carries the frame's times alone (nobody watches
    // the previews): the status keeps its timecode, no JPEG is made.
    const int width = int(picture->QueryInt64(EngineDataVideoImage::kWidth));
    const int height = int(picture->QueryInt64(EngineDataVideoImage::kHeight));
    const int rowBytes = int(picture->QueryInt64(EngineDataVideoImage::kRowBytes));
    const auto* pixels = static_cast<const unsigned char*>(picture->QueryPointer(EngineDataVideoImage::kAddress));
    // A row may be longer than its pixels but not shorter: 256 pixels need at least 768 bytes,
    // otherwise reading the last pixels would run past the row.
    if (!pixels || width <= 0 || height <= 0 || rowBytes < width * 3)
        return;

    // The JPEG is made when a reader first asks for this picture (the
    // pictures nobody reads are never encoded).
    if (m_config)
        m_config->insertVideoPicture(m_slot, pixels, width, height, rowBytes, timecode, kJpegQuality);
}

// Keeps one name for each use, 0 for the SDI and 1 for the NDI format, and looks it up again only
// when the format changes. The reference points into the member, so processMeta calls this with
// m_metaLock held.
const QString& RelmoTile::cachedFormatName(int32_t format, int which)
{
    if (m_namedFormat[size_t(which)] != format) {
        m_formatName[size_t(which)] = formatName(format);
        m_namedFormat[size_t(which)] = format;
    }
    return m_formatName[size_t(which)];
}

const QString& RelmoTile::cachedInputWarning(long inputStatus, int32_t ndiFormat, int rateType, int engineType)
{
    // These four values are all that channelWarning depends on. An argument added there must be
    // compared and stored here as well, or an old text would stay in the status.
    if (m_warnedFormat != ndiFormat || m_warnedRateType != rateType || m_warnedInput != inputStatus ||
        m_warnedEngineType != engineType) {
        m_inputWarning = channelWarning(inputStatus, ndiFormat, rateType, engineType);
        m_warnedFormat = ndiFormat;
        m_warnedRateType = rateType;
        m_warnedInput = inputStatus;
        m_warnedEngineType = engineType;
    }
    return m_inputWarning;
}

void RelmoTile::processMeta(StreamsData* record, const QString& timecode)
{
    if (!record || !m_config)
        return;
    // Guards the cached names and the cached warning, which the calls below may rewrite.
    std::lock_guard<std::mutex> locker(m_metaLock);
    const int32_t ndiFormat = record->QueryInt(EngineStatus::kNdiFormat);
    // The NDI-to-SDI engine's own input states; the other direction's input
    // status is valid or not and carries no warning.
    const long inputStatus =
        record->QueryInt(EngineStatus::kDirection) == 1 ? long(record->QueryInt(EngineStatus::kInputStatus)) : 0L;

    OAITileStatus status;
    status.setDeviceIdx(m_device);
    status.setBankIdx(m_bank);
    status.setTileIdx(m_tile);
    status.setSdiVideoFormat(cachedFormatName(record->QueryInt(EngineStatus::kSdiFormat), 0));
    status.setNdiVideoFormat(cachedFormatName(ndiFormat, 1));
    status.setNdiInputWarning(cachedInputWarning(inputStatus, ndiFormat, m_ndiToSdiRateType.load(), m_engineType.load()));
    status.setTimecode(timecode);
    status.setFrameNumber(record->QueryInt(EngineStatus::kFrameNumber));
    status.setFramesDropped(record->QueryInt(EngineStatus::kFramesDropped));
    status.setBufferLevel(record->QueryInt(EngineStatus::kBufferLevel));
    status.setNdiVideoDrift(record->QueryInt(EngineStatus::kVideoDrift));
    status.setNdiAudioDrift(record->QueryInt(EngineStatus::kAudioDrift));
    double value = 0;
    record->QueryTypeDouble(EngineStatus::kCpuTotal, value);
    status.setCpuTotal(value);
    // Set back so that a query that writes nothing leaves 0 here and not the total load read
    // before.
    value = 0;
    record->QueryTypeDouble(EngineStatus::kCpuProcess, value);
    status.setCpuApp(value);
    // Fields 17 to 24 hold two groups of four in the same order, sent dropped, received dropped,
    // sent errors, received errors: first for A, then for B.
    status.setNetTxDroppedA(record->QueryInt64(17));
    status.setNetRxDroppedA(record->QueryInt64(18));
    status.setNetTxErrorsA(record->QueryInt64(19));
    status.setNetRxErrorsA(record->QueryInt64(20));
    status.setNetTxDroppedB(record->QueryInt64(21));
    status.setNetRxDroppedB(record->QueryInt64(22));
    status.setNetTxErrorsB(record->QueryInt64(23));
    status.setNetRxErrorsB(record->QueryInt64(24));
    status.setOnPreview(record->QueryBool(EngineStatus::kOnPreview));
    status.setOnProgram(record->QueryBool(EngineStatus::kOnProgram));
    status.setLastUpdateTimestamp(QDateTime::currentDateTimeUtc());
    m_config->insert(m_slot, status);
}

// ---------------------------------------------------------------------------
// Audio: peaks and the local monitor

void RelmoTile::processAudio(StreamsData* block)
{
    if (!block || !m_enabled.load())
        return;
    // Turns the pair index into its first channel and keeps both channels within 0 to 15: pair 3
    // gives channels 6 and 7, pair 9 would give 18 and is held at 14, and a negative pair gives 0.
    const int first = std::min(std::max(2 * m_monitorPair.load(), 0), 14);
    // The channel count this channel's output carries, for the meters (an added step,
    // decided by an issue: only the latest block knows how many meters the tile needs).
    if (m_config) {
        ZUKAudioBase format;
        block->QueryType(StreamsDataBlip::kTypeFormat, format);
        m_config->setTileAudioChannels(m_slot, int(format.GetChannelCount()));
    }
    outputAudioToSystem(block, first);
    generateAudioPeaks(block, first);
}

// Measures the block and stores one level for each meter. A selected tile reports all its measured
// channels, any other only the monitored pair, with the rest left at -99.
void RelmoTile::generateAudioPeaks(StreamsData* block, int firstChannel)
{
    if (!m_config)
        return;
    std::array<double, kPeakCount> levels;
    levels.fill(kNoLevel);
    block->SetType(StreamsDataBlip::kTypePercent, long(kAnalysedPercent));
    // A block that cannot be measured leaves no levels (as a fresh analysis).
    StreamsDataAnalyze& result = m_analysis;
    // With the count at 0 the loop below does not run, so levels left in the reused m_analysis by
    // an earlier block cannot show.
    if (m_analyser.GetPeakRMSValue(*block, result) != STREAMS_STATUS_SUCCESS)
        result.SetType(StreamsDataAnalyze::kTypeCount, 0L);
    const int count = std::min(int(result.QueryInt32(3)), kPeakCount);
    const bool selected = isSelected();
    for (int i = 0; i < count; ++i) {
        if (!selected && i != firstChannel && i != firstChannel + 1)
            continue;
        float level = float(kNoLevel);
        if (result.QueryType(2, level, unsigned(i)) != 0)
            level = float(kNoLevel);
        // Safer: a NaN level reads as no level, as a meter cannot show it and JSON cannot carry it.
        levels[size_t(i)] = std::isnan(level) || level < kNoLevel ? kNoLevel : double(level);
    }
    // The slot already holds these levels (a steady tone, silence, or
    // channels nobody measures): storing them again changes nothing a
    // reader can see.
    if (m_levelsForgotten.exchange(false))
        m_levelsStored = false;
    // Works because NaN was replaced above: a NaN is not equal to itself, so one such level would
    // force a store for each block.
    if (m_levelsStored && levels == m_storedLevels)
        return;
    QList<double> data;
    data.reserve(kPeakCount);
    for (double level : levels)
        data.append(level);
    OAITileAudioPeaks peaks;
    peaks.setDeviceIdx(m_device);
    peaks.setBankIdx(m_bank);
    peaks.setTileIdx(m_tile);
    peaks.setData(data);
    // Levels are remembered only once the config has taken them; after a refused insert the next
    // block tries again, even with the same levels.
    if (m_config->insert(m_slot, peaks)) {
        m_storedLevels = levels;
        m_levelsStored = true;
    }
}

// A quick test without m_audioLock that spares the repacking. The monitor may close right after
// it, so writeSystemAudio looks at the device again under the lock.
bool RelmoTile::shouldWriteSystemAudio() const
{
    return !m_mute.load() && m_audioDevice.load() != nullptr && isSelected();
}

bool RelmoTile::systemAudioOpen() const
{
    std::lock_guard<std::mutex> locker(m_audioLock);
    return m_audioOutput != nullptr;
}

// Cuts the monitored pair out of the interleaved block and packs it as 24-bit stereo. A block with
// too few channels for the pair is not played.
void RelmoTile::outputAudioToSystem(StreamsData* block, int firstChannel)
{
    if (!shouldWriteSystemAudio())
        return;
    m_audioBuffer.clear();
    ZUKAudioBase description;
    block->QueryType(StreamsDataBlip::kTypeFormat, description);
    const int channels = int(description.GetChannelCount());
    const int sampleSize = int(description.GetSize());
    const long bytes = block->QueryInt64(StreamsDataBlip::kTypeSize);
    const auto* samples = static_cast<const char*>(block->QueryPointer(StreamsDataBlip::kTypeAddress));
    // The three upper bytes of a 32-bit sample are played: a smaller sample
    // would make them reach into the next one.
    if (channels == 0 || sampleSize < 4 || bytes <= 0 || !samples || channels < firstChannel + 2)
        return;
    const long frameBytes = long(channels) * sampleSize;
    // Whole frames only: the division drops an incomplete one at the end of the block.
    const long frames = bytes / frameBytes;
    m_audioBuffer.reserve(int(frames * 6));
    for (long f = 0; f < frames; ++f) {
        const char* frame = samples + f * frameBytes;
        // Skips the lowest byte of a little-endian 32-bit sample and keeps the upper three. With
        // 4-byte samples and first channel 6, bytes 25 to 27 and 29 to 31 of the frame are taken.
        m_audioBuffer.append(frame + firstChannel * sampleSize + 1, 3);
        m_audioBuffer.append(frame + (firstChannel + 1) * sampleSize + 1, 3);
    }
    writeSystemAudio(m_audioBuffer.constData(), m_audioBuffer.size());
}

qint64 RelmoTile::writeSystemAudio(const char* data, qint64 size)
{
    // Held through the write, so that closeSystemAudio or initSystemAudio cannot delete the device
    // while it is in use.
    std::lock_guard<std::mutex> locker(m_audioLock);
    QIODevice* device = m_audioDevice.load();
    if (!device)
        return -1;
    return device->write(data, size);
}

void RelmoTile::initSystemAudio()
{
    std::lock_guard<std::mutex> locker(m_audioLock);
    const QAudioDeviceInfo info = chosenAudioOutput();
    const QAudioFormat format = monitorFormat();
    if (info.isNull() || !info.isFormatSupported(format)) {
        // A server without audio output: said once, then it costs nothing.
        // Logged although the monitor could stay off silently: an operator
        // who hears nothing at the machine finds the reason in the log.
        if (!s_noAudioOutputReported.exchange(true))
            qInfo() << "RelmoTile: no usable audio output on this host; the local audio monitor is unavailable";
        return;
    }
    if (m_audioOutput) {
        m_audioOutput->stop();
        // The device belongs to the QAudioOutput and goes with it, so the pointer is cleared
        // before the delete.
        m_audioDevice = nullptr;
        delete m_audioOutput;
    }
    m_audioOutput = new QAudioOutput(info, format);
    // Must come before start(), as a size set later has no effect on a running output.
    m_audioOutput->setBufferSize(kMonitorBufferBytes);
    m_audioDevice = m_audioOutput->start();
}

// May be called when nothing is open, as the destructor and a first settings record without this
// tile do. The output has no QObject parent, so it is deleted here.
void RelmoTile::closeSystemAudio()
{
    std::lock_guard<std::mutex> locker(m_audioLock);
    if (!m_audioOutput)
        return;
    m_audioOutput->stop();
    m_audioDevice = nullptr;
    delete m_audioOutput;
    m_audioOutput = nullptr;
}
