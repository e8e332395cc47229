#pragma once

// The one application model of the service process. Its constructor brings
// the application to life in a fixed order: the configuration store, the log
// roller, the NDI runtime's configuration file, the card scan with one device
// model per card (which builds the banks, tiles and engines), the background
// tasks and the one-second save timer. cleanup() stops it in order.
//
// The long-lived background tasks run on a thread pool of their own, so the
// short reconfiguration and restart tasks always find a thread in the global
// pool, whatever the core count.

#include "logpruning.h"
#include "relmoconfig.h"
#include "relmondisources.h"

#include <QFuture>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QStringList>
#include <QThreadPool>
#include <QTimer>
#include <QVariant>
#include <QWaitCondition>

#include <atomic>
#include <functional>
#include <memory>

class QThread;
class RelmoDeviceModel;

// Names the calling thread (at most 15 characters; a longer name is cut and
// a warning logged).
void setNameForQThread(QThread* thread, const QString& name);

class RelmoAppModel : public QObject
{
    Q_OBJECT

public:
    // Option keys read here: "configDir", "crashLogRootName",
    // "supportLogRootName", "ndiDiscovery" (bool). Test hooks:
    // "serialNumber" (skips the host query) and "ndiConfigHome" (the home
    // directory of a development unit's NDI configuration file).
    RelmoAppModel(const QMap<QString, QVariant>& options, const QList<zuk::LogType>& logKinds);
    ~RelmoAppModel() override;

    RelmoAppModel(const RelmoAppModel&) = delete;
    RelmoAppModel& operator=(const RelmoAppModel&) = delete;

    RelmoConfig& config() { return *m_config; }
    const RelmoConfig& config() const { return *m_config; }

    // Stops everything in order and saves the configuration a last time.
    // False (with an error logged) when changes could not be saved.
    bool cleanup();

    void scanForZUKDevices();
    void scanForNdiSources();
    void scanForNdiSourceMetadata();
    void scanForSystemStatusChanges();
    void initStatusInfo();
    QString networkControlInterfaceIP();
    QList<QVariant> interfaces() const;
    // One cycle of the status task: readings into the status record, and the
    // end of a reconfiguration whose time ran out. The byte counts of the
    // previous cycle are the caller's.
    void updateSystemStatus(QList<qint64>& previousRx, QList<qint64>& previousTx);
    // The first byte counts of the stored network devices.
    void firstByteCounts(QList<qint64>& rx, QList<qint64>& tx) const;
    void generateNdiConfigFile();
    // The support log (relmosupportlog.cpp): one JSON document with the
    // status records, a report of every card, the newest crash logs, the
    // journals and the host inventory. Host programs run without a shell,
    // each with its time-out and a bound on its output; the secrets of the
    // configuration directory (password hash, API key, initial password)
    // never appear in it. Saving writes a private temporary file beside the
    // target, renames it into place and prunes the old logs.
    bool generateSupportLog(QString& text);
    bool generateAndSaveSupportLog(const QString& path, QString& text);
    // Runs a host program with its arguments and returns its standard output,
    // or an empty text when it cannot start or does not end in time.
    using SupportCommandRunner =
        std::function<QString(const QString& program, const QStringList& arguments, int timeoutMs)>;
    void setSupportCommandRunner(SupportCommandRunner runner) { m_supportRunner = std::move(runner); }
    static constexpr int kSupportCommandTimeoutMs = 5000;
    static constexpr qint64 kSupportCommandMaxBytes = 8 * 1024 * 1024;
    // The default runner: the output is cut after maxBytes (and the program
    // ended); a program still running at the time-out is killed and gives
    // an empty text.
    static QString runSupportCommand(const QString& program, const QStringList& arguments, int timeoutMs,
                                     qint64 maxBytes = kSupportCommandMaxBytes);

