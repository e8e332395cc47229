/*
 * Stands in for a bank's real engines with objects that drive no hardware: each engine call
 * becomes a text line in a shared log and reports success. A test installs the factory, lets the
 * bank code create its engines through it, then compares the logged lines with the calls it
 * expects. One log serves the engines of all banks, so it also shows the order of calls across
 * banks. A derived variant can hold chosen opens midway, letting a test act while an open is
 * pending; its hold state is shared by all its instances, so it has to be armed before the opens
 * it should catch.
 */
#pragma once

// A bank's engines that record every call as one line of text, shared by the
// bank and application model tests. Lines look like "d0b1 N2S open" or
// "d0b0 S2N name 2 HD CH 03"; the NDI-to-SDI-only calls carry "N2S" and the
// SDI-to-NDI-only calls "S2N".

#include "relmobankengines.h"

#include <QCoreApplication>
#include <QMap>
#include <QVariant>

#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QStringList>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

// The application object of a test program (created once).
inline QCoreApplication* testApplication()
{
    // QCoreApplication keeps references to argc and argv, so these have to live as long as the
    // application object.
    static int argc = 1;
    static char name[] = "relmo_model_test";
    static char* argv[] = {name, nullptr};
    // Null when an application already existed at the first call, so callers should not rely on
    // the returned pointer.
    static QCoreApplication* instance = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    return instance;
}

// The start-up options of a test store or model in a folder of its own: a
// development unit (no serial number) whose fixed paths lie in that folder.
inline QMap<QString, QVariant> modelTestOptions(const QString& dir)
{
    QMap<QString, QVariant> o;
    o["configFileName"] = "ndirelmo";
    o["configFileExtension"] = "json";
    o["configDir"] = dir;
    o["configReset"] = false;
    o["logDir"] = dir + "/logs";
    // A test that needs discovery sets this option to true in the returned map before building its
    // model.
    o["ndiDiscovery"] = false;
    o["crashLogRootName"] = "ndirelmo_crash";
    o["supportLogRootName"] = "ndirelmo_supportlog";
    o["serialNumber"] = QString();
    o["timesyncdConfPath"] = dir + "/timesyncd.conf";
    o["ndiConfigHome"] = dir + "/home";
    return o;
}

// Lines in the order they were added. The lock lets engine calls on several threads add while a
// test reads.
class CallLog
{
public:
    void add(const QString& line)
    {
        QMutexLocker locker(&m_lock);
        m_lines.append(line);
    }
    QStringList lines() const
    {
        QMutexLocker locker(&m_lock);
        // Hands out a copy, so the caller can go through it while engines keep adding lines.
        return m_lines;
    }
    QStringList linesOf(const QString& prefix) const
    {
        QStringList out;
        // Goes through the copy from lines() without holding m_lock; QMutex is not recursive, so
        // taking it here as well would deadlock.
        for (const QString& line : lines()) {
            if (line.startsWith(prefix))
                out.append(line.mid(prefix.size() + 1));
        }
        return out;
    }
    void clear()
    {
        QMutexLocker locker(&m_lock);
        m_lines.clear();
    }

private:
    mutable QMutex m_lock;
    QStringList m_lines;
};

// Keeps a reference to the log, which must outlive the engines because even their destructor
// writes to it.
class RecordingEngines : public RelmoBankEngines
{
public:
    RecordingEngines(CallLog& log, int device, int bank)
        : m_log(log)
        , m_prefix(QStringLiteral("d%1b%2").arg(device).arg(bank))
    {
    }
    // Carries no side: device 0, bank 1 leaves "d0b1 deleted".
    ~RecordingEngines() override { put("deleted"); }

    int setEngineType(Side s, int type) override { return put(s, "type", type); }
    int open(Side s) override { return put(s, "open"); }
    int close(Side s) override { return put(s, "close"); }
    int tearDown(Side s) override { return put(s, "teardown"); }
    int stopEngineThreads(Side s) override { return put(s, "stopthreads"); }
    int waitForEngineThreadsShutdown(Side s) override { return put(s, "waitthreads"); }
    // Connect and disconnect log the channel plus 8, so channel 2 reads "connect 10", while the
    // other calls log the bare channel. The streams object is left untouched.
    int connectTile(Side s, int ch, StreamsIo&) override { return put(s, "connect", ch + 8); }
    int disconnectTile(Side s, int ch) override { return put(s, "disconnect", ch + 8); }
    int setChannelName(Side s, int ch, const std::string& name) override
    {
        // The name is filled in last and then only concatenated, so a percent sign in it is not
        // taken for a placeholder.
        return put(s, QStringLiteral("name %1 %2").arg(ch).arg(QString::fromStdString(name)));
    }
    int startChannel(Side s, int ch) override { return put(s, "start", ch); }
    int stopChannel(Side s, int ch) override { return put(s, "stop", ch); }
    int setPreviewRate(Side s, int rate) override { return put(s, "previewrate", rate); }
    int setNumAudioChannels(Side s, int count) override { return put(s, "audiochannels", count); }
    int setStatsLogging(Side s, bool on) override { return put(s, "stats", on); }
    int setAudioRefLevel(Side s, int ch, int v) override { return put2(s, "reflevel", ch, v); }
    int setTestPattern(Side s, int ch, int v) override { return put2(s, "pattern", ch, v); }
    int setUseTestPattern(Side s, int ch, bool v) override { return put2(s, "usepattern", ch, v); }
    int setAudioMute(Side s, int ch, bool v) override { return put2(s, "audiomute", ch, v); }
    int setVideoMute(Side s, int ch, bool v) override { return put2(s, "videomute", ch, v); }

