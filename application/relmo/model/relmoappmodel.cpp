#include "relmoappmodel.h"

#include "kdr7devicescanner.h"
#include "ndi.h"
#include "relmodevicemodel.h"
#include "sysstatus.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutexLocker>
#include <QStandardPaths>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

#include <pthread.h>

void setNameForQThread(QThread* thread, const QString& name)
{
    (void)thread;  // every caller names the thread it runs on
    QString cut = name;
    if (cut.size() > 15) {
        cut = name.left(15);
        qWarning() << "setNameForQThread: name of" << name << "needs to be 15 chars or less, truncated to:" << cut;
    }
    pthread_setname_np(pthread_self(), cut.toUtf8().constData());
}

// ---------------------------------------------------------------------------
// Construction

RelmoAppModel::RelmoAppModel(const QMap<QString, QVariant>& options, const QList<zuk::LogType>& logKinds)
    : QObject(nullptr)
    , m_options(options)
{
    m_config = std::make_unique<RelmoConfig>(options);
    m_logRoller.setList(logKinds);
    m_configDir = options.value(QStringLiteral("configDir")).toString();
    m_crashLogRootName = options.value(QStringLiteral("crashLogRootName")).toString();
    m_supportLogRootName = options.value(QStringLiteral("supportLogRootName")).toString();
    // The three long-lived tasks hold a thread each for the life of the model.
    m_taskPool.setMaxThreadCount(3);
    m_taskPool.setExpiryTimeout(-1);

    const QString serialHook = QStringLiteral("serialNumber");
    const QString serial = options.contains(serialHook) ? options.value(serialHook).toString()
                                                        : zuk::SysStatus::ndiRelmoSerialNumber().toString();
    m_devSystem = serial.isEmpty();
    qInfo() << "DevSystem:" << (m_devSystem ? "true" : "false");

    generateNdiConfigFile();
    qInfo() << "NDI version:" << QString::fromStdString(zuk::Ndi::ndiVersion());

    scanForZUKDevices();

    if (options.value(QStringLiteral("ndiDiscovery")).toBool()) {
        scanForNdiSources();
        scanForNdiSourceMetadata();
    }
    initStatusInfo();
    scanForSystemStatusChanges();

    m_saveTimer = new QTimer(this);
    m_saveTimer->setInterval(1000);
    RelmoConfig* config = m_config.get();
    connect(m_saveTimer, &QTimer::timeout, this, [config]() { config->save(); }, Qt::DirectConnection);
    m_saveTimer->start();

    connect(m_config.get(), &RelmoConfig::systemConfigChanged, this, &RelmoAppModel::onSystemConfigChanged,
            Qt::DirectConnection);
}

