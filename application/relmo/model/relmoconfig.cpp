#include "relmoconfig.h"

#include "OAIHelpers.h"
#include "OAISchemaCheck.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QMetaType>
#include <QMutexLocker>
#include <QRegularExpression>

#include <system_error>
#include <utility>

namespace {

const QString kCount = QStringLiteral("video/count");
const QString kBanksPerDevice = QStringLiteral("video/banksPerDevice");
const QString kTilesPerBank = QStringLiteral("video/tilesPerBank");
const QString kVideoDevices = QStringLiteral("video/devices");
const QString kNetDevices = QStringLiteral("net/devices");
const QString kSettings = QStringLiteral("settings");
const QString kStatus = QStringLiteral("status");
const QString kSystemConfig = QStringLiteral("system/config");
const QString kSystemStatus = QStringLiteral("system/status");
const QString kTimeConfig = QStringLiteral("timeConfig");
const QString kDebug = QStringLiteral("debug");
const QString kFavorites = QStringLiteral("favorites");
const QString kSources = QStringLiteral("sources");
const QString kDiscovers = QStringLiteral("discovers");
const QString kBuildInfo = QStringLiteral("buildInfo");

// Stored network devices, whatever the card count.
constexpr int kNetDeviceCount = 2;

template <typename T>
T recordFrom(const QJsonObject& object)
{
    T record;
    record.fromJsonObject(object);
    return record;
}

template <typename T>
QList<T> listFrom(const QJsonArray& array)
{
    QList<T> list;
    for (const QJsonValue& element : array)
        list.append(recordFrom<T>(element.toObject()));
    return list;
}

template <typename T>
QJsonArray arrayOf(const QList<T>& list)
{
    QJsonArray array;
    for (const T& element : list)
        array.append(element.asJsonObject());
    return array;
}

bool inRange(int index, int size)
{
    return index >= 0 && index < size;
}

// The device, bank and tile merges take apart only the branch of the stored
// device list that leads to the record they change and convert only that
// record, not the whole list (a tile write is the commonest write of all).
// Every store of the list writes it as videoDeviceListAsJsonArray makes it
// (the load among them), so putting the one merged record back gives the
// same list as rebuilding every record.
struct DevicePath
{
    explicit DevicePath(QJsonArray devices) : devices(std::move(devices)) {}

    // Takes the list apart down to the addressed level (1 device, 2 bank,
    // 3 tile); false when an index is out of range at its level (negative
    // included).
    bool reach(int levels, int device, int bank = 0, int tile = 0)
    {
        depth = levels;
        deviceIndex = device;
        bankIndex = bank;
        tileIndex = tile;
        if (!inRange(device, devices.size()))
            return false;
        deviceObject = devices.at(device).toObject();
        if (depth < 2)
            return true;
        banks = deviceObject.value(kBanksMember).toArray();
        if (!inRange(bank, banks.size()))
            return false;
        bankObject = banks.at(bank).toObject();
        if (depth < 3)
            return true;
        tiles = bankObject.value(kTilesMember).toArray();
        if (!inRange(tile, tiles.size()))
            return false;
        tileObject = tiles.at(tile).toObject();
        return true;
    }
    // Puts the changed levels back up the tree.
    QJsonArray rebuilt()
    {
        if (depth >= 3) {
            tiles[tileIndex] = tileObject;
            bankObject.insert(kTilesMember, tiles);
        }
        if (depth >= 2) {
            banks[bankIndex] = bankObject;
            deviceObject.insert(kBanksMember, banks);
        }
        devices[deviceIndex] = deviceObject;
        return devices;
    }

    static const QString kBanksMember;
    static const QString kTilesMember;
    QJsonArray devices, banks, tiles;
    QJsonObject deviceObject, bankObject, tileObject;
    int depth = 0, deviceIndex = 0, bankIndex = 0, tileIndex = 0;
};
const QString DevicePath::kBanksMember = QStringLiteral("banks");
const QString DevicePath::kTilesMember = QStringLiteral("tiles");

void registerMetaTypes()
{
    static const bool once = [] {
        qRegisterMetaType<OAIBank>("OAIBank");
        qRegisterMetaType<OAITile>("OAITile");
        qRegisterMetaType<OAIVideoDevice>("OAIVideoDevice");
        qRegisterMetaType<OAISettings>("OAISettings");
        qRegisterMetaType<OAIStatus>("OAIStatus");
        qRegisterMetaType<OAISystemConfig>("OAISystemConfig");
        qRegisterMetaType<OAITileAudioPeaks>("OAITileAudioPeaks");
        qRegisterMetaType<OAITileStatus>("OAITileStatus");
        qRegisterMetaType<OAIDebug>("OAIDebug");
        return true;
    }();
    (void)once;
}

} // namespace

// ---------------------------------------------------------------------------
// Free functions

QJsonArray videoDeviceListAsJsonArray(const QList<OAIVideoDevice>& devices)
{
    return arrayOf(devices);
}

