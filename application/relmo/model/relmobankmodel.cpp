/*
 * Builds one bank from the stored configuration and takes its engine through start and stop. The
 * constructor copies the settings, makes a tile per record, creates the engines and starts the one
 * that matches the direction; the destructor undoes this in the opposite order. Starting and
 * stopping both derive the side and the usable channels from the current direction and mode, so
 * these fields must still hold the old values when a running engine is stopped. A recursive lock
 * covers engine work, and a smaller one lets the fields be read meanwhile.
 */
#include "relmobankmodel.h"

#include "relmotile.h"

#include <QDebug>
#include <QMutexLocker>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <cstdlib>

namespace {

// Reads a limit from the environment: unset gives 2, while text that is not a plain decimal, such
// as an empty value or "2x", gives 0. "+3" gives 3, and a number too large for an int gives 0
// because the conversion fails.
int engineLimitFromEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    const QString text = value ? QString::fromUtf8(value) : QStringLiteral("2");
    static const QRegularExpression decimal(QStringLiteral("^[+-]?[0-9]+$"));
    if (!decimal.match(text).hasMatch())
        return 0;
    bool ok = false;
    const int limit = text.toInt(&ok, 10);
    return ok ? limit : 0;
}

} // namespace

// ---------------------------------------------------------------------------
// Construction, start and stop

RelmoBankModel::RelmoBankModel(RelmoConfig& config, int deviceIndex, int bankIndex, int tileCount)
    : QObject(nullptr)
    , m_config(config)
    , m_deviceIndex(deviceIndex)
    , m_bankIndex(bankIndex)
    , m_tileCount(tileCount)
{
    m_maxEngineBanks = engineLimitFromEnvironment("ZUK_RELMO_MAX_ENGINE_BANKS");
    m_maxEngineDevices = engineLimitFromEnvironment("ZUK_RELMO_MAX_ENGINE_DEVICES");

    const OAISettings settings = m_config.settings();
    m_refreshRate = settings.getEngineRefreshRate();
    m_numAudioChannels = settings.getAudio().getMaxChannels();

    const QList<OAIVideoDevice> devices = m_config.allVideoDevices();
    // With an index outside the stored records the bank gets no tiles and no tile change
    // connection, and the remaining fields keep their defaults.
    if (deviceIndex >= 0 && deviceIndex < devices.size()) {
        const OAIVideoDevice& device = devices.at(deviceIndex);
        m_direction = device.getDirection();
        m_genlockSource = device.getGenlockSource();
        m_rateType = device.getRateType();
        const QList<OAIBank> banks = device.getBanks();
        if (bankIndex >= 0 && bankIndex < banks.size()) {
            m_bank = banks.at(bankIndex);
            const QList<OAITile> tiles = m_bank.getTiles();
            for (int i = 0; i < tiles.size(); ++i) {
                auto tile = std::make_unique<RelmoTile>(nullptr);
                tile->setIndices(deviceIndex, bankIndex, i);
                tile->setConfigPointer(&m_config);
                m_tiles.push_back(std::move(tile));
            }
            m_tileRecords = tiles;
            m_tileLimit = tiles.size();
            // A direct connection runs the handler on the thread that writes the tile, before that
            // write's signal returns.
            connect(&m_config, &RelmoConfig::tileChanged, this, &RelmoBankModel::onTileChanged,
                    Qt::DirectConnection);
        }
    }

    m_engines = RelmoBankEngines::create(deviceIndex, bankIndex);
    // The engine's setters post a running channel's restart and return, so
    // no request waits for it; the tile status says while it is pending.
    RelmoConfig* store = &m_config;
    const int firstSlot = m_config.absStartOfBankIndex(deviceIndex, bankIndex);
    // The callback comes on engine threads and captures only the store and the slot, not the bank.
    // If the bank starts at slot 4, channel 2 is reported as slot 6. The listener is in place
    // before the engine is first opened below.
    m_engines->setRestartListener([store, firstSlot](Side, int channel, bool restarting) {
        store->setTileRestarting(firstSlot + channel, restarting);
    });
    startBankEngine();
    handleConfigChanges();
}

