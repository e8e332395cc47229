// Configuration changes of the bank model: tile changes, compared field by
// field on the writing thread, and changes of the card, the bank, the
// settings and the statistics switch all reach the engine as tasks of the
// bank on the process-wide pool, one at a time, in the order of the writes
// (each one that restarts channels under a reconfiguring message: direction,
// mode, frame-rate family, genlock, audio channel count and the statistics
// switch, which is a task with a message of its own for that reason). The
// handlers never take the bank's lock, so the thread serving REST never waits
// for a switch; each task holds it while it calls the engine. A card or bank
// task that waits reads the stored records when it runs, so the writes made
// meanwhile ride on it. The engine restarts the channels on its own threads,
// and the bank keeps the reconfiguring state up until those restarts are
// done, without holding the bank.
#include "relmobankmodel.h"

#include "relmotile.h"

#include <QElapsedTimer>
#include <QMutexLocker>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

#ifdef __GLIBC__
#include <malloc.h>
#endif

void RelmoBankModel::handleConfigChanges()
{
    connect(&m_config, &RelmoConfig::settingsChanged, this, &RelmoBankModel::onSettingsChanged,
            Qt::DirectConnection);
    connect(&m_config, &RelmoConfig::debugChanged, this, &RelmoBankModel::onDebugChanged, Qt::DirectConnection);
    connect(&m_config, &RelmoConfig::videoDeviceChanged, this, &RelmoBankModel::onVideoDeviceChanged,
            Qt::DirectConnection);
    connect(&m_config, &RelmoConfig::bankChanged, this, &RelmoBankModel::onBankChanged, Qt::DirectConnection);
}

QString RelmoBankModel::engineName() const
{
    return m_deviceIndex == 0 ? QStringLiteral("A") : QStringLiteral("B");
}

// The changed fields go to the engine as a task of the bank, not at once on
// the writing thread: that is the thread serving REST, and a direction or
// mode switch holds the bank (and so its engine) for seconds, which every
// request would wait for. The comparison is made here, against the record as
// last written, so the queued setters follow the writes' order; a write that
// touches no engine field (the label, the defaults) queues nothing.
void RelmoBankModel::onTileChanged(int device, int bank, int tile, const OAITile& value)
{
    if (device != m_deviceIndex || bank != m_bankIndex || tile < 0 || tile >= m_tileLimit)
        return;
    // Queued under the fields lock: two writers' tasks then follow the order
    // of their records (nothing takes this lock while it holds the tasks').
    QMutexLocker fields(&m_fieldsLock);
    const QList<std::function<void()>> steps = tileChangeSteps(tile, m_tileRecords.value(tile), value);
    if (tile < m_tileRecords.size())
        m_tileRecords[tile] = value;
    if (steps.isEmpty())
        return;
    startTask(0, QString(), [steps]() {
        for (const std::function<void()>& step : steps)
            step();
    });
}

QList<std::function<void()>> RelmoBankModel::tileChangeSteps(int ch, const OAITile& old, const OAITile& value)
{
    QList<std::function<void()>> steps;
    if (old.isEnabled() != value.isEnabled())
        steps.append([this, ch, on = value.isEnabled()]() { setChannelEnabled(ch, on); });
    if (old.getNdiSource() != value.getNdiSource())
        steps.append([this, ch, v = value.getNdiSource()]() { setNdiSourceName(ch, v); });
    if (old.getDescription() != value.getDescription())
        steps.append([this, ch, v = value.getDescription()]() { setDescription(ch, v); });
    if (old.getSdiOutPixelFormat().getValue() != value.getSdiOutPixelFormat().getValue())
        steps.append([this, ch, v = value.getSdiOutPixelFormat()]() { setSdiOutPixelFormat(ch, v); });
    if (old.getNdiOutPixelFormat().getValue() != value.getNdiOutPixelFormat().getValue())
        steps.append([this, ch, v = value.getNdiOutPixelFormat()]() { setNdiOutPixelFormat(ch, v); });
    if (old.getFourkTransport().getValue() != value.getFourkTransport().getValue())
        steps.append([this, ch, v = value.getFourkTransport()]() { setFourKTransport(ch, v); });
    if (old.getTestPatternChoice().getValue() != value.getTestPatternChoice().getValue())
        steps.append([this, ch, v = value.getTestPatternChoice()]() { setTestPatternChoice(ch, v); });
    if (old.getAudioReferenceLevel().getValue() != value.getAudioReferenceLevel().getValue())
        steps.append([this, ch, v = value.getAudioReferenceLevel()]() { setAudioReferenceLevel(ch, v); });
    if (old.isAudioEnabled() != value.isAudioEnabled())
        steps.append([this, ch, mute = !value.isAudioEnabled()]() { setAudioMute(ch, mute); });
    if (old.isVideoEnabled() != value.isVideoEnabled())
        steps.append([this, ch, mute = !value.isVideoEnabled()]() { setVideoMute(ch, mute); });
    if (old.isTestPatternEnabled() != value.isTestPatternEnabled())
        steps.append([this, ch, on = value.isTestPatternEnabled()]() { setUseTestPattern(ch, on); });
    if (old.isFrameSyncEnabled() != value.isFrameSyncEnabled())
        steps.append([this, ch, on = value.isFrameSyncEnabled()]() { setUseFrameSync(ch, on); });
    if (old.getNdiInVideoConvertChoice().getValue() != value.getNdiInVideoConvertChoice().getValue())
        steps.append([this, ch, v = value.getNdiInVideoConvertChoice()]() { setNdiInVideoConvertChoice(ch, v); });
    if (old.getNdiInTimecode().getValue() != value.getNdiInTimecode().getValue())
        steps.append([this, ch, v = value.getNdiInTimecode()]() { setNdiInTimecode(ch, v); });
    if (old.getSdiInTimecodeSource().getValue() != value.getSdiInTimecodeSource().getValue())
        steps.append([this, ch, v = value.getSdiInTimecodeSource()]() { setSdiInTimecodeSrc(ch, v); });
    return steps;
}

