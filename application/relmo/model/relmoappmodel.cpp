/*
 * Owns the running state of the service: the configuration, one device model per card and up to
 * three background tasks. The constructor prepares folders and the NDI file, scans the cards,
 * builds the status record and then starts the status task, and later steps rely on earlier ones.
 * The tasks loop until m_running falls and sleep on a shared condition that cleanup() wakes.
 * Discovery and probing share the stored source list, whose writes go under m_sourceListLock.
 * cleanup() stops banks and tasks, deletes the device models and saves the configuration last.
 */
#include "relmoappmodel.h"

#include "engine.h"
#include "kdr7devicescanner.h"
#include "ndi.h"
#include "relmostatus.h"
#include "relmobankmodel.h"
#include "relmodevicemodel.h"
#include "sysstatus.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

#include <pthread.h>
#include <unistd.h>

#include <system_error>

void setNameForQThread(QThread* thread, const QString& name)
{
    (void)thread;  // every caller names the thread it runs on
    QString cut = name;
    // Linux allows a thread name 15 bytes and a terminating zero, and pthread_setname_np refuses a
    // longer one without setting anything. The cut counts characters, which equals bytes for ASCII
    // names; "SCANndiSrcsMeta" just fits with 15.
    if (cut.size() > 15) {
        cut = name.left(15);
        qWarning().noquote() << "setNameForQThread: name of" << name << "needs to be 15 chars or less, truncated to:"
                             << cut;
    }
    pthread_setname_np(pthread_self(), cut.toUtf8().constData());
}

// ---------------------------------------------------------------------------
// Construction

namespace {
// Guards the two hooks below, which may be set from another thread than the one building a model.
QMutex s_hookLock;
std::shared_ptr<RelmoNdiAccess> s_ndiHook;
std::shared_ptr<RelmoClock> s_clockHook;

// The process's file-mode mask, read without changing it (umask() can only set it, which
// other threads creating files at that moment would see). 022 when it cannot be read.
mode_t processUmask()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("Umask:")) {
                bool ok = false;
                // The kernel writes the mask in octal, hence base 8: "Umask:" followed by 0022
                // gives 022, that is 18. Text that does not parse is passed over, and the loop
                // then ends in the fallback.
                const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    return mode_t(mask & 0777);
            }
        }
    }
    return 022;
}
} // namespace

void RelmoAppModel::setTaskHooks(std::shared_ptr<RelmoNdiAccess> ndi, std::shared_ptr<RelmoClock> clock)
{
    // The constructor takes its own shared references to the hooks, so a change here reaches only
    // models built afterwards. Passing null for one of them brings back the default object for it.
    QMutexLocker locker(&s_hookLock);
    s_ndiHook = std::move(ndi);
    s_clockHook = std::move(clock);
}

