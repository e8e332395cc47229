#pragma once

// The model of one bank of one card: its two engines (one per direction, only
// the engine of the card's direction open), one tile per tile record, every
// stored setting pushed into the engine, and afterwards the engine kept in
// step with the store.
//
// Everything that reaches the bank's engines (the start and stop of the
// engine, every setter, the reconfiguration tasks and the tile changes) runs
// under the bank's one lock on a pool thread, as a task of the bank, so no
// engine is used while it is being opened or closed. The change handlers run
// on the writing thread (the one serving REST) and never take that lock:
// they compare with the fields as last written and queue a task; the getters
// read the fields on a small lock of their own. So no request waits for a
// switch. The engine setters that restart a running channel only post the
// restart (the engine's monitor makes it), so the lock is held briefly (the
// tile status says while one is pending); a task with a reconfiguring
// message waits for those restarts after it has let the lock go. The bank's
// tasks run one at a time, in the order of the changes that started them.

#include "relmobankengines.h"
#include "relmoconfig.h"

#include <QFuture>
#include <QList>
#include <QObject>
#include <QRecursiveMutex>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class RelmoTile;

class RelmoBankModel : public QObject
{
    Q_OBJECT

public:
    RelmoBankModel(RelmoConfig& config, int deviceIndex, int bankIndex, int tileCount);
    ~RelmoBankModel() override;

    RelmoBankModel(const RelmoBankModel&) = delete;
    RelmoBankModel& operator=(const RelmoBankModel&) = delete;

    int deviceIndex() const { return m_deviceIndex; }
    int bankIndex() const { return m_bankIndex; }
    int numTiles() const { return int(m_tiles.size()); }
    RelmoTile* tile(int index) const;

    void startBankEngine();
    void startBank();
    void stopBankEngine();
    void signalStopBankEngine();
    void waitForBankEngineStop();
    void resetTileStatusParams();

    bool isValidChannel(int channel) const;
    bool isNdiToSdi() const;
    bool isSdiToNdi() const { return !isNdiToSdi(); }
    bool withinEngineLimits() const;
    void setEngineMode();

    // ---- Settings onto the engine ----
    void setGenlockSource(const OAIGenlockSource& source, bool force);
    void setSdiOutPixelFormat(int channel, const OAISdiOutPixelFormat& format);
    void setNdiOutPixelFormat(int channel, const OAINdiOutPixelFormat& format);
    void setNdiInVideoConvertChoice(int channel, const OAIVideoConvertChoice& choice);
    void setNdiInTimecode(int channel, const OAINdiInTimecode& timecode);
    void setSdiInTimecodeSrc(int channel, const OAISdiInTimecodeSource& source);
    void setFourKTransport(int channel, const OAIFourKTransport& transport);
    void setAudioReferenceLevel(int channel, const OAIAudioReferenceLevel& level);
    void setTestPatternChoice(int channel, const OAITestPatternChoice& choice);
    void setAudioMute(int channel, bool mute);
    void setVideoMute(int channel, bool mute);
    void setUseTestPattern(int channel, bool use);
    void setUseFrameSync(int channel, bool use);
    void setChannelEnabled(int channel, bool enabled);
    void setDescription(int channel, const QString& description);
    void setNdiSourceName(int channel, const QString& name);

    // ---- Configuration changes ----
    void handleConfigChanges();
    void switchEngineDirection(const OAIDirection& direction);
    void switchEngineMode(const OAIBankMode& mode);
    // Waits for the reconfiguration tasks this bank started.
    void waitForTasks();
    // For a stop: the tasks not yet started are dropped (the next start
    // builds the engine from the stored records), no new one is taken, and
    // a running one ends its switch without waiting for the channels'
    // restarts.
    void dropWaitingTasks();
    // The tasks not yet started (for tests).
    int waitingTasks() const;

    // Fields as last applied (for tests and the status pages).
    OAIDirection direction() const;
    OAIRateType rateType() const;
    OAIGenlockSource genlockSource() const;
    OAIBank bank() const;
    int refreshRate() const;
    int numAudioChannels() const;
    bool statsLogging() const;