void RelmoBankModel::onDebugChanged(const OAIDebug& value)
{
    // Switching the statistics restarts every running channel of the
    // engine: a task under a reconfiguring message, as the other changes
    // that touch many channels, so the operator sees why the outputs blink.
    // One such task waits at a time: it takes the stored switch when it
    // runs, so later changes ride on it instead of queueing tasks of their
    // own behind the bank's other tasks.
    if (value.isStatsLogging() == statsLogging() || m_statsTaskQueued.exchange(true))
        return;
    const QString message = QStringLiteral("switching statistics logging of engine '%1'").arg(engineName());
    startTask(10, message, [this]() {
        m_statsTaskQueued = false;
        const bool log = m_config.debug().isStatsLogging();
        if (log != m_statsLogging)
            setStatsLogging(log);
    });
}

// The bank holds the service's reconfiguring state from its first reason
// (a waiting or running change that alters the engine, a wait for the
// channels' restarts) to its last, without a gap between one task and the
// next. Under m_tasksLock.
void RelmoBankModel::holdReconfigure(const QString& message, int seconds)
{
    if (m_busy++ == 0)
        m_config.beginReconfigure(message, seconds);
}

bool RelmoBankModel::extendReconfigure()
{
    if (m_busy == 0)
        return false;
    ++m_busy;
    return true;
}

void RelmoBankModel::releaseReconfigure()
{
    if (m_busy > 0 && --m_busy == 0)
        m_config.endReconfigure();
}

void RelmoBankModel::startTask(int seconds, QString message, std::function<void()> body, Kind kind)
{
    std::lock_guard<std::mutex> tasks(m_tasksLock);
    // A stop drops what waits; a change made during it reaches the engine
    // at the next start, which reads the stored records.
    if (m_stopping)
        return;
    // A card or bank write made while a switch runs was compared with the
    // fields before that switch: it may be the one that undoes it, so it
    // holds the state as that switch does (else the status read "not
    // reconfiguring" between the two switches).
    if (kind != Kind::Other && seconds == 0 && m_runningSeconds != 0) {
        seconds = m_runningSeconds;
        message = m_runningMessage;
    }
    // A card or bank task that waits reads the stored records when it runs,
    // so a later write of the same card or bank rides on it: N writes during
    // a switch cost one more switch, not N. A waiting card task carries the
    // bank's record too; a card write takes the place of a waiting bank
    // task (where it stood, so tile changes made after it still follow it).
    int waiting = -1;
    for (int i = 0; i < m_queue.size() && kind != Kind::Other; ++i) {
        const Kind queued = m_queue.at(i).kind;
        if (queued == Kind::Card || queued == kind) {
            waiting = i;
            break;
        }
    }
    if (waiting >= 0) {
        Task& task = m_queue[waiting];
        if (seconds != 0 && task.seconds == 0) {
            task.seconds = seconds;
            task.message = message;
        }
        if (seconds != 0 && !task.holds) {
            holdReconfigure(message, seconds);
            task.holds = true;
        }
        if (kind == Kind::Card && task.kind == Kind::Bank) {
            task.kind = Kind::Card;
            task.body = std::move(body);
        }
        return;
    }
    // The reconfiguring state holds from now until the task and the
    // restarts it caused have ended: the status says so while it waits.
    Task task{seconds, message, std::move(body), kind, false};
    if (seconds != 0) {
        holdReconfigure(message, seconds);
        task.holds = true;
    }
    m_queue.append(std::move(task));
    if (m_runnerActive)
        return;
    // The bank's tasks run one after the other, in the order of the changes
    // that started them: a later card or bank record is never overtaken by
    // an earlier one that waited longer for the bank.
    m_runnerActive = true;
    // Drop the handles of tasks that have ended.
    for (int i = m_tasks.size() - 1; i >= 0; --i) {
        if (m_tasks.at(i).isFinished())
            m_tasks.removeAt(i);
    }
    m_tasks.append(QtConcurrent::run(QThreadPool::globalInstance(), [this]() { runTasks(); }));
}