RelmoAppModel::RelmoAppModel(const QMap<QString, QVariant>& options, const QList<zuk::LogType>& logKinds)
    : QObject(nullptr)
    , m_options(options)
{
    {
        QMutexLocker locker(&s_hookLock);
        m_ndi = s_ndiHook ? s_ndiHook : std::make_shared<RelmoNdiAccess>();
        m_clock = s_clockHook ? s_clockHook : std::make_shared<RelmoClock>();
    }
    m_config = std::make_unique<RelmoConfig>(options);
    m_logRoller.setList(logKinds);
    m_configDir = options.value(QStringLiteral("configDir")).toString();
    m_crashLogRootName = options.value(QStringLiteral("crashLogRootName")).toString();
    m_supportLogRootName = options.value(QStringLiteral("supportLogRootName")).toString();
    // The three long-lived tasks hold a thread each for the life of the model,
    // in a pool of their own: the global pool stays free for the
    // reconfiguration and restart tasks, whatever the number of cores.
    m_taskPool.setMaxThreadCount(3);
    // A negative expiry keeps idle pool threads from being retired.
    m_taskPool.setExpiryTimeout(-1);

    const QString serialHook = QStringLiteral("serialNumber");
    // The option wins whenever it is present, even when it is empty. An empty serial marks a
    // development system, which changes the statistics folder, the folder of the NDI file and
    // where the network devices come from.
    const QString serial = options.contains(serialHook) ? options.value(serialHook).toString()
                                                        : zuk::SysStatus::ndiRelmoSerialNumber().toString();
    m_devSystem = serial.isEmpty();
    qInfo() << "DevSystem:" << (m_devSystem ? "true" : "false");
    // A reconfiguration the stored state still shows (the restart's own
    // "restarting the application" among them) ended with the run that
    // started it: a new run starts with none.
    if (m_config->systemStatus().isReconfiguring())
        m_config->setReconfigure(false, QString(""), -1);
    // A support log a kill cut short left its temporary in the log folder
    // (".<name>.saving-XXXXXX", or the ".supportlog-XXXXXX.tmp" of earlier
    // versions): gone at start, as every durable write's.
    const QString logDir = options.value(QStringLiteral("logDir")).toString();
    if (!logDir.isEmpty()) {
        int removed = zuk::ConfigJson::removeLeftoverTempFilesIn(logDir);
        static const QRegularExpression earlier(QStringLiteral("^\\.supportlog-[A-Za-z0-9]{6}\\.tmp$"));
        for (const QFileInfo& info : QDir(logDir).entryInfoList({QStringLiteral(".supportlog-??????.tmp")},
                                                                QDir::Files | QDir::Hidden)) {
            // The wildcard accepts any six characters, so the expression narrows them to letters
            // and digits before anything is deleted. Symbolic links are left alone.
            if (!info.isSymLink() && earlier.match(info.fileName()).hasMatch() && QFile::remove(info.filePath()))
                ++removed;
        }
        if (removed > 0)
            qInfo().noquote() << "removed" << removed << "temporary file(s) of an interrupted support log in" << logDir;
    }
    // A development machine has no /mnt/config: its statistics files go to
    // the configuration folder (or the engine's own default) instead.
    if (!m_devSystem)
        m_statsDir = QStringLiteral("/mnt/config/stats");
    else if (!m_configDir.isEmpty())
        m_statsDir = QDir(m_configDir).absoluteFilePath(QStringLiteral("stats"));
    else
        m_statsDir = Engine::StatsDirectory();
    // Set before scanForZUKDevices() builds the device models, so the folder is settled by the
    // time they exist.
    Engine::SetStatsDirectory(m_statsDir);
    // The archive folder is a sibling of the statistics folder: /mnt/config/stats gives
    // /mnt/config/stats-archive.
    m_archiveDir = QDir(QFileInfo(m_statsDir).absolutePath()).filePath(QStringLiteral("stats-archive"));
    const int leftovers = removeArchiveLeftovers(m_archiveDir);
    if (leftovers > 0)
        qInfo().noquote() << "removed" << leftovers << "statistics archive(s) an earlier run left in" << m_archiveDir;
    // Earlier versions made the archive in TMPDIR; what a kill left there
    // (this user's own files only) goes as well.
    for (const QFileInfo& info : QDir(QDir::tempPath()).entryInfoList(QStringList{QStringLiteral("relmo-csv-??????.tgz")},
                                                                      QDir::Files | QDir::Hidden)) {
        if (!info.isSymLink() && info.ownerId() == ::geteuid())
            QFile::remove(info.filePath());
    }

    // Written ahead of the version query below and of the finder the discovery task creates, so
    // both come after the current settings are on disk.
    generateNdiConfigFile();
    qInfo().noquote() << "NDI version:" << QString::fromStdString(zuk::Ndi::ndiVersion());

    scanForZUKDevices();

    // Without this option neither task is launched. Their handles then still count as finished, so
    // the waits in cleanup() return at once.
    if (options.value(QStringLiteral("ndiDiscovery")).toBool()) {
        scanForNdiSources();
        scanForNdiSourceMetadata();
    }
    // Needs the device models of the card scan, because it makes one temperature row for each. It
    // also has to come before the status task, which updates the rows made here and walks
    // m_deviceModels without a lock.
    initStatusInfo();
    scanForSystemStatusChanges();

    m_saveTimer = new QTimer(this);
    m_saveTimer->setInterval(1000);
    RelmoConfig* config = m_config.get();
    // Changes the service makes itself; REST writes are saved before they
    // are answered.
    connect(m_saveTimer, &QTimer::timeout, this, [config]() { config->saver().requestSave(); }, Qt::DirectConnection);
    m_saveTimer->start();

    // A direct connection runs the handler in the thread that changed the configuration, and the
    // handler is done before the emit returns.
    connect(m_config.get(), &RelmoConfig::systemConfigChanged, this, &RelmoAppModel::onSystemConfigChanged,
            Qt::DirectConnection);
}

const QString RelmoAppModel::kArchivePattern = QStringLiteral("csvfiles-*.tgz");

int RelmoAppModel::removeArchiveLeftovers(const QString& dir)
{
    // QDir takes an empty path as the working directory, so without this test the sweep would
    // delete matching files there.
    if (dir.isEmpty())
        return 0;
    int removed = 0;
    const QFileInfoList entries =
        QDir(dir).entryInfoList(QStringList{kArchivePattern}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& info : entries) {
        if (info.isSymLink())
            continue;
        if (QFile::remove(info.filePath()))
            ++removed;
        else
            qWarning().noquote() << "could not remove the statistics archive" << info.filePath();
    }
    return removed;
}

