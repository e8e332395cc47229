#pragma once

// The end point of one channel inside the service. The bank model connects a
// tile to its engine as the sink of the tile's channel; the engine's preview
// thread asks it for the preview window and writes picture, audio and status
// into it. The tile turns them into a JPEG preview (a data URL with its
// timecode), audio peak levels, the channel status record and, for a
// selected tile, the local audio monitor, all kept in the store's live
// slots. It also keeps a copy of its own tile settings, which the bank model
// reads when it programs the engine.
//
// The preview thread never waits on the store's document lock: the JPEG and
// data URL are built first, only the slot store takes the slot's own lock,
// and what the status needs of the card's settings is cached and refreshed
// when the card changes.

#include "relmoconfig.h"
#include "streamsaudioanalyze.h"
#include "streamsdataanalyze.h"
#include "streamsio.h"

#include <QByteArray>
#include <mutex>
#include <QObject>

#include <array>
#include <atomic>

class QAudioOutput;
class QIODevice;
class StreamsData;
class StreamsDataBlip;
class EngineDataVideoImage;
class EngineStatus;

class RelmoTile : public QObject, public StreamsIo
{
    Q_OBJECT

public:
    static constexpr int kJpegQuality = 75;
    static constexpr int kPeakCount = 16;  // audio levels per tile

    explicit RelmoTile(QObject* parent = nullptr);
    ~RelmoTile() override;

    void setIndices(int device, int bank, int tile);
    void setConfigPointer(RelmoConfig* config);
    void handleConfigChanges();

    // A copy of this tile's settings as last stored.
    OAITile data() const;

    int deviceIndex() const { return m_device; }
    int bankIndex() const { return m_bank; }
    int tileIndex() const { return m_tile; }
    int slotIndex() const { return m_slot; }
    bool isSelected() const;

    int Open() override;
    using StreamsLib::Open;
    int Close() override;
    int Query(StreamsData& data) override;
    int Set(StreamsData& data) override;
    int Read(StreamsData& data) override;
    int Write(StreamsData& data) override;

    void processVideo(StreamsData* picture, QString& timecode);
    void processMeta(StreamsData* status, const QString& timecode);
    void processAudio(StreamsData* block);
    void outputAudioToSystem(StreamsData* block, int firstChannel);
    void generateAudioPeaks(StreamsData* block, int firstChannel);

    void initSystemAudio();
    void closeSystemAudio();
    bool shouldWriteSystemAudio() const;
    qint64 writeSystemAudio(const char* data, qint64 size);
    bool systemAudioOpen() const;
    // The output the local audio monitor opens, by its device name; empty
    // (the default): the host's default output. A name that no output of
    // the host has leaves the monitor without output, as on a host without
    // one (the tests' host, whatever the machine they run on has).
    static void setAudioOutputName(const QString& name);

    // The tiles selected by a settings text: the listed slot indices, an
    // empty or non-numeric item counting as slot 0 (so an empty text selects
    // slot 0).
    static bool selectsSlot(const QString& selectedIndicies, int slot);
    // The warning for an NDI input (a ZUK_VideoFormat) that a card of the
    // given engine rate type (-1: not NDI to SDI) cannot play; empty when it
    // can, or when the input is not known.
    static QString ndiInputWarning(int32_t ndiFormat, int rateType);
    // The warning of a channel status: no pictures from the chosen source, a
    // raster the bank's mode cannot play (engineType 2 is the 4K mode), or
    // the rate warning above.
    static QString channelWarning(long inputStatus, int32_t ndiFormat, int rateType, int engineType);
    // Whether a tile is a channel of its own in a bank mode (engine types:
    // 0 four channels, 1 video plus key, 2 4K).
    static bool isChannelOfMode(int engineType, int tile);

private:
    void takeSettings(const OAISettings& settings, bool fromHandler);
    void onTileChanged(int device, int bank, int tile, const OAITile& value);
    void refreshCardFacts(const OAIVideoDevice& device);
    void refreshBankFacts(const OAIBank& bank);
    // Empties the slot's picture, peaks and status (a tile switched off, or
    // one that its bank's mode makes part of another channel).
    void clearSlot(bool status);
    // The display name of a format, kept for the last two formats asked.
    const QString& cachedFormatName(int32_t format, int which);
    // The rate warning of an NDI format, kept for the last format and rate.
    const QString& cachedInputWarning(long inputStatus, int32_t ndiFormat, int rateType, int engineType);

    // std::mutex rather than QMutex: the engines' threads and the REST
    // handlers meet here, and the thread checker sees only std::mutex waits.
    mutable std::mutex m_lock;  // the stored tile and the selection
    OAITile m_tileRecord;
    bool m_selected = false;
    std::atomic<bool> m_enabled{false};
    std::atomic<int> m_monitorPair{0};
    std::atomic<bool> m_mute{false};
    // The card's rate type as the NDI-to-SDI engine numbers it, -1 while the
    // card works the other way.
    std::atomic<int> m_ndiToSdiRateType{-1};
    // The bank's mode as engine type, and whether this tile is a channel in
    // it: a tile that is part of a 4K or video-plus-key channel stores
    // nothing, so that no status of an earlier mode stays in its slot.
    std::atomic<int> m_engineType{0};
    std::atomic<bool> m_isChannel{true};
    RelmoConfig* m_config = nullptr;
    int m_device = 0;
    int m_bank = 0;
    int m_tile = 0;
    int m_slot = 0;

    mutable std::mutex m_audioLock;
    QAudioOutput* m_audioOutput = nullptr;
    std::atomic<QIODevice*> m_audioDevice{nullptr};
    QByteArray m_audioBuffer;

    // The preview thread's own: the levels it last stored in the slot, so
    // that an unchanged measurement stores nothing; the main thread sets
    // m_levelsForgotten when it writes the slot itself (a disabled tile).
    std::array<double, kPeakCount> m_storedLevels{};
    bool m_levelsStored = false;
    std::atomic<bool> m_levelsForgotten{false};
    // The preview thread's analyser and its result, kept from frame to frame
    // instead of made per block: the analyser keeps nothing from one block to
    // the next, so the levels are the same, and the real-time thread does not
    // build (and allocate) a result record for every frame.
    StreamsAudioAnalyze m_analyser;
    StreamsDataAnalyze m_analysis;
    std::array<int32_t, 2> m_namedFormat{{-1, -1}};
    std::array<QString, 2> m_formatName;
    // The status of a frame may come from the preview thread or, while no
    // frame plays, from the receive thread: the caches below are shared.
    std::mutex m_metaLock;
    int32_t m_warnedFormat = -1;
    int m_warnedRateType = -2;
    long m_warnedInput = -1;
    int m_warnedEngineType = -1;
    QString m_inputWarning;
};