void RelmoBankModel::dropWaitingTasks()
{
    std::lock_guard<std::mutex> tasks(m_tasksLock);
    m_stopping = true;
    for (const Task& task : m_queue) {
        if (task.holds)
            releaseReconfigure();
    }
    m_queue.clear();
}

int RelmoBankModel::waitingTasks() const
{
    std::lock_guard<std::mutex> tasks(m_tasksLock);
    return m_queue.size();
}

void RelmoBankModel::runTasks()
{
    for (;;) {
        Task task;
        {
            std::lock_guard<std::mutex> tasks(m_tasksLock);
            if (m_queue.isEmpty()) {
                m_runnerActive = false;
                return;
            }
            task = m_queue.takeFirst();
            // A card or bank task behind one that holds the state keeps it
            // (its write was compared with fields that task was changing).
            if (!task.holds && task.kind != Kind::Other)
                task.holds = extendReconfigure();
            const bool switching = task.holds && task.kind != Kind::Other;
            m_runningSeconds = switching ? std::max(task.seconds, 1) : 0;
            m_runningMessage = switching ? task.message : QString();
        }
        bool reopened = false;
        {
            QMutexLocker locker(&m_lock);
            m_runHolds = task.holds;
            task.body();
            task.holds = m_runHolds;
            reopened = m_engineReopened;
            m_engineReopened = false;
        }
        {
            std::lock_guard<std::mutex> tasks(m_tasksLock);
            m_runningSeconds = 0;
            m_runningMessage.clear();
        }
        if (reopened)
            releaseFreedMemory();
        if (!task.holds)
            continue;
        // The state lasts while the engine restarts the channels for the
        // change (at most as long as the message would); the bank is free
        // meanwhile for the tile handler and the next task. A stop ends the
        // wait: the engine goes down anyway.
        const int longest = std::max(task.seconds, 5) * 1000;
        std::lock_guard<std::mutex> tasks(m_tasksLock);
        // The wait's reason first, so the state has no gap.
        ++m_busy;
        releaseReconfigure();
        m_tasks.append(QtConcurrent::run(QThreadPool::globalInstance(), [this, longest]() {
            constexpr int kSliceMs = 100;
            QElapsedTimer waited;
            waited.start();
            while (waited.elapsed() < longest && !m_stopping) {
                const bool first = m_engines->waitForRestarts(Side::NdiToSdi, kSliceMs);
                if (first && m_engines->waitForRestarts(Side::SdiToNdi, kSliceMs))
                    break;
            }
            std::lock_guard<std::mutex> tasks(m_tasksLock);
            releaseReconfigure();
        }));
    }
}

void RelmoBankModel::releaseFreedMemory()
{
#ifdef __GLIBC__
    // The engine of the old mode or direction freed its buffers, many on
    // threads that have ended since; the allocator keeps such memory in
    // their arenas for reuse instead of giving it back, so after switches
    // the resident memory stood hundreds of MB above what was in use.
    malloc_trim(0);
#endif
}

void RelmoBankModel::waitForTasks()
{
    for (;;) {
        QList<QFuture<void>> pending;
        {
            std::lock_guard<std::mutex> tasks(m_tasksLock);
            pending.swap(m_tasks);
        }
        if (pending.isEmpty())
            return;
        for (QFuture<void>& future : pending)
            future.waitForFinished();
    }
}

void RelmoBankModel::onSettingsChanged(const OAISettings& value)
{
    const int channels = value.getAudio().getMaxChannels();
    int seconds = 0;
    QString message;
    if (channels != numAudioChannels()) {
        message = QStringLiteral("switching max audio channels to '%1'").arg(channels);
        seconds = 10;
    }
    // As for the statistics: one settings task waits at a time and takes
    // the stored settings when it runs; a change of the channel count with
    // its message always gets a task of its own.
    if (seconds == 0 && m_settingsTaskQueued.exchange(true))
        return;
    startTask(seconds, message, [this, seconds]() {
        if (seconds == 0)
            m_settingsTaskQueued = false;
        const OAISettings settings = m_config.settings();
        setRefreshRate(settings.getEngineRefreshRate());
        setNumAudioChannels(settings.getAudio().getMaxChannels());
    });
}