RelmoAppModel::~RelmoAppModel()
{
    // cleanup() has stopped everything; make sure nothing runs past here.
    m_running = false;
    m_pause.wakeAll();
    // The tasks use the device models, so the pool has to be empty before these are deleted. After
    // cleanup() the list is already empty and the deletion does nothing; it matters for a model
    // destroyed without that call.
    m_taskPool.waitForDone();
    qDeleteAll(m_deviceModels);
    m_deviceModels.clear();
}

// ---------------------------------------------------------------------------
// Card scan

void RelmoAppModel::scanForZUKDevices()
{
    CKDR7DeviceScanner scanner(true);
    const int count = int(scanner.GetNumDevices());
    qInfo() << "Found" << count << "KDR7 card(s)";  // logged: a card the driver did not list is seen at once
    m_config->insert(QStringLiteral("video/count"), count);
    m_config->insert(QStringLiteral("video/banksPerDevice"), 2);
    m_config->insert(QStringLiteral("video/tilesPerBank"), 4);

    // The stored records are fitted to the cards found now. Surplus ones go from the end, missing
    // ones are appended with defaults, and the rest keep their settings. With three stored and one
    // card found, the records at index 1 and 2 are dropped; with one stored and two found, a
    // second is added with 2 banks of 4 tiles.
    QList<OAIVideoDevice> devices = m_config->allVideoDevices();
    while (devices.size() > count)
        devices.removeLast();
    const OAIBankMode channel(QStringLiteral("BankModeChannel"));
    const OAIBankMode videoKey(QStringLiteral("BankModeVideoPlusKey"));
    const OAIBankMode fourK(QStringLiteral("BankMode4K"));
    while (devices.size() < count) {
        // The new device is appended at the end, so the present size is the index it will have;
        // the default descriptions are built from that index.
        const int d = devices.size();
        OAIVideoDevice device;
        m_config->filloutDefaults(device);
        QList<OAIBank> banks;
        for (int b = 0; b < 2; ++b) {
            OAIBank bank;
            m_config->filloutDefaults(bank);
            QList<OAITile> tiles;
            for (int t = 0; t < 4; ++t) {
                OAITile tile;
                m_config->filloutDefaults(tile);
                // A card found now publishes under its default names at once.
                tile.setDefaultHdDescription(m_config->defaultTileDescription(d, b, t, channel));
                tile.setDefaultVpkDescription(m_config->defaultTileDescription(d, b, t, videoKey));
                tile.setDefault4kDescription(m_config->defaultTileDescription(d, b, t, fourK));
                tiles.append(tile);
            }
            bank.setTiles(tiles);
            banks.append(bank);
        }
        device.setBanks(banks);
        devices.append(device);
    }
    // The records are stored before the models are built, so that record i exists when the model
    // for card i is given its index.
    m_config->insert(devices);

    for (int i = 0; i < count; ++i)
        m_deviceModels.append(new RelmoDeviceModel(*m_config, i));
}

// ---------------------------------------------------------------------------
// Task frame

void RelmoAppModel::launch(int which, QFuture<void>& handle, void (*body)(RelmoAppModel*))
{
    // A task is not started once the model is stopping, nor while its earlier run is unfinished,
    // so each handle stands for one running task at most. A handle never used counts as finished.
    if (!m_running.load() || !handle.isFinished())
        return;
    // The body gets a bare pointer to the model, which therefore has to outlive it; cleanup() and
    // the destructor both wait for that.
    handle = QtConcurrent::run(&m_taskPool, body, this);
    m_launched[which] = true;
}

void RelmoAppModel::scanForNdiSources()
{
    launch(0, m_discoveryTask, &RelmoAppModel::ndiSourcesTask);
}

void RelmoAppModel::scanForNdiSourceMetadata()
{
    launch(1, m_metadataTask, &RelmoAppModel::ndiSourceMetadataTask);
}

void RelmoAppModel::scanForSystemStatusChanges()
{
    launch(2, m_statusTask, &RelmoAppModel::systemStatusTask);
}

bool RelmoAppModel::pauseWhileRunning(int milliseconds)
{
    // The flag is tested under the same lock cleanup() holds while it clears the flag and wakes
    // the sleepers. The wake can therefore not fall between the test and the wait, which would
    // cost a full pause at shutdown. A wait that ends early only shortens the pause, and the
    // answer tells the caller whether to go on.
    QMutexLocker locker(&m_pauseLock);
    if (m_running.load())
        m_pause.wait(&m_pauseLock, ulong(milliseconds));
    return m_running.load();
}

bool RelmoAppModel::getLatestSourcesFromNdi(RelmoConfig&, NDIlib_find_instance_t& finder, QList<OAISource>& sources)
{
    // Works on the caller's list, not on the stored one; the caller stores it only when the answer
    // is true.
    return relmoMergeDiscoveredSources(sources, m_ndi->currentSources(finder), m_clock->utcNow());
}