    bool isDevSystem() const { return m_devSystem; }
    bool isRunning() const { return m_running.load(); }
    QMutex& sourceListMutex() { return m_sourceListLock; }
    const QList<RelmoDeviceModel*>& deviceModels() const { return m_deviceModels; }
    QString configDirectory() const { return m_configDir; }
    QString crashLogRootName() const { return m_crashLogRootName; }
    QString supportLogRootName() const { return m_supportLogRootName; }
    // The one folder of the statistics files: the engines write there and the
    // statistics archive reads it. "/mnt/config/stats" on a unit with a
    // serial number, else "stats" in the configuration folder.
    QString statsDirectory() const { return m_statsDir; }
    // The statistics archive is made in a folder of the service's own beside
    // the statistics folder ("stats-archive"), never in TMPDIR: a shared
    // folder another user can write to, and one a unit's private /tmp hides.
    // Archives a killed run left there are removed when the model is built.
    QString archiveDirectory() const { return m_archiveDir; }
    // Removes the archives a run left in `dir` ("csvfiles-*.tgz"); how many.
    static int removeArchiveLeftovers(const QString& dir);
    static const QString kArchivePattern;
    const zuk::LogRoller& logRoller() const { return m_logRoller; }
    QTimer* saveTimer() const { return m_saveTimer; }
    // Whether each background task was ever launched.
    bool discoveryTaskLaunched() const { return m_launched[0]; }
    bool metadataTaskLaunched() const { return m_launched[1]; }
    bool statusTaskLaunched() const { return m_launched[2]; }

    // The NDI runtime's configuration file for these NDI settings.
    static QByteArray ndiConfigJson(const OAINdiConfig& config);
    // Where the NDI runtime's configuration file is written.
    QString ndiConfigFilePath() const;

    // Waits on the running flag for at most the given time; true while the
    // model runs. The task bodies use it as their pause.
    bool pauseWhileRunning(int milliseconds);

    // One discovery cycle on the working copy with the task's finder.
    bool getLatestSourcesFromNdi(RelmoConfig& config, NDIlib_find_instance_t& finder, QList<OAISource>& sources);
    // Probes the source the record names and updates the record.
    void getMetadataForSource(std::atomic<bool>& running, OAISource& source);
    void updateSourcesInUse();

    // The NDI binding and clocks of the tasks of models built from now on;
    // null restores the real ones.
    static void setTaskHooks(std::shared_ptr<RelmoNdiAccess> ndi, std::shared_ptr<RelmoClock> clock);
    RelmoNdiAccess& ndiAccess() { return *m_ndi; }
    const RelmoClock& clock() const { return *m_clock; }

private:
    void onSystemConfigChanged(const OAISystemConfig& value);
    void launch(int which, QFuture<void>& handle, void (*body)(RelmoAppModel*));

    static void ndiSourcesTask(RelmoAppModel* model);
    static void ndiSourceMetadataTask(RelmoAppModel* model);
    static void systemStatusTask(RelmoAppModel* model);

    QMap<QString, QVariant> m_options;
    std::shared_ptr<RelmoNdiAccess> m_ndi;
    std::shared_ptr<RelmoClock> m_clock;
    bool m_devSystem = false;
    std::atomic<bool> m_running{true};
    QFuture<void> m_discoveryTask;
    QFuture<void> m_metadataTask;
    QFuture<void> m_statusTask;
    bool m_launched[3] = {false, false, false};
    QMutex m_sourceListLock;
    QList<RelmoDeviceModel*> m_deviceModels;
    std::unique_ptr<RelmoConfig> m_config;
    QTimer* m_saveTimer = nullptr;
    mutable QMutex m_interfacesLock;
    QList<QVariant> m_interfaces;
    QString m_configDir;
    QString m_crashLogRootName;
    QString m_supportLogRootName;
    QString m_statsDir;
    QString m_archiveDir;
    zuk::LogRoller m_logRoller;
    SupportCommandRunner m_supportRunner;
    QThreadPool m_taskPool;
    QMutex m_pauseLock;
    QWaitCondition m_pause;
};