void RelmoBankModel::onVideoDeviceChanged(int device, const OAIVideoDevice& value)
{
    if (device != m_deviceIndex)
        return;
    int seconds = 0;
    QString message;
    {
        QMutexLocker fields(&m_fieldsLock);
        if (value.getDirection().getValue() != m_direction.getValue()) {
            message = directionMessage();
            seconds = 10;
        } else if (value.getRateType().getValue() != m_rateType.getValue()) {
            message = QStringLiteral("switching frame rate family of engine '%1'").arg(engineName());
            seconds = 5;
        } else if (value.getGenlockSource().getValue() != m_genlockSource.getValue()) {
            message = QStringLiteral("switching genlock of engine '%1'").arg(engineName());
            seconds = 5;
        }
    }
    // The task reads the stored card when it runs (not the record of this
    // write): it then also stands for the writes made while it waited.
    startTask(seconds, message, [this]() { applyStoredRecords(true); }, Kind::Card);
}

void RelmoBankModel::onBankChanged(int device, int bankIndex, const OAIBank& value)
{
    if (device != m_deviceIndex || bankIndex != m_bankIndex)
        return;
    int seconds = 0;
    QString message;
    {
        QMutexLocker fields(&m_fieldsLock);
        if (value.getMode().getValue() != m_bank.getMode().getValue()) {
            message = modeMessage();
            seconds = 10;
        }
    }
    startTask(seconds, message, [this]() { applyStoredRecords(false); }, Kind::Bank);
}

QString RelmoBankModel::directionMessage() const
{
    return QStringLiteral("switching direction of engine '%1'").arg(engineName());
}

QString RelmoBankModel::modeMessage() const
{
    return QStringLiteral("switching mode of bank '%1'").arg(m_deviceIndex == 0 ? m_bankIndex + 1 : m_bankIndex + 3);
}

void RelmoBankModel::applyStoredRecords(bool withCard)
{
    QMutexLocker locker(&m_lock);
    const OAIVideoDevice card = m_config.videoDeviceAt(m_deviceIndex);
    const OAIBank stored = m_config.bankAt(m_deviceIndex, m_bankIndex);
    const bool newDirection = withCard && card.getDirection().getValue() != direction().getValue();
    const bool newMode = stored.getMode().getValue() != bank().getMode().getValue();
    // A new direction and a new mode together: one switch, not two.
    if (withinEngineLimits() && (newDirection || newMode)) {
        if (!m_runHolds) {
            // A switch the write did not show (the fields it was compared
            // with have changed since): under the state all the same.
            std::lock_guard<std::mutex> tasks(m_tasksLock);
            holdReconfigure(newDirection ? directionMessage() : modeMessage(), 10);
            m_runHolds = true;
            m_runningSeconds = 10;
            m_runningMessage = newDirection ? directionMessage() : modeMessage();
        }
        stopBankEngine();
        {
            QMutexLocker fields(&m_fieldsLock);
            if (newDirection)
                m_direction = card.getDirection();
            if (newMode)
                m_bank.setMode(stored.getMode());
        }
        startBank();
        m_engineReopened = true;
    }
    if (withCard) {
        setRateType(card.getRateType());
        setGenlockSource(card.getGenlockSource(), false);
    }
    if (stored.getNdiBufferLevel().getValue() != bank().getNdiBufferLevel().getValue())
        setNdiBufferLevel(stored.getNdiBufferLevel());
    QMutexLocker fields(&m_fieldsLock);
    m_bank = stored;
}

void RelmoBankModel::setDirection(const OAIDirection& direction)
{
    if (!withinEngineLimits())
        return;
    QMutexLocker locker(&m_lock);
    if (direction.getValue() == m_direction.getValue())
        return;
    switchEngineDirection(direction);
}

void RelmoBankModel::switchEngineDirection(const OAIDirection& direction)
{
    QMutexLocker locker(&m_lock);
    stopBankEngine();
    {
        QMutexLocker fields(&m_fieldsLock);
        m_direction = direction;
    }
    startBank();
    m_engineReopened = true;
}

void RelmoBankModel::setMode(const OAIBankMode& mode)
{
    if (!withinEngineLimits())
        return;
    QMutexLocker locker(&m_lock);
    if (mode.getValue() == m_bank.getMode().getValue())
        return;
    switchEngineMode(mode);
}

void RelmoBankModel::switchEngineMode(const OAIBankMode& mode)
{
    QMutexLocker locker(&m_lock);
    stopBankEngine();
    {
        QMutexLocker fields(&m_fieldsLock);
        m_bank.setMode(mode);
    }
    startBank();
    m_engineReopened = true;
}