void RelmoAppModel::getMetadataForSource(std::atomic<bool>& running, OAISource& source)
{
    // The run flag goes along by reference, so a stop is visible to the probe while it is under
    // way.
    relmoProbeSource(*m_ndi, *m_clock, running, source);
}

void RelmoAppModel::updateSourcesInUse()
{
    const QList<OAIVideoDevice> devices = m_config->allVideoDevices();
    // Held from reading the list to storing it, so that a result the discovery task stores
    // meanwhile is not overwritten by an older copy. The list is written back only when a mark
    // changed.
    QMutexLocker locker(&m_sourceListLock);
    QList<OAISource> sources = m_config->allSources();
    if (relmoMarkSourcesInUse(sources, devices))
        m_config->insert(sources);
}

void RelmoAppModel::ndiSourcesTask(RelmoAppModel* model)
{
    setNameForQThread(QThread::currentThread(), QStringLiteral("SCANndiSrcs"));
    RelmoConfig& config = model->config();
    NDIlib_find_instance_t finder = model->m_ndi->findCreate();
    OAISettings settings = config.settings();
    qint64 settingsRead = model->m_clock->monotonicMs();
    while (model->isRunning()) {
        // The settings are copied at most about every five seconds instead of on each pass, so a
        // new discovery mode takes effect after that time plus the pause or query under way.
        if (model->m_clock->monotonicMs() - settingsRead > 5000) {
            settings = config.settings();
            settingsRead = model->m_clock->monotonicMs();
        }
        // With discovery off the finder is kept but not asked, so switching discovery on again
        // needs no new one.
        if (settings.getNdiSourceDiscoveryMode().getValue() == OAINdiSourceDiscovery::NdiSourceDiscoveryNone) {
            model->pauseWhileRunning(2000);
            continue;
        }
        QList<OAISource> sources;
        {
            QMutexLocker locker(&model->m_sourceListLock);
            sources = config.allSources();
        }
        if (model->getLatestSourcesFromNdi(config, finder, sources)) {
            QMutexLocker locker(&model->m_sourceListLock);
            config.insert(sources);
        }
        if (model->isRunning())
            model->pauseWhileRunning(int(kRelmoDiscoveryPeriodMs));
    }
    // The finder belongs to this task, which is its only user, so it is released here once the
    // loop has ended.
    model->m_ndi->findDestroy(finder);
    // The thread goes back to the pool and should not keep the name of a task that has ended.
    setNameForQThread(QThread::currentThread(), QStringLiteral("thread"));
}

void RelmoAppModel::ndiSourceMetadataTask(RelmoAppModel* model)
{
    setNameForQThread(QThread::currentThread(), QStringLiteral("SCANndiSrcsMeta"));
    RelmoConfig& config = model->config();
    const RelmoClock& clock = *model->m_clock;
    // Set back by 2001 ms so that the first pass already exceeds the 2000 ms limit and marks the
    // sources in use at once.
    qint64 inUseUpdated = clock.monotonicMs() - 2001;
    OAISettings settings = config.settings();
    qint64 settingsRead = clock.monotonicMs();
    while (model->isRunning()) {
        if (clock.monotonicMs() - inUseUpdated > 2000) {
            model->updateSourcesInUse();
            inUseUpdated = clock.monotonicMs();
        }
        if (clock.monotonicMs() - settingsRead > 5000) {
            settings = config.settings();
            settingsRead = clock.monotonicMs();
        }
        // Only the full discovery mode probes sources. The marking of sources in use stands above
        // this test, so it goes on in the other modes too.
        if (settings.getNdiSourceDiscoveryMode().getValue() != OAINdiSourceDiscovery::NdiSourceDiscoveryAll) {
            model->pauseWhileRunning(2000);
            continue;
        }
        const QList<OAISource> sources = config.allSources();
        // An empty list offers no valid index for at() below, so it has to be turned away before a
        // source is chosen.
        if (sources.isEmpty()) {
            if (model->isRunning())
                model->pauseWhileRunning(1000);
            continue;
        }
        // The probe works on a copy and without the lock, so a slow source does not hold up the
        // discovery task or the marking.
        OAISource probed = sources.at(relmoNextSourceToProbe(sources, clock.utcNow()));
        model->getMetadataForSource(model->m_running, probed);
        // The list is read afresh under the lock, since it may have changed during the probe. The
        // result goes into the current list, not into the one the source was picked from.
        QMutexLocker locker(&model->m_sourceListLock);
        QList<OAISource> stored = config.allSources();
        if (relmoApplyProbe(stored, probed))
            config.insert(stored);
    }
    setNameForQThread(QThread::currentThread(), QStringLiteral("thread"));
}