    int setGenlockSource(int v) override { return put(Side::NdiToSdi, "genlock", v); }
    int setRateType(int v) override { return put(Side::NdiToSdi, "ratetype", v); }
    int setBufferLevel(int v) override { return put(Side::NdiToSdi, "bufferlevel", v); }
    int setSdiPixelFormat(int ch, int v) override { return put2(Side::NdiToSdi, "sdipixel", ch, v); }
    int setVideoConvertMode(int ch, int v) override { return put2(Side::NdiToSdi, "convert", ch, v); }
    int setDropFrame(int ch, int v) override { return put2(Side::NdiToSdi, "dropframe", ch, v); }
    int set4kTransport(int ch, int v) override { return put2(Side::NdiToSdi, "4k", ch, v); }
    int setUseFrameSync(int ch, bool v) override { return put2(Side::NdiToSdi, "framesync", ch, v); }
    int resetAudioParams(int ch) override { return put(Side::NdiToSdi, "resetaudio", ch); }
    int resetVideoParams(int ch) override { return put(Side::NdiToSdi, "resetvideo", ch); }

    int setNdiPixelFormat(int ch, int v) override { return put2(Side::SdiToNdi, "ndipixel", ch, v); }
    int setTimecodeSrc(int ch, int v) override { return put2(Side::SdiToNdi, "timecodesrc", ch, v); }

    // Installs a factory that records into the log.
    static void install(CallLog& log)
    {
        // The factory holds the log by reference and stays set after the test, so replace it
        // before the log goes away. It builds plain RecordingEngines, also when called through the
        // derived class, which therefore needs a factory of its own.
        RelmoBankEngines::setFactory([&log](int device, int bank) {
            return std::make_unique<RecordingEngines>(log, device, bank);
        });
    }

private:
    static QString side(Side s) { return s == Side::NdiToSdi ? QStringLiteral("N2S") : QStringLiteral("S2N"); }
    int put(const QString& what)
    {
        // Every recording call ends here, and the 0 is what the engine's caller receives as its
        // result.
        m_log.add(m_prefix + ' ' + what);
        return 0;
    }
    int put(Side s, const QString& what) { return put(side(s) + ' ' + what); }
    int put(Side s, const QString& what, int value) { return put(s, QStringLiteral("%1 %2").arg(what).arg(value)); }
    int put2(Side s, const QString& what, int ch, int value)
    {
        // Flags arrive as 0 or 1: muting the audio of channel 2 gives "audiomute 2 1".
        return put(s, QStringLiteral("%1 %2 %3").arg(what).arg(ch).arg(value));
    }

    CallLog& m_log;
    QString m_prefix;
};

// Recording engines whose next `opens` opens after arm() wait until
// release() (at most 60 s, so a fault shows as a failed check, not as a
// hang).
class HeldOpenEngines : public RecordingEngines
{
public:
    using RecordingEngines::RecordingEngines;
    int open(Side s) override
    {
        {
            std::unique_lock<std::mutex> hold(state().lock);
            // Opens beyond the armed number pass straight through.
            if (state().toHold > 0) {
                --state().toHold;
                ++state().holding;
                // Wakes waitUntilHeld(), which waits on the same condition variable as the held
                // opens; hence notify_all.
                state().changed.notify_all();
                state().changed.wait_for(hold, std::chrono::seconds(60), [] { return state().released; });
                --state().holding;
            }
        }
        // Logged only after the hold ends and the lock is dropped, so a held open is not in the
        // log yet.
        return RecordingEngines::open(s);
    }
    struct State {
        std::mutex lock;
        std::condition_variable changed;
        int toHold = 0;
        int holding = 0;
        bool released = false;
    };
    static State& state()
    {
        static State s;
        return s;
    }
    static void arm(int opens = 1)
    {
        std::lock_guard<std::mutex> hold(state().lock);
        state().toHold = opens;
        // A release stays in force until this reset. Arm again only once the earlier held opens
        // have left, or they would go on waiting.
        state().released = false;
    }
    // Until `opens` opens are held at once (at most 60 s).
    static bool waitUntilHeld(int opens = 1)
    {
        std::unique_lock<std::mutex> hold(state().lock);
        // False on timeout. Counts opens held at the same moment, so waiting for 2 needs opens on
        // two threads.
        return state().changed.wait_for(hold, std::chrono::seconds(60), [opens] { return state().holding >= opens; });
    }
    static bool held()
    {
        std::lock_guard<std::mutex> hold(state().lock);
        return state().holding > 0;
    }
    static void release()
    {
        std::lock_guard<std::mutex> hold(state().lock);
        state().released = true;
        // Armed opens that have not arrived yet will no longer stop.
        state().toHold = 0;
        state().changed.notify_all();
    }
};