    // The engine mappings of the REST enumerations.
    static int engineGenlockSource(const OAIGenlockSource& value);
    static int engineRateType(const OAIRateType& value);
    static int engineBufferLevel(const OAIBankBufferLevel& value);
    static int engineSdiPixelFormat(const OAISdiOutPixelFormat& value);
    static int engineVideoConvertMode(const OAIVideoConvertChoice& value);
    static int engineDropFrame(const OAINdiInTimecode& value);
    static int engine4kTransport(const OAIFourKTransport& value);
    static int engineNdiPixelFormat(const OAINdiOutPixelFormat& value);
    static int engineTimecodeSource(const OAISdiInTimecodeSource& value);
    static int engineAudioRefLevel(const OAIAudioReferenceLevel& value);
    static int engineTestPattern(const OAITestPatternChoice& value);
    static int engineType(const OAIBankMode& value);

public slots:
    void setMode(const OAIBankMode& mode);
    void setNdiBufferLevel(const OAIBankBufferLevel& level);
    void setDirection(const OAIDirection& direction);
    void setRateType(const OAIRateType& rateType);
    void setRefreshRate(const int& ratePercentage);
    void setNumAudioChannels(const int& numAudioChannels);
    void setStatsLogging(const bool& log);

private:
    using Side = RelmoBankEngines::Side;

    Side side() const { return isNdiToSdi() ? Side::NdiToSdi : Side::SdiToNdi; }
    bool channelInRange(int channel) const { return channel >= 0 && channel < int(m_tiles.size()); }
    QString engineName() const;

    void onTileChanged(int device, int bank, int tile, const OAITile& value);
    // The setter calls a tile write asks of the engine, in the order they
    // are made, for the fields that differ between the two records.
    QList<std::function<void()>> tileChangeSteps(int channel, const OAITile& old, const OAITile& value);
    void onSettingsChanged(const OAISettings& value);
    void onDebugChanged(const OAIDebug& value);
    void onVideoDeviceChanged(int device, const OAIVideoDevice& value);
    void onBankChanged(int device, int bank, const OAIBank& value);
    // The card and bank tasks: one of each waits at most, and a waiting card
    // task also carries the bank's record, so it stands for a bank task.
    enum class Kind { Other, Card, Bank };
    void startTask(int seconds, QString message, std::function<void()> body, Kind kind = Kind::Other);
    // Brings the engine to the card and bank records as stored now (the
    // card's fields only for a bank task), with one switch at most.
    void applyStoredRecords(bool withCard);
    QString directionMessage() const;
    QString modeMessage() const;
    void holdReconfigure(const QString& message, int seconds);
    bool extendReconfigure();
    void releaseReconfigure();
    void runTasks();
    // After a task that closed the engine and opened it again.
    static void releaseFreedMemory();

    RelmoConfig& m_config;
    const int m_deviceIndex;
    const int m_bankIndex;
    const int m_tileCount;
    OAIDirection m_direction;
    OAIGenlockSource m_genlockSource;
    int m_refreshRate = 0;
    int m_numAudioChannels = 0;
    OAIRateType m_rateType;
    OAIBank m_bank;
    std::vector<std::unique_ptr<RelmoTile>> m_tiles;
    QList<OAITile> m_tileRecords;
    std::unique_ptr<RelmoBankEngines> m_engines;
    bool m_statsLogging = false;
    int m_maxEngineBanks = 2;
    int m_maxEngineDevices = 2;
    int m_tileLimit = 0;

    mutable QRecursiveMutex m_lock;
    // A switch closed the engine and opened it again (under m_lock).
    bool m_engineReopened = false;
    // The fields as last applied are written under both locks; the change
    // handlers' comparisons and the getters take only this one, so a REST
    // write or a status read does not wait for a task that holds the bank.
    // The tile records (as last written) are kept under it alone.
    mutable QMutex m_fieldsLock;
    // A statistics or settings task is queued and has not read the store yet.
    std::atomic<bool> m_statsTaskQueued{false};
    std::atomic<bool> m_settingsTaskQueued{false};
    // The tasks not yet run, in the order of their changes, and whether a
    // pool thread is running them.
    struct Task {
        int seconds = 0;
        QString message;
        std::function<void()> body;
        Kind kind = Kind::Other;
        // The task is a reason of the bank's reconfiguring state.
        bool holds = false;
    };
    // A std::mutex rather than a QMutex: ThreadSanitizer sees the order it
    // gives when contended (a QMutex's contended path runs inside Qt), so a
    // race on the queue is told from the lock's own hand-over.
    mutable std::mutex m_tasksLock;
    QList<Task> m_queue;
    bool m_runnerActive = false;
    // Set by dropWaitingTasks: no task is queued from then on.
    std::atomic<bool> m_stopping{false};
    // The reasons of the bank's reconfiguring state (under m_tasksLock),
    // and whether the running task is one (under m_lock).
    int m_busy = 0;
    bool m_runHolds = false;
    // A card or bank task under the state is running (under m_tasksLock):
    // its seconds (0 when none) and message. A card or bank write meanwhile
    // was compared with fields that task may be changing.
    int m_runningSeconds = 0;
    QString m_runningMessage;
    QList<QFuture<void>> m_tasks;
};