void RelmoAppModel::systemStatusTask(RelmoAppModel* model)
{
    setNameForQThread(QThread::currentThread(), QStringLiteral("SCANsysStatus"));
    QList<qint64> previousRx, previousTx;
    // Gives the first pass of the loop counts to compare with.
    model->firstByteCounts(previousRx, previousTx);
    int cycles = 0;
    bool refreshed = false;
    while (model->isRunning()) {
        if (!refreshed) {
            // The interface list is read again once, on the 21st pass: the counter goes from 0 to
            // 20 in the first twenty, with a pause of a second after each. That is some twenty
            // seconds after the start and takes in what has changed since initStatusInfo(). The
            // read comes before the lock, so callers of interfaces() do not wait for it.
            if (cycles > 19) {
                const QList<QVariant> list = zuk::SysStatus::networkDevices(QAbstractSocket::IPv4Protocol, false);
                QMutexLocker locker(&model->m_interfacesLock);
                model->m_interfaces = list;
                refreshed = true;
            }
            ++cycles;
        }
        model->updateSystemStatus(previousRx, previousTx);
        model->pauseWhileRunning(1000);
    }
    setNameForQThread(QThread::currentThread(), QStringLiteral("thread"));
}

QList<QVariant> RelmoAppModel::interfaces() const
{
    QMutexLocker locker(&m_interfacesLock);
    return m_interfaces;
}

QString RelmoAppModel::networkControlInterfaceIP()
{
    return relmoControlAddress(interfaces());
}

void RelmoAppModel::firstByteCounts(QList<qint64>& rx, QList<qint64>& tx) const
{
    rx.clear();
    tx.clear();
    for (const OAINetDevice& device : m_config->allNetDevices()) {
        long long received = 0, transmitted = 0;
        if (device.getStatus().isConnected())
            zuk::SysStatus::networkGetBytesForDeviceNamed(device.getStatus().getName(), received, transmitted);
        // A device that is not connected gets an entry of 0 as well, so that position j keeps
        // meaning the same device in each list.
        rx.append(received);
        tx.append(transmitted);
    }
}

void RelmoAppModel::initStatusInfo()
{
    OAIStatus status;
    const QDateTime now = QDateTime::currentDateTime();
    status.setSystemDate(now.date().toString(Qt::TextDate));
    status.setSystemTime(now.time().toString(QStringLiteral("hh:mm:ss t")));
    status.setSystemUptime(zuk::SysStatus::uptime().toString());
    status.setSystemOsName(zuk::SysStatus::osProductName().toString());
    const QString serialHook = QStringLiteral("serialNumber");
    status.setSystemSerialNumber(m_options.contains(serialHook) ? m_options.value(serialHook).toString()
                                                                : zuk::SysStatus::ndiRelmoSerialNumber().toString());
    status.setSystemCatalogNumber(QString::fromLatin1(kRelmoCatalogNumber));
    // The program's own version, not a placeholder: the System page shows it.
    status.setSystemAppSwVersion(QString::fromUtf8(zuk::relmondi::softwareVersion()));
    status.setSystemSupportInfo(QString::fromLatin1(kRelmoSupportInfo));
    int major = 0;
    status.setSystemNdiVersion(relmoNdiVersionText(QString::fromStdString(zuk::Ndi::ndiVersion()), major));
    // Compares the major number read from the runtime's version text with the one this program was
    // built for. A difference is only logged, and the start goes on.
    if (major != zuk::NdiBuild::majorVersion())
        qWarning() << "RelmoAppModel::initStatusInfo() ndi version mismatch, majorVersion =" << major
                   << " and ZUK_NDI_VERSION =" << zuk::NdiBuild::majorVersion();
    status.setSystemNdiMajorVersion(double(major));
    status.setEulaAccepted(m_config->eulaAcceptedFileExists());
    status.setCpuUsageApplication(relmoStatusRow(QStringLiteral("App CPU Usage"), 75, 90));
    status.setCpuUsageSystem(relmoStatusRow(QStringLiteral("System CPU Usage"), 75, 90));
    status.setMemoryUsage(relmoStatusRow(QStringLiteral("System RAM"), 75, 90));
    status.setCpuTemperature(relmoStatusRow(QStringLiteral("System CPU Temp"), 80, 84));
    QList<QString> firmware, references;
    QList<OAIStatusInfo> temperatures;
    // The three lists are filled in the order of m_deviceModels, and updateSystemStatus() later
    // matches cards to rows by position alone.
    for (RelmoDeviceModel* device : m_deviceModels) {
        firmware.append(QStringLiteral("%1 %2").arg(device->getBitfileDate(), device->getBitfileTime()));
        references.append(device->getReferenceFormat());
        temperatures.append(relmoStatusRow(QStringLiteral("Video Engine Temp"), 80, 85));
    }
    status.setFirmwareForVideoDevices(firmware);
    status.setVideoTemperature(temperatures);
    status.setReferenceFormat(references);
    const QList<QVariant> list = zuk::SysStatus::networkDevices(QAbstractSocket::IPv4Protocol, false);
    {
        QMutexLocker locker(&m_interfacesLock);
        m_interfaces = list;
    }
    // The rows come from the same list that was kept in m_interfaces, so usage row j starts out
    // describing interface j. On a development system the network devices below are made from it
    // too.
    status.setNetworkUsage(relmoNetworkRows(list));
    status.setOverall(relmoStatusRow(QStringLiteral("Overall Status"), 80, 84));
    m_config->insert(status);
    if (m_devSystem)
        m_config->insert(relmoNetDevicesFromInterfaces(list));
}