RelmoAppModel::~RelmoAppModel()
{
    // cleanup() has stopped everything; make sure nothing runs past here.
    m_running = false;
    m_pause.wakeAll();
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
    qInfo() << "Found" << count << "KDR7 card(s)";
    m_config->insert(QStringLiteral("video/count"), count);
    m_config->insert(QStringLiteral("video/banksPerDevice"), 2);
    m_config->insert(QStringLiteral("video/tilesPerBank"), 4);

    QList<OAIVideoDevice> devices = m_config->allVideoDevices();
    while (devices.size() > count)
        devices.removeLast();
    const OAIBankMode channel(QStringLiteral("BankModeChannel"));
    const OAIBankMode videoKey(QStringLiteral("BankModeVideoPlusKey"));
    const OAIBankMode fourK(QStringLiteral("BankMode4K"));
    while (devices.size() < count) {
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
    m_config->insert(devices);

    for (int i = 0; i < count; ++i)
        m_deviceModels.append(new RelmoDeviceModel(*m_config, i));
}

// ---------------------------------------------------------------------------
// Task frame

void RelmoAppModel::launch(int which, QFuture<void>& handle, void (*body)(RelmoAppModel*))
{
    if (!m_running.load() || !handle.isFinished())
        return;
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
    QMutexLocker locker(&m_pauseLock);
    if (m_running.load())
        m_pause.wait(&m_pauseLock, ulong(milliseconds));
    return m_running.load();
}

void RelmoAppModel::ndiSourcesTask(RelmoAppModel* model)
{
    setNameForQThread(QThread::currentThread(), QStringLiteral("SCANndiSrcs"));
    while (model->pauseWhileRunning(3000)) {
    }
}

void RelmoAppModel::ndiSourceMetadataTask(RelmoAppModel* model)
{
    setNameForQThread(QThread::currentThread(), QStringLiteral("SCANndiSrcsMeta"));
    while (model->pauseWhileRunning(1000)) {
    }
}

void RelmoAppModel::systemStatusTask(RelmoAppModel* model)
{
    setNameForQThread(QThread::currentThread(), QStringLiteral("SCANsysStatus"));
    while (model->pauseWhileRunning(1000)) {
        qint64 elapsed = 0;
        RelmoConfig& config = model->config();
        if (config.systemStatus().isReconfiguring() && config.hasReconfigureTimedOut(elapsed))
            config.setReconfigure(false, QString(""), -1);
    }
}

void RelmoAppModel::initStatusInfo()
{
    OAIStatus status = m_config->status();
    status.setSystemNdiVersion(QString::fromStdString(zuk::Ndi::ndiVersion()));
    status.setSystemNdiMajorVersion(double(zuk::NdiBuild::majorVersion()));
    status.setSystemAppSwVersion(m_config->buildInfo().getAppVersion());
    status.setEulaAccepted(m_config->eulaAcceptedFileExists());
    m_config->insert(status);
}

QString RelmoAppModel::networkControlInterfaceIP()
{
    return QStringLiteral("127.0.0.1");
}

// ---------------------------------------------------------------------------
// System configuration and clean-up

void RelmoAppModel::onSystemConfigChanged(const OAISystemConfig& value)
{
    if (!value.is_reset_tile_status_params_Set() || !value.isResetTileStatusParams())
        return;
    for (RelmoDeviceModel* device : m_deviceModels)
        device->resetTileStatusParams();
    OAISystemConfig copy = value;
    copy.setResetTileStatusParams(false);
    m_config->setSystemConfig(copy);
}

void RelmoAppModel::cleanup()
{
    for (RelmoDeviceModel* device : m_deviceModels)
        device->signalStopBanks();
    {
        QMutexLocker locker(&m_pauseLock);
        m_running = false;
        m_pause.wakeAll();
    }
    m_discoveryTask.waitForFinished();
    m_metadataTask.waitForFinished();
    m_statusTask.waitForFinished();
    for (RelmoDeviceModel* device : m_deviceModels)
        device->waitForBanks();
    while (!m_deviceModels.isEmpty())
        delete m_deviceModels.takeFirst();
    if (m_saveTimer)
        m_saveTimer->stop();
    m_config->save();
}

// The support log is built in relmosupportlog.cpp.

// ---------------------------------------------------------------------------
// NDI runtime configuration file

QByteArray RelmoAppModel::ndiConfigJson(const OAINdiConfig& config)
{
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
    const auto transport = [](bool receive) {
        return QJsonObject{{QStringLiteral("recv"), QJsonObject{{QStringLiteral("enable"), receive}}},
                           {QStringLiteral("send"), QJsonObject{{QStringLiteral("enable"), false}}}};
    };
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
    if (m_devSystem && !QDir().mkpath(directory))
        qCritical() << "in RelmoAppModel::generateNdiConfigFile() could not mkpath() for:" << directory;
    qInfo() << "NDI Major Version:" << zuk::NdiBuild::majorVersion();
    qInfo() << "NDI Config filepath:" << path;
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size()) {
        file.close();
        qInfo() << "NDI Config creation: success";
    } else {
        file.close();
        qCritical() << "NDI Config creation: fail";
    }
}