RelmoBankModel::~RelmoBankModel()
{
    // Cut off first, so that later store changes do not queue tasks while the bank is being taken
    // down.
    disconnect(&m_config, nullptr, this, nullptr);
    // The tasks use the bank and its engines: they end first.
    waitForTasks();
    stopBankEngine();
    // The engines were given references to the tiles, so they go before the tiles do.
    m_engines.reset();
    m_tiles.clear();
}

// The bank keeps ownership; an index without a tile gives null.
RelmoTile* RelmoBankModel::tile(int index) const
{
    return channelInRange(index) ? m_tiles[size_t(index)].get() : nullptr;
}

// The limits are counts compared with zero-based indices: 2 admits indices 0 and 1, and 0 or less
// admits none. startBank does not test them itself, its caller does.
bool RelmoBankModel::withinEngineLimits() const
{
    return m_bankIndex < m_maxEngineBanks && m_deviceIndex < m_maxEngineDevices;
}

// Any direction other than NDI to SDI counts as SDI to NDI. m_fieldsLock is not recursive, so
// this, side and isValidChannel must not be called while holding it.
bool RelmoBankModel::isNdiToSdi() const
{
    QMutexLocker fields(&m_fieldsLock);
    return m_direction.getValue() == OAIDirection::DirectionNdiToSdi;
}

// Tells which channels the mode uses: all four in channel mode, 0 in 4K, 0 and 2 in video plus
// key, none for an unknown mode. It does not tell whether a tile exists, which is why startBank
// also asks channelInRange.
bool RelmoBankModel::isValidChannel(int channel) const
{
    if (channel < 0 || channel > 3)
        return false;
    QMutexLocker fields(&m_fieldsLock);
    switch (m_bank.getMode().getValue()) {
    case OAIBankMode::BankModeChannel:
        return true;
    case OAIBankMode::BankMode4K:
        return channel == 0;
    case OAIBankMode::BankModeVideoPlusKey:
        return channel == 0 || channel == 2;
    default:
        return false;
    }
}

int RelmoBankModel::engineType(const OAIBankMode& value)
{
    switch (value.getValue()) {
    case OAIBankMode::BankMode4K:
        return 2;
    case OAIBankMode::BankModeVideoPlusKey:
        return 1;
    default:
        return 0;
    }
}

void RelmoBankModel::setEngineMode()
{
    QMutexLocker locker(&m_lock);
    // The mode is read without m_fieldsLock because the fields are written only under both locks,
    // and m_lock is held here.
    m_engines->setEngineType(side(), engineType(m_bank.getMode()));
}

void RelmoBankModel::startBankEngine()
{
    if (!withinEngineLimits())
        return;
    QMutexLocker locker(&m_lock);
    // Stop and start happen under one hold of the lock, which the called methods take again, so no
    // other engine work gets in between.
    stopBankEngine();
    startBank();
}

void RelmoBankModel::startBank()
{
    QMutexLocker locker(&m_lock);
    const Side s = side();
    // The engine type is set before the engine is opened.
    setEngineMode();
    m_engines->open(s);
    m_engines->setPreviewRate(s, m_refreshRate);
    m_engines->setNumAudioChannels(s, m_numAudioChannels);
    if (s == Side::NdiToSdi) {
        setRateType(m_rateType);
        setStatsLogging(m_statsLogging);
        setNdiBufferLevel(m_bank.getNdiBufferLevel());
        // The value passed is the field itself, so comparing the two would show no change; force
        // is set.
        setGenlockSource(m_genlockSource, true);
    } else {
        setStatsLogging(m_statsLogging);
    }
    for (int channel = 0; channel < 4; ++channel) {
        if (!isValidChannel(channel) || !channelInRange(channel))
            continue;
        RelmoTile& tile = *m_tiles[size_t(channel)];
        m_engines->connectTile(s, channel, tile);
        // One record is read per channel and serves all the setters below.
        const OAITile record = tile.data();
        if (s == Side::NdiToSdi) {
            setNdiSourceName(channel, record.getNdiSource());
            setFourKTransport(channel, record.getFourkTransport());
            setAudioReferenceLevel(channel, record.getAudioReferenceLevel());
            // The record stores what is enabled and the engine takes a mute, hence the negation:
            // video enabled gives mute false.
            setVideoMute(channel, !record.isVideoEnabled());
            setAudioMute(channel, !record.isAudioEnabled());
            setTestPatternChoice(channel, record.getTestPatternChoice());
            setUseTestPattern(channel, record.isTestPatternEnabled());
            setUseFrameSync(channel, record.isFrameSyncEnabled());
            setNdiInVideoConvertChoice(channel, record.getNdiInVideoConvertChoice());
            setNdiInTimecode(channel, record.getNdiInTimecode());
        } else {
            setDescription(channel, record.getDescription());
            setNdiOutPixelFormat(channel, record.getNdiOutPixelFormat());
            setAudioReferenceLevel(channel, record.getAudioReferenceLevel());
            setVideoMute(channel, !record.isVideoEnabled());
            setAudioMute(channel, !record.isAudioEnabled());
            setTestPatternChoice(channel, record.getTestPatternChoice());
            setUseTestPattern(channel, record.isTestPatternEnabled());
            setSdiInTimecodeSrc(channel, record.getSdiInTimecodeSource());
        }
        // Comes last, so a channel is enabled only after its tile is connected and its settings
        // have been handed over.
        setChannelEnabled(channel, record.isEnabled());
    }
}