void RelmoAppModel::updateSystemStatus(QList<qint64>& previousRx, QList<qint64>& previousTx)
{
    // Readings first, outside the status record's lock.
    const QVariant appCpu = zuk::SysStatus::cpuUsageCurrentProcess();
    const QVariant systemCpu = zuk::SysStatus::cpuUsageTotal();
    const QVariant memory = zuk::SysStatus::memoryUsedPercentage();
    const QVariant cpuTemperature = zuk::SysStatus::cpuTemeratureTotal(zuk::SysStatus::Celsius);
    QList<QVariant> cardTemperatures;
    QList<QString> references;
    for (RelmoDeviceModel* device : m_deviceModels) {
        double celsius = 0;
        // A card that gives no temperature leaves an invalid reading instead of being skipped, so
        // the cards after it keep their positions.
        cardTemperatures.append(device->getDieTemperature(celsius) ? QVariant(celsius) : QVariant());
        references.append(device->getReferenceFormat());
    }
    const QList<OAINetDevice> devices = m_config->allNetDevices();
    const QList<QVariant> list = interfaces();
    struct Counts {
        bool read = false;
        qint64 rx = 0, tx = 0;
        QString speed;
    };
    QList<Counts> counts;
    // Devices and interfaces are paired by position, up to the end of the shorter list. An
    // unconnected device still adds an entry, with read left false, so later ones do not move up.
    for (int j = 0; j < devices.size() && j < list.size(); ++j) {
        Counts c;
        if (devices.at(j).getStatus().isConnected()) {
            const QVariantMap map = list.at(j).toMap();
            long long rx = 0, tx = 0;
            zuk::SysStatus::networkGetBytesForDeviceNamed(map.value("name").toString(), rx, tx);
            c.read = true;
            c.rx = rx;
            c.tx = tx;
            c.speed = map.value("speed").toString();
        }
        counts.append(c);
    }
    // Formats with two decimals: 12.3 with "%" gives "12.30%". An invalid reading converts to 0
    // and gives "0.00".
    const auto text = [](const QVariant& reading, const char* unit) {
        return QVariant(QStringLiteral("%1%2").arg(reading.toDouble(), 0, 'f', 2).arg(QLatin1String(unit)));
    };

    // The lambda captures the readings and the previous counts by reference, so it must have run
    // by the time updateStatus() returns. Keep slow calls such as the card reads above out of it,
    // as the record stays locked meanwhile.
    m_config->updateStatus([&](OAIStatus& status) {
        const QDateTime now = QDateTime::currentDateTime();
        status.setSystemDate(now.date().toString(Qt::TextDate));
        status.setSystemTime(now.time().toString(QStringLiteral("hh:mm:ss t")));
        status.setSystemUptime(zuk::SysStatus::uptime().toString());
        // The getter is used to take a copy of a row, which is changed and then set back; without
        // the set the change would be lost.
        OAIStatusInfo row = status.getCpuUsageApplication();
        updateStatusInfo(row, appCpu, text(appCpu, "%"), true);
        status.setCpuUsageApplication(row);
        row = status.getCpuUsageSystem();
        updateStatusInfo(row, systemCpu, text(systemCpu, "%"), true);
        status.setCpuUsageSystem(row);
        row = status.getMemoryUsage();
        updateStatusInfo(row, memory, text(memory, "%"), true);
        status.setMemoryUsage(row);
        row = status.getCpuTemperature();
        updateStatusInfo(row, cpuTemperature, text(cpuTemperature, " C"), true);
        status.setCpuTemperature(row);

        QList<OAIStatusInfo> temperatures = status.getVideoTemperature();
        QList<QString> newReferences;
        for (int i = 0; i < temperatures.size() && i < cardTemperatures.size(); ++i) {
            updateStatusInfo(temperatures[i], cardTemperatures.at(i), text(cardTemperatures.at(i), " C"), true);
            // Only cards that have a temperature row contribute here, so both lists stored below
            // end up equally long.
            newReferences.append(references.at(i));
        }
        status.setVideoTemperature(temperatures);
        status.setReferenceFormat(newReferences);

        QList<OAIStatus_networkUsage> usage = status.getNetworkUsage();
        for (int j = 0; j < usage.size() && j < counts.size() && j < previousRx.size() && j < previousTx.size(); ++j) {
            // Without a reading the row keeps its earlier values, and the previous counts stay as
            // they are for the next comparison.
            if (!counts.at(j).read)
                continue;
            OAIStatusInfo rx = usage.at(j).getRx();
            OAIStatusInfo tx = usage.at(j).getTx();
            rx.setExtraValue(makeDisplayableThroughputString(counts.at(j).rx));
            rx.setExtraLabel(QString::fromLatin1(relmoRxExtraLabel()));
            tx.setExtraValue(makeDisplayableThroughputString(counts.at(j).tx));
            tx.setExtraLabel(QString::fromLatin1(relmoTxExtraLabel()));
            const RelmoInterfaceLoad load =
                relmoMeasureLoad(previousRx[j], previousTx[j], counts.at(j).rx, counts.at(j).tx, counts.at(j).speed);
            // The byte totals above are refreshed with every reading, but the load keeps its last
            // value when no load could be worked out.
            if (load.measured) {
                updateStatusInfo(rx, double(load.rxLoad),
                                 QStringLiteral("%1%").arg(double(load.rxLoad), 0, 'f', 1), true);
                updateStatusInfo(tx, double(load.txLoad),
                                 QStringLiteral("%1%").arg(double(load.txLoad), 0, 'f', 1), true);
            }
            usage[j].setRx(rx);
            usage[j].setTx(tx);
        }
        status.setNetworkUsage(usage);

        OAIStatusInfo overall = status.getOverall();
        // Comes last because the overall state is worked out from the record, which by now holds
        // this pass's rows.
        overall.setState(relmoOverallState(status));
        status.setOverall(overall);
    });

    // The status task's cycle of about a second also drives this check, which runs after the
    // record's lock has been released.
    m_config->clearLapsedReconfigure();
}