#define RELMO_MERGE(flag, getter, setter) \
    if (source.is_##flag##_Set())         \
        target.setter(source.getter());

// The members a tile write may change: flag, getter, setter, JSON name. The
// three default descriptions are the store's own: never merged.
#define RELMO_TILE_MEMBERS(X)                                                                      \
    X(audio_enabled, isAudioEnabled, setAudioEnabled, "audioEnabled")                              \
    X(audio_reference_level, getAudioReferenceLevel, setAudioReferenceLevel, "audioReferenceLevel") \
    X(description, getDescription, setDescription, "description")                                  \
    X(enabled, isEnabled, setEnabled, "enabled")                                                   \
    X(fourk_transport, getFourkTransport, setFourkTransport, "fourkTransport")                     \
    X(ndi_label, getNdiLabel, setNdiLabel, "ndiLabel")                                             \
    X(ndi_out_pixel_format, getNdiOutPixelFormat, setNdiOutPixelFormat, "ndiOutPixelFormat")       \
    X(ndi_source, getNdiSource, setNdiSource, "ndiSource")                                         \
    X(ndi_in_video_convert_choice, getNdiInVideoConvertChoice, setNdiInVideoConvertChoice,         \
      "ndiInVideoConvertChoice")                                                                   \
    X(ndi_in_timecode, getNdiInTimecode, setNdiInTimecode, "ndiInTimecode")                        \
    X(sdi_out_pixel_format, getSdiOutPixelFormat, setSdiOutPixelFormat, "sdiOutPixelFormat")       \
    X(sdi_in_timecode_source, getSdiInTimecodeSource, setSdiInTimecodeSource, "sdiInTimecodeSource") \
    X(test_pattern_enabled, isTestPatternEnabled, setTestPatternEnabled, "testPatternEnabled")     \
    X(test_pattern_choice, getTestPatternChoice, setTestPatternChoice, "testPatternChoice")        \
    X(video_enabled, isVideoEnabled, setVideoEnabled, "videoEnabled")                              \
    X(frame_sync_enabled, isFrameSyncEnabled, setFrameSyncEnabled, "frameSyncEnabled")

void updateOnlySetParams(OAITile& target, const OAITile& source)
{
#define RELMO_TILE_MERGE(flag, getter, setter, name) RELMO_MERGE(flag, getter, setter)
    RELMO_TILE_MEMBERS(RELMO_TILE_MERGE)
#undef RELMO_TILE_MERGE
}

// What updateOnlySetParams(merged, source) followed by merged.asJsonObject()
// gives, for a stored tile object (always written as its record makes it):
// only the members `source` sets are rewritten, as the record writes them
// (absent when the record writes nothing for them).
static void patchSetMembers(QJsonObject& stored, const OAITile& source)
{
    const QJsonObject given = source.asJsonObject();
#define RELMO_TILE_PATCH(flag, getter, setter, name)                 \
    if (source.is_##flag##_Set()) {                                  \
        const QJsonValue value = given.value(QLatin1String(name));   \
        if (value.isUndefined())                                     \
            stored.remove(QStringLiteral(name));                     \
        else                                                         \
            stored.insert(QStringLiteral(name), value);              \
    }
    RELMO_TILE_MEMBERS(RELMO_TILE_PATCH)
#undef RELMO_TILE_PATCH
}

void updateOnlySetParams(OAIBank& target, const OAIBank& source)
{
    RELMO_MERGE(mode, getMode, setMode)
    RELMO_MERGE(ndi_buffer_level, getNdiBufferLevel, setNdiBufferLevel)
    if (source.is_tiles_Set()) {
        QList<OAITile> tiles = target.getTiles();
        const QList<OAITile> given = source.getTiles();
        for (int i = 0; i < given.size() && i < tiles.size(); ++i)
            updateOnlySetParams(tiles[i], given.at(i));
        target.setTiles(tiles);
    }
}

void updateOnlySetParams(OAIVideoDevice& target, const OAIVideoDevice& source)
{
    RELMO_MERGE(direction, getDirection, setDirection)
    RELMO_MERGE(rate_type, getRateType, setRateType)
    RELMO_MERGE(genlock_source, getGenlockSource, setGenlockSource)
    if (source.is_banks_Set()) {
        QList<OAIBank> banks = target.getBanks();
        const QList<OAIBank> given = source.getBanks();
        for (int i = 0; i < given.size() && i < banks.size(); ++i)
            updateOnlySetParams(banks[i], given.at(i));
        target.setBanks(banks);
    }
}

QString eulaPath(const RelmoConfig* config)
{
    return QStringLiteral("%1/%2").arg(config->configDirPath(), QStringLiteral("ndirelmo_eula_accepted"));
}

// ---------------------------------------------------------------------------
// Construction and load

RelmoConfig::RelmoConfig(const QMap<QString, QVariant>& options)
    : zuk::ConfigJson(options.value(QStringLiteral("configFileName")).toString(),
                      options.value(QStringLiteral("configFileExtension")).toString(),
                      options.value(QStringLiteral("configDir")).toString(),
                      options.value(QStringLiteral("configReset")).toBool(), 2)
    , m_options(options)
    , m_statusReply(kStatus)
    , m_videoDevicesReply(kVideoDevices)
{
    registerMetaTypes();
    // Direct: the snapshots must be stale before the store returns, in the
    // storing thread.
    connect(this, &zuk::ConfigJson::valueChanged, this,
            [this](const QString& keyPath, const QJsonValue&) { markSnapshotsStale(keyPath); }, Qt::DirectConnection);
    connect(this, &zuk::ConfigJson::keyRemoved, this, [this](const QString& keyPath) { markSnapshotsStale(keyPath); },
            Qt::DirectConnection);
    m_reconfigureTimeoutSecs = 20;
    for (int device = 0; device < 2; ++device) {
        for (int bank = 0; bank < 2; ++bank) {
            for (int tile = 0; tile < 4; ++tile) {
                m_previews.push_back(std::make_unique<PreviewSlot>());
                auto peaks = std::make_unique<PeaksSlot>();
                peaks->value.setDeviceIdx(device);
                peaks->value.setBankIdx(bank);
                peaks->value.setTileIdx(tile);
                m_peaks.push_back(std::move(peaks));
                auto status = std::make_unique<StatusSlot>();
                status->value.setDeviceIdx(device);
                status->value.setBankIdx(bank);
                status->value.setTileIdx(tile);
                m_statuses.push_back(std::move(status));
            }
        }
    }
    m_saver = std::make_unique<zuk::ConfigSaver>(*this);
    addKeyToExcludeFromSaveList(kSources);
    addKeyToExcludeFromSaveList(kStatus);
    addKeyToExcludeFromSaveList(kDiscovers);

    load(options.value(QStringLiteral("configReset")).toBool());

    const char* const* info = zuk::relmondi::getBuildInfo();
    OAIBuildInfo build;
    build.setDate(QString::fromUtf8(info[3]));
    build.setTime(QString::fromUtf8(info[4]));
    build.setRepoident(QString::fromUtf8(info[2]));
    build.setBuildType(QString::fromUtf8(info[6]));
    build.setAppVersion(QString::fromUtf8(info[1]));
    // The Qt the program runs on, not a fixed text: the System page shows
    // what is installed.
    build.setQtVersion(QString::fromLatin1(qVersion()));
    insert(build);

    OAISettings current = settings();
    current.setLoggingDir(m_options.value(QStringLiteral("logDir")).toString());
    insert(current);
}

RelmoConfig::~RelmoConfig()
{
    m_saver->stop();
}

void RelmoConfig::load(bool reset)
{
    zuk::ConfigJson::load(reset);
    // A reset clears the whole tree without a change signal.
    markAllSnapshotsStale();
    if (!keptAsidePath().isEmpty())
        qWarning().noquote() << "RelmoConfig: the configuration file could not be read and was kept aside as"
                             << keptAsidePath() << "- starting from defaults";
    fitStoredValues();

    if (numVideoDevices() < 1)
        insert(kCount, 2);
    if (numBanksPerDevice() < 1)
        insert(kBanksPerDevice, 2);
    if (numTilesPerBank() < 1)
        insert(kTilesPerBank, 4);

    const int deviceCount = numVideoDevices();
    const int bankCount = numBanksPerDevice();
    const int tileCount = numTilesPerBank();
    QList<OAIVideoDevice> devices = allVideoDevices();
    while (devices.size() < deviceCount)
        devices.append(OAIVideoDevice());
    for (int d = 0; d < devices.size(); ++d) {
        OAIVideoDevice& device = devices[d];
        QList<OAIBank> banks = device.getBanks();
        while (banks.size() < bankCount)
            banks.append(OAIBank());
        filloutDefaults(device);
        for (int b = 0; b < banks.size(); ++b) {
            OAIBank& bank = banks[b];
            QList<OAITile> tiles = bank.getTiles();
            while (tiles.size() < tileCount)
                tiles.append(OAITile());
            filloutDefaults(bank);
            for (int t = 0; t < tiles.size(); ++t) {
                OAITile& tile = tiles[t];
                filloutDefaults(tile);
                tile.setDefaultHdDescription(
                    defaultTileDescription(d, b, t, OAIBankMode(QStringLiteral("BankModeChannel"))));
                tile.setDefaultVpkDescription(
                    defaultTileDescription(d, b, t, OAIBankMode(QStringLiteral("BankModeVideoPlusKey"))));
                tile.setDefault4kDescription(
                    defaultTileDescription(d, b, t, OAIBankMode(QStringLiteral("BankMode4K"))));
            }
            bank.setTiles(tiles);
        }
        device.setBanks(banks);
    }
    insert(devices);

    OAISettings storedSettings = settings();
    filloutDefaults(storedSettings);
    insert(storedSettings);

    QList<OAINetDevice> netDevices = allNetDevices();
    while (netDevices.size() < kNetDeviceCount)
        netDevices.append(OAINetDevice());
    for (int i = 0; i < netDevices.size(); ++i)
        filloutDefaults(i, netDevices[i]);
    insert(netDevices);

    OAISystemConfig config = systemConfig();
    filloutDefaults(config);
    insert(config);
    OAISystemStatus sysStatus = systemStatus();
    filloutDefaults(sysStatus);
    // An older file's message list is cut to the bound, as every write cuts it.
    if (sysStatus.getUpdateMsg().size() > kMaxUpdateMessages)
        sysStatus.setUpdateMsg(sysStatus.getUpdateMsg().mid(0, kMaxUpdateMessages));
    insert(sysStatus);

    insert(allSystemDiscovers());

    OAITimeConfig time = timeConfig();
    filloutDefaults(time);
    insert(time);
    doTimeConfig(time);

    OAIDebug debugRecord = debug();
    filloutDefaults(debugRecord);
    insert(debugRecord);

    reportUnreadValues();

    // An update request for a package that is no longer stored (removed, or
    // never finished) cannot be met: the flag would tell the operator, and
    // whatever installs packages, of a package that is not there. Checked
    // after the unread values, since it is the store's own correction.
    OAISystemConfig requested = systemConfig();
    if (requested.isUpdateRequest() && !QFileInfo(uploadedPackagePath()).isFile()) {
        qInfo().noquote() << "load: update request cleared, no stored package at" << uploadedPackagePath();
        OAISystemConfig cleared;
        cleared.setUpdateRequest(false);
        setSystemConfig(cleared);
    }
}

QString RelmoConfig::uploadedPackagePath() const
{
    const QString dir = m_options.value(QStringLiteral("configDir")).toString();
    return dir.isEmpty() ? QString() : QDir(dir).filePath(QStringLiteral("upload/upload.pkg"));
}

void RelmoConfig::fitStoredValues()
{
    // A stored value that a request would be refused (a text too long or
    // with a control character, a list too long, a null, a time zone or NTP
    // server the time rules refuse) is replaced here, as out-of-range
    // numbers are: every answer then fits the description, a record written
    // back as it was read is taken, and the original is kept in the copy of
    // the file that reportUnreadValues makes.
    QStringList replaced;
    const auto fitRecord = [&](const QString& key, const QString& schema) {
        const QJsonValue stored = value(key);
        if (!stored.isObject())
            return; // absent, or not a record: the record's read gives its defaults
        QStringList why;
        const QJsonValue fitted = jsonFittedToSchema(schema, stored, true, &why);
        if (why.isEmpty())
            return;
        for (const QString& reason : why)
            replaced.append(key + QLatin1Char('.') + reason);
        zuk::ConfigJson::insert(key, fitted);
    };
    // Positional lists: an item keeps its place (an unusable one reads as a
    // record with its defaults). The banks and tiles of a card are as many
    // as the stored counts say; the card scan fits them to the cards.
    const auto fitPositions = [&](const QString& key, const QString& schema, bool cutLists) {
        QJsonArray list = valueAsArray(key);
        bool changed = false;
        for (int i = 0; i < list.size(); ++i) {
            if (!list.at(i).isObject())
                continue;
            QStringList why;
            const QJsonValue fitted = jsonFittedToSchema(schema, list.at(i), cutLists, &why);
            if (why.isEmpty())
                continue;
            for (const QString& reason : why)
                replaced.append(QStringLiteral("%1[%2].%3").arg(key).arg(i).arg(reason));
            list[i] = fitted;
            changed = true;
        }
        if (changed)
            zuk::ConfigJson::insert(key, list);
    };
    // Lists of entries (favourites, discovered systems): an entry that is no
    // record, holds nothing but refused values or nothing at all, is dropped,
    // and the list is cut to the bound a request keeps to.
    const auto fitEntries = [&](const QString& key, const QString& schema, int bound,
                                const std::function<bool(const QJsonObject&)>& holdsNothing) {
        const QJsonValue stored = value(key);
        if (!stored.isArray())
            return;
        const QJsonArray list = stored.toArray();
        QJsonArray kept;
        for (int i = 0; i < list.size(); ++i) {
            const QJsonValue entry = list.at(i);
            if (!entry.isObject()) {
                replaced.append(QStringLiteral("%1[%2]: not a record, dropped").arg(key).arg(i));
                continue;
            }
            QStringList why;
            const QJsonValue fitted = jsonFittedToSchema(schema, entry, true, &why);
            for (const QString& reason : why)
                replaced.append(QStringLiteral("%1[%2].%3").arg(key).arg(i).arg(reason));
            if (!why.isEmpty() && fitted.toObject().isEmpty()) {
                replaced.append(QStringLiteral("%1[%2]: nothing left, dropped").arg(key).arg(i));
                continue;
            }
            // Sounder: an entry that sets nothing ({}, or only members no
            // record reads) goes as one left with nothing does.
            if (holdsNothing(fitted.toObject())) {
                replaced.append(QStringLiteral("%1[%2]: holds nothing, dropped").arg(key).arg(i));
                continue;
            }
            kept.append(fitted);
        }
        if (kept.size() > bound) {
            replaced.append(QStringLiteral("%1: %2 entries, cut to %3").arg(key).arg(kept.size()).arg(bound));
            while (kept.size() > bound)
                kept.removeLast();
        }
        if (kept != list)
            zuk::ConfigJson::insert(key, kept);
    };
    fitPositions(kVideoDevices, QStringLiteral("VideoDevice"), false);
    fitPositions(kNetDevices, QStringLiteral("NetDevice"), true);
    fitRecord(kSettings, QStringLiteral("Settings"));
    fitRecord(kSystemConfig, QStringLiteral("SystemConfig"));
    fitRecord(kSystemStatus, QStringLiteral("SystemStatus"));
    // A date and time is a command, answered empty and never stored: one in
    // the file (written by hand, or by an older version) would set the clock
    // back at every start. Only the store's own empty text stays.
    {
        QJsonObject time = valueAsObject(kTimeConfig);
        const QJsonValue when = time.value(QStringLiteral("dateTime"));
        if (!when.isUndefined() && when != QJsonValue(QString(""))) {
            time.remove(QStringLiteral("dateTime"));
            replaced.append(kTimeConfig + QStringLiteral(".dateTime: a command, never stored, left out"));
            zuk::ConfigJson::insert(kTimeConfig, time);
        }
    }
    fitRecord(kTimeConfig, QStringLiteral("TimeConfig"));
    fitRecord(kDebug, QStringLiteral("Debug"));
    // Read into a fresh record each time: a record read twice keeps list items.
    const auto favoriteHoldsNothing = [](const QJsonObject& entry) {
        OAIFavoriteSource record;
        record.fromJsonObject(entry);
        return !record.isSet();
    };
    const auto discoverHoldsNothing = [](const QJsonObject& entry) {
        OAISystemDiscover record;
        record.fromJsonObject(entry);
        return !record.isSet();
    };
    fitEntries(kFavorites, QStringLiteral("FavoriteSource"), kMaxFavorites, favoriteHoldsNothing);
    fitEntries(kDiscovers, QStringLiteral("SystemDiscover"), kMaxSystemDiscovers, discoverHoldsNothing);
    // The time rules beyond the description's (the zone list, NTP servers
    // as host names): each stored member is checked on its own.
    QJsonObject time = valueAsObject(kTimeConfig);
    const QStringList timeRefused = refusedStoredTimeValues(time);
    if (!timeRefused.isEmpty()) {
        for (const QString& reason : timeRefused)
            replaced.append(kTimeConfig + QLatin1Char('.') + reason);
        zuk::ConfigJson::insert(kTimeConfig, time);
    }
    if (replaced.isEmpty())
        return;
    constexpr int kNamed = 20;
    QStringList named = replaced.mid(0, kNamed);
    if (replaced.size() > kNamed)
        named.append(QStringLiteral("and %1 more").arg(replaced.size() - kNamed));
    qWarning().noquote() << "RelmoConfig: stored values the service does not take are replaced by their defaults,"
                            " lists cut to their bounds:" << named.join(QStringLiteral("; "));
}

void RelmoConfig::reportUnreadValues()
{
    // Every value of the file that the records above did not keep as it was
    // (a wrong JSON type, a value coerced or replaced by its default, a
    // member no record knows) would be gone after the next save: the store
    // keeps a copy of the original first. The default descriptions are the
    // store's own and rewritten at every start.
    static const QRegularExpression ownValues(
        QStringLiteral("^video/devices/\\d+/banks/\\d+/tiles/\\d+/default(Hd|Vpk|4k)Description$"));
    QStringList unread;
    for (const QString& path : changedPaths(loadedRecord(), record()))
        if (!ownValues.match(path).hasMatch())
            unread.append(path);
    noteUnreadFields(unread);
    keepUnreadOriginal();
}

// ---------------------------------------------------------------------------
// Counts

int RelmoConfig::numVideoDevices() const
{
    return valueAsInt(kCount);
}

int RelmoConfig::numBanksPerDevice() const
{
    return valueAsInt(kBanksPerDevice);
}

int RelmoConfig::numTilesPerBank() const
{
    return valueAsInt(kTilesPerBank);
}

int RelmoConfig::absTileIndex(int device, int bank, int tile) const
{
    const int tiles = numTilesPerBank();
    return device * numBanksPerDevice() * tiles + bank * tiles + tile;
}

// ---------------------------------------------------------------------------
// Readers

OAIBuildInfo RelmoConfig::buildInfo() const
{
    return recordFrom<OAIBuildInfo>(valueAsObject(kBuildInfo));
}

OAISettings RelmoConfig::settings() const
{
    return recordFrom<OAISettings>(valueAsObject(kSettings));
}

OAIStatus RelmoConfig::status() const
{
    return recordFrom<OAIStatus>(valueAsObject(kStatus));
}

OAISystemConfig RelmoConfig::systemConfig() const
{
    return recordFrom<OAISystemConfig>(valueAsObject(kSystemConfig));
}

OAISystemStatus RelmoConfig::systemStatus() const
{
    return recordFrom<OAISystemStatus>(valueAsObject(kSystemStatus));
}

OAITimeConfig RelmoConfig::timeConfig() const
{
    return recordFrom<OAITimeConfig>(valueAsObject(kTimeConfig));
}

OAIDebug RelmoConfig::debug() const
{
    return recordFrom<OAIDebug>(valueAsObject(kDebug));
}

QList<OAIVideoDevice> RelmoConfig::allVideoDevices() const
{
    return listFrom<OAIVideoDevice>(valueAsArray(kVideoDevices));
}

// ---------------------------------------------------------------------------
// Reply snapshots

QByteArray RelmoConfig::statusReply() const
{
    return snapshotReply(m_statusReply, &RelmoConfig::freshStatusReply);
}

QByteArray RelmoConfig::videoDevicesReply() const
{
    return snapshotReply(m_videoDevicesReply, &RelmoConfig::freshVideoDevicesReply);
}

QByteArray RelmoConfig::freshStatusReply() const
{
    return QJsonDocument(toJsonValue(status()).toObject()).toJson(QJsonDocument::Indented);
}

QByteArray RelmoConfig::freshVideoDevicesReply() const
{
    return QJsonDocument(toJsonValue(allVideoDevices()).toArray()).toJson(QJsonDocument::Indented);
}

// A change of a snapshot's key raises `started` before the store and the
// generation after it. A body is kept only when it was built while no change
// was under way, start to end: it is then the state of that generation
// exactly. A body built during a change is handed out but not kept, since
// it may be newer than its generation, and a reader who got it must never
// get an older kept one after it.
QByteArray RelmoConfig::snapshotReply(ReplySnapshot& snapshot, QByteArray (RelmoConfig::*build)() const) const
{
    const quint64 generation = snapshot.generation.load(std::memory_order_acquire);
    const quint64 started = snapshot.started.load(std::memory_order_acquire);
    const bool steady = started == generation;
    if (steady) {
        std::lock_guard<std::mutex> locker(snapshot.lock);
        if (snapshot.builtGeneration == generation)
            return snapshot.bytes;
    }
    const QByteArray bytes = (this->*build)();
    if (!steady || snapshot.started.load(std::memory_order_acquire) != started)
        return bytes;
    std::lock_guard<std::mutex> locker(snapshot.lock);
    if (generation > snapshot.builtGeneration) {
        snapshot.builtGeneration = generation;
        snapshot.bytes = bytes;
    }
    return bytes;
}

bool RelmoConfig::touches(const ReplySnapshot& snapshot, const QString& keyPath)
{
    const QString path = zuk::sanitizeKeyPath(keyPath);
    const QString& key = snapshot.key;
    return path == key || (path.startsWith(key) && path.at(key.size()) == QLatin1Char('/'))
           || (key.startsWith(path) && key.at(path.size()) == QLatin1Char('/'));
}

void RelmoConfig::aboutToChange(const QString& keyPath)
{
    for (ReplySnapshot* snapshot : {&m_statusReply, &m_videoDevicesReply}) {
        if (touches(*snapshot, keyPath))
            snapshot->started.fetch_add(1, std::memory_order_acq_rel);
    }
}

void RelmoConfig::markSnapshotsStale(const QString& keyPath)
{
    for (ReplySnapshot* snapshot : {&m_statusReply, &m_videoDevicesReply}) {
        if (touches(*snapshot, keyPath))
            snapshot->generation.fetch_add(1, std::memory_order_acq_rel);
    }
}

void RelmoConfig::markAllSnapshotsStale()
{
    for (ReplySnapshot* snapshot : {&m_statusReply, &m_videoDevicesReply}) {
        snapshot->started.fetch_add(1, std::memory_order_acq_rel);
        snapshot->generation.fetch_add(1, std::memory_order_acq_rel);
    }
}

QList<OAINetDevice> RelmoConfig::allNetDevices() const
{
    return listFrom<OAINetDevice>(valueAsArray(kNetDevices));
}

QList<OAIFavoriteSource> RelmoConfig::allFavorites() const
{
    return listFrom<OAIFavoriteSource>(valueAsArray(kFavorites));
}

QList<OAISource> RelmoConfig::allSources() const
{
    return listFrom<OAISource>(valueAsArray(kSources));
}

QList<OAISystemDiscover> RelmoConfig::allSystemDiscovers() const
{
    return listFrom<OAISystemDiscover>(valueAsArray(kDiscovers));
}

QList<OAIBank> RelmoConfig::allBanks(int device) const
{
    const QList<OAIVideoDevice> devices = allVideoDevices();
    if (!inRange(device, devices.size()) || device >= numVideoDevices())
        return {};
    return devices.at(device).getBanks();
}

QList<OAITile> RelmoConfig::allTiles(int device, int bank) const
{
    const QList<OAIBank> banks = allBanks(device);
    if (!inRange(bank, banks.size()))
        return {};
    return banks.at(bank).getTiles();
}

OAIVideoDevice RelmoConfig::videoDeviceAt(int device) const
{
    const QList<OAIVideoDevice> devices = allVideoDevices();
    return inRange(device, devices.size()) ? devices.at(device) : OAIVideoDevice();
}

OAIBank RelmoConfig::bankAt(int device, int bank) const
{
    const QList<OAIBank> banks = videoDeviceAt(device).getBanks();
    return inRange(bank, banks.size()) ? banks.at(bank) : OAIBank();
}

OAITile RelmoConfig::tileAt(int device, int bank, int tile) const
{
    const QList<OAITile> tiles = bankAt(device, bank).getTiles();
    return inRange(tile, tiles.size()) ? tiles.at(tile) : OAITile();
}

namespace {

// One sub-record of a stored network device; a default record for an index
// out of range.
template <typename Record>
Record netPart(const QList<OAINetDevice>& devices, int index, Record (OAINetDevice::*part)() const)
{
    return inRange(index, devices.size()) ? (devices.at(index).*part)() : Record();
}

} // namespace

OAINetStatus RelmoConfig::netStatusAt(int index) const
{
    return netPart(allNetDevices(), index, &OAINetDevice::getStatus);
}

OAINetConfig RelmoConfig::netConfigAt(int index) const
{
    return netPart(allNetDevices(), index, &OAINetDevice::getConfig);
}

OAINetParams RelmoConfig::netActiveParamsAt(int index) const
{
    return netPart(allNetDevices(), index, &OAINetDevice::getActiveParams);
}

OAINetParams RelmoConfig::netStagedParamsAt(int index) const
{
    return netPart(allNetDevices(), index, &OAINetDevice::getStagedParams);
}

bool RelmoConfig::eulaAcceptedFileExists() const
{
    return QFile::exists(eulaPath(this));
}

bool RelmoConfig::hasReconfigureTimedOut(qint64& elapsedSecs) const
{
    const QDateTime stamp = systemStatus().getReconfiguringTimestamp();
    elapsedSecs = stamp.isValid() ? stamp.secsTo(QDateTime::currentDateTimeUtc()) : 0;
    QMutexLocker locker(&m_mergeLock);
    return elapsedSecs >= m_reconfigureTimeoutSecs;
}

// ---------------------------------------------------------------------------
// Whole stores

bool RelmoConfig::insert(const OAIBuildInfo& value)
{
    return zuk::ConfigJson::insert(kBuildInfo, value.asJsonObject());
}

bool RelmoConfig::insert(const OAISettings& value)
{
    if (!zuk::ConfigJson::insert(kSettings, value.asJsonObject()))
        return false;
    emit settingsChanged(value);
    return true;
}

bool RelmoConfig::insert(const OAIStatus& value)
{
    if (!zuk::ConfigJson::insert(kStatus, value.asJsonObject()))
        return false;
    emit statusChanged(value);
    return true;
}

bool RelmoConfig::insert(const OAISystemConfig& value)
{
    if (!zuk::ConfigJson::insert(kSystemConfig, value.asJsonObject()))
        return false;
    emit systemConfigChanged(value);
    return true;
}

bool RelmoConfig::insert(const OAISystemStatus& value)
{
    return zuk::ConfigJson::insert(kSystemStatus, value.asJsonObject());
}

bool RelmoConfig::insert(const OAITimeConfig& value)
{
    return zuk::ConfigJson::insert(kTimeConfig, value.asJsonObject());
}

bool RelmoConfig::insert(const OAIDebug& value)
{
    if (!zuk::ConfigJson::insert(kDebug, value.asJsonObject()))
        return false;
    emit debugChanged(value);
    return true;
}

bool RelmoConfig::insert(const QList<OAIVideoDevice>& value)
{
    return storeVideoDevices(value);
}

bool RelmoConfig::insert(const QList<OAINetDevice>& value)
{
    return storeNetDevices(value);
}

bool RelmoConfig::insert(const QList<OAIFavoriteSource>& value)
{
    return zuk::ConfigJson::insert(kFavorites, arrayOf(value));
}

bool RelmoConfig::insert(const QList<OAISource>& value)
{
    return zuk::ConfigJson::insert(kSources, arrayOf(value));
}

bool RelmoConfig::insert(const QList<OAISystemDiscover>& value)
{
    return zuk::ConfigJson::insert(kDiscovers, arrayOf(value));
}

bool RelmoConfig::storeVideoDevices(const QList<OAIVideoDevice>& devices)
{
    return zuk::ConfigJson::insert(kVideoDevices, videoDeviceListAsJsonArray(devices));
}

bool RelmoConfig::storeNetDevices(const QList<OAINetDevice>& devices)
{
    return zuk::ConfigJson::insert(kNetDevices, arrayOf(devices));
}

// ---------------------------------------------------------------------------
// Merges

bool RelmoConfig::insert(int device, const OAIVideoDevice& value)
{
    OAIVideoDevice merged;
    {
        QMutexLocker locker(&m_mergeLock);
        DevicePath path(valueAsArray(kVideoDevices));
        if (!path.reach(1, device))
            return false;
        merged = recordFrom<OAIVideoDevice>(path.deviceObject);
        updateOnlySetParams(merged, value);
        path.deviceObject = merged.asJsonObject();
        if (!zuk::ConfigJson::insert(kVideoDevices, path.rebuilt()))
            return false;
    }
    // The banks and tiles the record carries are told as their own writes
    // would tell them, the innermost first: the card's receivers (a
    // direction switch among them) then find every tile as stored. The
    // whole write is still one store, hence one save.
    if (value.is_banks_Set()) {
        const QList<OAIBank> given = value.getBanks();
        const QList<OAIBank> banks = merged.getBanks();
        for (int bank = 0; bank < given.size() && bank < banks.size(); ++bank)
            emitNestedChanges(device, bank, given.at(bank), banks.at(bank));
    }
    emit videoDeviceChanged(device, merged);
    return true;
}

void RelmoConfig::emitNestedChanges(int device, int bank, const OAIBank& given, const OAIBank& merged)
{
    if (given.is_tiles_Set()) {
        const QList<OAITile> tiles = merged.getTiles();
        const int count = qMin(given.getTiles().size(), tiles.size());
        for (int tile = 0; tile < count; ++tile)
            emit tileChanged(device, bank, tile, tiles.at(tile));
    }
    emit bankChanged(device, bank, merged);
}

bool RelmoConfig::insert(int device, int bank, const OAIBank& value)
{
    OAIBank merged;
    {
        QMutexLocker locker(&m_mergeLock);
        DevicePath path(valueAsArray(kVideoDevices));
        if (!path.reach(2, device, bank))
            return false;
        merged = recordFrom<OAIBank>(path.bankObject);
        updateOnlySetParams(merged, value);
        path.bankObject = merged.asJsonObject();
        if (!zuk::ConfigJson::insert(kVideoDevices, path.rebuilt()))
            return false;
    }
    // With the tiles the record carries first, as their own writes.
    emitNestedChanges(device, bank, value, merged);
    return true;
}

bool RelmoConfig::insert(int device, int bank, int tile, const OAITile& value)
{
    OAITile merged;
    {
        QMutexLocker locker(&m_mergeLock);
        DevicePath path(valueAsArray(kVideoDevices));
        if (!path.reach(3, device, bank, tile))
            return false;
        merged = recordFrom<OAITile>(path.tileObject);
        updateOnlySetParams(merged, value);
        // The stored object is patched rather than rewritten from the record:
        // the same members, without converting the whole tile back.
        patchSetMembers(path.tileObject, value);
        if (!zuk::ConfigJson::insert(kVideoDevices, path.rebuilt()))
            return false;
    }
    emit tileChanged(device, bank, tile, merged);
    return true;
}

bool RelmoConfig::insert(int netDevice, const OAINetConfig& value)
{
    QMutexLocker locker(&m_mergeLock);
    QList<OAINetDevice> devices = allNetDevices();
    if (!inRange(netDevice, devices.size()))
        return false;
    OAINetConfig target = devices.at(netDevice).getConfig();
    const OAINetConfig& source = value;
    RELMO_MERGE(ip_config, getIpConfig, setIpConfig)
    RELMO_MERGE(ip_change_commit, getIpChangeCommit, setIpChangeCommit)
    devices[netDevice].setConfig(target);
    return storeNetDevices(devices);
}

bool RelmoConfig::insert(int netDevice, const OAINetStatus& value)
{
    QMutexLocker locker(&m_mergeLock);
    QList<OAINetDevice> devices = allNetDevices();
    if (!inRange(netDevice, devices.size()))
        return false;
    OAINetStatus target = devices.at(netDevice).getStatus();
    const OAINetStatus& source = value;
    RELMO_MERGE(name, getName, setName)
    RELMO_MERGE(mac, getMac, setMac)
    RELMO_MERGE(connected, isConnected, setConnected)
    RELMO_MERGE(dhcp_state, getDhcpState, setDhcpState)
    RELMO_MERGE(interface_setup_state, getInterfaceSetupState, setInterfaceSetupState)
    RELMO_MERGE(ip_address_offered, getIpAddressOffered, setIpAddressOffered)
    RELMO_MERGE(link_errors, getLinkErrors, setLinkErrors)
    RELMO_MERGE(link_state, getLinkState, setLinkState)
    RELMO_MERGE(lldp_name, getLldpName, setLldpName)
    RELMO_MERGE(lldp_chassis_id, getLldpChassisId, setLldpChassisId)
    RELMO_MERGE(lldp_port_id, getLldpPortId, setLldpPortId)
    devices[netDevice].setStatus(target);
    return storeNetDevices(devices);
}

bool RelmoConfig::insert(int netDevice, bool active, const OAINetParams& value)
{
    QMutexLocker locker(&m_mergeLock);
    QList<OAINetDevice> devices = allNetDevices();
    if (!inRange(netDevice, devices.size()))
        return false;
    OAINetParams target = active ? devices.at(netDevice).getActiveParams() : devices.at(netDevice).getStagedParams();
    const OAINetParams& source = value;
    RELMO_MERGE(address, getAddress, setAddress)
    RELMO_MERGE(subnet, getSubnet, setSubnet)
    RELMO_MERGE(gateway, getGateway, setGateway)
    RELMO_MERGE(dns_server1, getDnsServer1, setDnsServer1)
    RELMO_MERGE(dns_server2, getDnsServer2, setDnsServer2)
    RELMO_MERGE(dns_search, getDnsSearch, setDnsSearch)
    if (active)
        devices[netDevice].setActiveParams(target);
    else
        devices[netDevice].setStagedParams(target);
    return storeNetDevices(devices);
}

bool RelmoConfig::setAllSettings(const OAISettings& value)
{
    OAISettings target;
    {
        QMutexLocker locker(&m_mergeLock);
        target = settings();
        const OAISettings& source = value;
        if (source.is_audio_Set()) {
            OAISettings_audio audio = target.getAudio();
            const OAISettings_audio given = source.getAudio();
            if (given.is_max_channels_Set())
                audio.setMaxChannels(given.getMaxChannels());
            if (given.is_monitor_pair_index_Set())
                audio.setMonitorPairIndex(given.getMonitorPairIndex());
            if (given.is_mute_Set())
                audio.setMute(given.isMute());
            target.setAudio(audio);
        }
        RELMO_MERGE(engine_refresh_rate, getEngineRefreshRate, setEngineRefreshRate)
        RELMO_MERGE(logging_dir, getLoggingDir, setLoggingDir)
        RELMO_MERGE(selected_indicies, getSelectedIndicies, setSelectedIndicies)
        RELMO_MERGE(system_location, getSystemLocation, setSystemLocation)
        RELMO_MERGE(system_organization_name, getSystemOrganizationName, setSystemOrganizationName)
        RELMO_MERGE(system_organization_support_info, getSystemOrganizationSupportInfo,
                    setSystemOrganizationSupportInfo)
        RELMO_MERGE(system_organization_user_or_team, getSystemOrganizationUserOrTeam,
                    setSystemOrganizationUserOrTeam)
        RELMO_MERGE(ndi_source_discovery_mode, getNdiSourceDiscoveryMode, setNdiSourceDiscoveryMode)
        if (source.is_ndi_config_Set()) {
            OAINdiConfig ndi = target.getNdiConfig();
            const OAINdiConfig given = source.getNdiConfig();
            if (given.is_receive_mode_Set())
                ndi.setReceiveMode(given.getReceiveMode());
            if (given.is_use_discovery_server_Set())
                ndi.setUseDiscoveryServer(given.isUseDiscoveryServer());
            if (given.is_discovery_servers_Set())
                ndi.setDiscoveryServers(given.getDiscoveryServers());
            target.setNdiConfig(ndi);
        }
        if (!zuk::ConfigJson::insert(kSettings, target.asJsonObject()))
            return false;
    }
    emit settingsChanged(target);
    return true;
}

bool RelmoConfig::setSystemConfig(const OAISystemConfig& value)
{
    OAISystemConfig target;
    {
        QMutexLocker locker(&m_mergeLock);
        target = systemConfig();
        const OAISystemConfig& source = value;
        RELMO_MERGE(host_name, getHostName, setHostName)
        RELMO_MERGE(ssdp_enable, isSsdpEnable, setSsdpEnable)
        RELMO_MERGE(update_request, isUpdateRequest, setUpdateRequest)
        RELMO_MERGE(reboot, isReboot, setReboot)
        RELMO_MERGE(shutdown, isShutdown, setShutdown)
        RELMO_MERGE(ndi_version, getNdiVersion, setNdiVersion)
        RELMO_MERGE(reset_tile_status_params, isResetTileStatusParams, setResetTileStatusParams)
        // `refresh` is a command (restart), never stored from a request.
        if (!zuk::ConfigJson::insert(kSystemConfig, target.asJsonObject()))
            return false;
    }
    emit systemConfigChanged(target);
    return true;
}

bool RelmoConfig::setSystemStatus(const OAISystemStatus& value)
{
    QMutexLocker locker(&m_mergeLock);
    OAISystemStatus target = systemStatus();
    const OAISystemStatus& source = value;
    RELMO_MERGE(safeboot_version, getSafebootVersion, setSafebootVersion)
    RELMO_MERGE(mainboot_version, getMainbootVersion, setMainbootVersion)
    RELMO_MERGE(running_version, getRunningVersion, setRunningVersion)
    RELMO_MERGE(safeboot, isSafeboot, setSafeboot)
    // Newest first: the oldest messages beyond the bound go, so that repeated
    // uploads cannot grow the stored status without end.
    if (source.is_update_msg_Set())
        target.setUpdateMsg(source.getUpdateMsg().mid(0, kMaxUpdateMessages));
    RELMO_MERGE(reconfiguring, isReconfiguring, setReconfiguring)
    RELMO_MERGE(reconfiguring_msg, getReconfiguringMsg, setReconfiguringMsg)
    RELMO_MERGE(reconfiguring_timestamp, getReconfiguringTimestamp, setReconfiguringTimestamp)
    return zuk::ConfigJson::insert(kSystemStatus, target.asJsonObject());
}

#undef RELMO_MERGE

bool RelmoConfig::addUpdateMessage(const QString& message)
{
    // Read and written under the merge lock, so that two messages added at
    // once both stay.
    QMutexLocker locker(&m_mergeLock);
    OAISystemStatus target = systemStatus();
    QList<QString> messages = target.getUpdateMsg();
    messages.prepend(message);
    target.setUpdateMsg(messages.mid(0, kMaxUpdateMessages));
    return zuk::ConfigJson::insert(kSystemStatus, target.asJsonObject());
}

// ---------------------------------------------------------------------------
// Reconfiguring state and user agreement

void RelmoConfig::setReconfigure(bool on, const QString& message, int seconds)
{
    OAISystemStatus change;
    change.setReconfiguring(on);
    change.setReconfiguringMsg(message);
    change.setReconfiguringTimestamp(QDateTime::currentDateTimeUtc());
    {
        QMutexLocker locker(&m_mergeLock);
        if (seconds >= 0)
            m_reconfigureTimeoutSecs = seconds;
    }
    setSystemStatus(change);
}

void RelmoConfig::beginReconfigure(const QString& message, int seconds)
{
    QMutexLocker locker(&m_reconfigureLock);
    ++m_reconfigureHolds;
    setReconfigure(true, message, seconds);
}

void RelmoConfig::endReconfigure()
{
    QMutexLocker locker(&m_reconfigureLock);
    if (m_reconfigureHolds > 0 && --m_reconfigureHolds == 0)
        setReconfigure(false, QString(""), -1);
}

int RelmoConfig::reconfigureHolds() const
{
    QMutexLocker locker(&m_reconfigureLock);
    return m_reconfigureHolds;
}

void RelmoConfig::clearLapsedReconfigure()
{
    QMutexLocker locker(&m_reconfigureLock);
    qint64 elapsed = 0;
    // Safer than the timed lapse alone: a change still waiting for its
    // engine keeps the state, so the status never says the engines follow
    // the stored records while they do not.
    if (m_reconfigureHolds == 0 && systemStatus().isReconfiguring() && hasReconfigureTimedOut(elapsed))
        setReconfigure(false, QString(""), -1);
}

bool RelmoConfig::updateStatus(const std::function<void(OAIStatus&)>& change)
{
    OAIStatus current;
    {
        QMutexLocker locker(&m_mergeLock);
        current = status();
        change(current);
        if (!zuk::ConfigJson::insert(kStatus, current.asJsonObject()))
            return false;
    }
    emit statusChanged(current);
    return true;
}

bool RelmoConfig::setEulaAsAccepted(int* error)
{
    QString step;
    const int failed = zuk::ConfigJson::writeFileDurably(eulaPath(this), QByteArray(), step);
    if (error)
        *error = failed;
    if (failed != 0) {  // logged: the agreement would otherwise be asked for again with no reason shown
        qWarning().noquote() << "RelmoConfig: could not create" << eulaPath(this) << "-"
                             << QString::fromStdString(std::generic_category().message(failed)) << "(" + step + ")";
        return false;
    }
    OAIStatus current;
    {
        QMutexLocker locker(&m_mergeLock);
        current = status();
        current.setEulaAccepted(true);
        if (!zuk::ConfigJson::insert(kStatus, current.asJsonObject()))
            return false;
    }
    emit statusChanged(current);
    return true;
}