void RelmoBankModel::stopBankEngine()
{
    if (!withinEngineLimits() || !m_engines)
        return;
    QMutexLocker locker(&m_lock);
    // Uses the direction and mode as they are now. If the mode were changed from channel to 4K
    // before this call, only channel 0 would be disabled and disconnected, and channels 1 to 3
    // would be left out.
    const Side s = side();
    for (int channel = 0; channel < 4; ++channel) {
        if (isValidChannel(channel))
            setChannelEnabled(channel, false);
    }
    // The teardown comes after the channels are disabled and before their tiles are disconnected;
    // closing is the last step.
    m_engines->tearDown(s);
    for (int channel = 0; channel < 4; ++channel) {
        if (isValidChannel(channel))
            m_engines->disconnectTile(s, channel);
    }
    m_engines->close(s);
}

// First half of a two-step stop: it asks the threads to end, and waitForBankEngineStop waits for
// them. A caller with several banks can signal them all before waiting for the first.
void RelmoBankModel::signalStopBankEngine()
{
    if (!withinEngineLimits())
        return;
    QMutexLocker locker(&m_lock);
    m_engines->stopEngineThreads(side());
}

void RelmoBankModel::waitForBankEngineStop()
{
    if (!withinEngineLimits())
        return;
    // The lock is held for the whole wait, so other engine work of this bank is held up until the
    // threads are down.
    QMutexLocker locker(&m_lock);
    m_engines->waitForEngineThreadsShutdown(side());
}

void RelmoBankModel::resetTileStatusParams()
{
    // Asked from the thread serving REST: a task of the bank, so the request
    // does not wait for a switch that holds the engine.
    startTask(0, QString(), [this]() {
        // Runs over the tile count given to the constructor, not over m_tiles. Both resets go to
        // the NDI-to-SDI engine, whatever the bank's direction.
        for (int i = 0; i < m_tileCount; ++i) {
            m_engines->resetAudioParams(i);
            m_engines->resetVideoParams(i);
        }
    });
}

// ---------------------------------------------------------------------------
// Fields (read without the bank's lock)

OAIDirection RelmoBankModel::direction() const
{
    QMutexLocker fields(&m_fieldsLock);
    // The returned copy is made before the lock is released, so the caller never sees a
    // half-written value. Two getters called in turn lock separately, and a change may fall
    // between them.
    return m_direction;
}

OAIRateType RelmoBankModel::rateType() const
{
    QMutexLocker fields(&m_fieldsLock);
    return m_rateType;
}

OAIGenlockSource RelmoBankModel::genlockSource() const
{
    QMutexLocker fields(&m_fieldsLock);
    return m_genlockSource;
}

OAIBank RelmoBankModel::bank() const
{
    QMutexLocker fields(&m_fieldsLock);
    // Copies the whole record, so mode and buffer level taken from one result belong together.
    return m_bank;
}

int RelmoBankModel::refreshRate() const
{
    QMutexLocker fields(&m_fieldsLock);
    return m_refreshRate;
}

int RelmoBankModel::numAudioChannels() const
{
    QMutexLocker fields(&m_fieldsLock);
    return m_numAudioChannels;
}

bool RelmoBankModel::statsLogging() const
{
    QMutexLocker fields(&m_fieldsLock);
    return m_statsLogging;
}