// ---------------------------------------------------------------------------
// System configuration and clean-up

void RelmoAppModel::onSystemConfigChanged(const OAISystemConfig& value)
{
    // The flag is a one-shot request: it has to be present and true for anything to happen.
    if (!value.is_reset_tile_status_params_Set() || !value.isResetTileStatusParams())
        return;
    for (RelmoDeviceModel* device : m_deviceModels)
        device->resetTileStatusParams();
    OAISystemConfig copy = value;
    // Stores the configuration with the request cleared, so it is carried out once. Should storing
    // it raise the signal again, the test at the top ends that second call at once.
    copy.setResetTileStatusParams(false);
    m_config->setSystemConfig(copy);
}

bool RelmoAppModel::cleanup()
{
    // A stop takes the running switch at most, not every change queued
    // behind it: the next start builds the engines from the stored records.
    for (RelmoDeviceModel* device : m_deviceModels) {
        for (int i = 0; i < device->numBanks(); ++i)
            device->bank(i)->dropWaitingTasks();
    }
    // All banks are told to stop before any is waited for, so they wind down side by side and the
    // stop does not take the sum of their times.
    for (RelmoDeviceModel* device : m_deviceModels)
        device->signalStopBanks();
    {
        QMutexLocker locker(&m_pauseLock);
        m_running = false;
        m_pause.wakeAll();
    }
    // The status task reads the device models, so the tasks have to be finished before the models
    // are deleted further down.
    m_discoveryTask.waitForFinished();
    m_metadataTask.waitForFinished();
    m_statusTask.waitForFinished();
    for (RelmoDeviceModel* device : m_deviceModels)
        device->waitForBanks();
    while (!m_deviceModels.isEmpty())
        delete m_deviceModels.takeFirst();
    if (m_saveTimer)
        m_saveTimer->stop();
    // The background saver is stopped first, so the save below is the last write and takes in what
    // the banks and tasks changed while stopping.
    m_config->saver().stop();
    const zuk::ConfigJson::SaveOutcome outcome = m_config->saveNow();
    if (!outcome.ok) {
        qCritical().noquote() << "RelmoAppModel: the configuration could not be saved at shutdown -"
                              << outcome.errorText << "- the changes not yet in" << m_config->configFilePath()
                              << "are lost";
        // The caller learns of the failed save from this: main.cpp turns it into exit code 1 when
        // the event loop itself ended with 0.
        return false;
    }
    return true;
}

// The support log is built in relmosupportlog.cpp.

// ---------------------------------------------------------------------------
// NDI runtime configuration file

QByteArray RelmoAppModel::ndiConfigJson(const OAINdiConfig& config)
{
    // Starts with all three transports on for receiving, which is what a mode not listed below
    // gets. The listed ones leave one on or none: preferring UDP gives unicast alone, and single
    // TCP switches all three off.
    bool tcp = true, unicast = true, rudp = true;
    switch (config.getReceiveMode().getValue()) {
    case OAINdiConfigReceiveMode::NdiConfigReceiveModePreferMultiTcp:
        tcp = true, unicast = false, rudp = false;
        break;
    case OAINdiConfigReceiveMode::NdiConfigReceiveModePreferUdp:
        tcp = false, unicast = true, rudp = false;
        break;
    case OAINdiConfigReceiveMode::NdiConfigReceiveModeRUdp:
        tcp = false, unicast = false, rudp = true;
        break;
    case OAINdiConfigReceiveMode::NdiConfigReceiveSingleTcp:
        tcp = false, unicast = false, rudp = false;
        break;
    default:
        break;
    }
    // Builds one transport's entry. The mode decides only the receiving side; sending is written
    // as disabled for each of the three.
    const auto transport = [](bool receive) {
        return QJsonObject{{QStringLiteral("recv"), QJsonObject{{QStringLiteral("enable"), receive}}},
                           {QStringLiteral("send"), QJsonObject{{QStringLiteral("enable"), false}}}};
    };
    // Stays empty without a discovery server, and the key is written all the same. Several servers
    // are joined with commas and no spaces, so A and B give "A,B".
    QString discovery;
    if (config.isUseDiscoveryServer())
        discovery = QStringList(config.getDiscoveryServers()).join(QLatin1Char(','));
    const QJsonObject ndi{
        {QStringLiteral("networks"), QJsonObject{{QStringLiteral("discovery"), discovery}}},
        {QStringLiteral("rudp"), transport(rudp)},
        {QStringLiteral("tcp"), transport(tcp)},
        {QStringLiteral("unicast"), transport(unicast)},
    };
    return QJsonDocument(QJsonObject{{QStringLiteral("ndi"), ndi}}).toJson(QJsonDocument::Indented);
}

QString RelmoAppModel::ndiConfigFilePath() const
{
    QString directory = m_configDir;
    // On a development system the file goes into a folder below the home directory, or below the
    // one named by the option. With the option set to /tmp/x and major version 5 the path is
    // /tmp/x/.ndi/ndi-config.v1.json; version 4 uses .newtek instead.
    if (m_devSystem) {
        const QString hook = m_options.value(QStringLiteral("ndiConfigHome")).toString();
        const QString home =
            hook.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::HomeLocation) : hook;
        directory = home + (zuk::NdiBuild::majorVersion() == 4 ? QStringLiteral("/.newtek") : QStringLiteral("/.ndi"));
    }
    return directory + QStringLiteral("/ndi-config.v1.json");
}

void RelmoAppModel::generateNdiConfigFile()
{
    const QByteArray text = ndiConfigJson(m_config->settings().getNdiConfig());
    const QString path = ndiConfigFilePath();
    const QString directory = QFileInfo(path).path();
    // Only a development system makes the folder here, as main() has already prepared the
    // configuration folder used otherwise. A failure is logged and the write below is still tried,
    // which then reports its own error.
    if (m_devSystem && !QDir().mkpath(directory))
        qCritical().noquote() << "in RelmoAppModel::generateNdiConfigFile() could not mkpath() for:" << directory;
    qInfo() << "NDI Major Version:" << zuk::NdiBuild::majorVersion();
    qInfo().noquote() << "NDI Config filepath:" << path;
    // A new file synced and renamed over the old one: a write that fails
    // leaves the runtime the file it had, never a cut one. What an
    // interrupted one left goes first (on a development system the folder is
    // the runtime's own, which the store's sweep does not reach).
    zuk::ConfigJson::removeLeftoverTempFiles(path);
    QString step;
    // A new file gets the mode an open for writing would give it (the umask's), not the
    // private mode of the temporary it is written as; a file there keeps its own.
    const int mode = QFileInfo::exists(path) ? -1 : int(0666 & ~processUmask());
    const int error = zuk::ConfigJson::writeFileDurably(path, text, step, mode);
    // A failed write is only logged, so the service starts all the same.
    if (error == 0) {
        qInfo() << "NDI Config creation: success";
    } else {
        qCritical() << "NDI Config creation: fail";
        // The reason on a line of its own, so the line above reads as ever.
        qWarning().noquote() << "NDI Config:" << path << "-"
                             << QString::fromStdString(std::generic_category().message(error)) << "(" + step + ")";
    }
}
