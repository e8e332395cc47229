#pragma once

// Saves a ConfigJson on a thread of its own, for writers that must not
// answer before their change is on disk (group commit).
//
// saveThen() takes the store's change stamp and calls its callback, on the
// saver's thread (the one that created it, running an event loop), once a
// save that covers that stamp has ended: successfully, or with the failure of
// the save that should have carried the change. Changes made while a save
// runs go into the next one, so a burst of writers costs one save per batch.
// requestSave() asks for a background save of changes the service made
// itself. After a failure the saver keeps retrying with a growing pause
// (kFirstRetryMs doubling up to kMaxRetryMs) while changes are unsaved; a
// waiting writer makes it try at once.

#include "configjson.h"

#include <QObject>
#include <QPointer>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace zuk {

class ConfigSaver : public QObject
{
    Q_OBJECT

public:
    static constexpr int kFirstRetryMs = 1000;
    static constexpr int kMaxRetryMs = 30000;
    // Writers answered in one pass of the event loop at most this long
    // (at least one); the rest in the next passes.
    static constexpr qint64 kDeliverSliceUs = 100;

    using Callback = std::function<void(const ConfigJson::SaveOutcome& outcome)>;

    // The state while the store cannot be saved.
    struct Failure
    {
        bool failing = false;
        ConfigJson::SaveOutcome last;  // the last failed save
        qint64 sinceMs = 0;            // when saving began to fail (ms since the epoch)
    };

    explicit ConfigSaver(ConfigJson& store, QObject* parent = nullptr);
    ~ConfigSaver() override;

    ConfigSaver(const ConfigSaver&) = delete;
    ConfigSaver& operator=(const ConfigSaver&) = delete;

    // Call on the saver's thread. Calls `done` once every change made before
    // this call is on disk, or the save that should have carried it failed.
    // When nothing is unsaved it is called before this returns (after the
    // writers of an earlier save still being answered, in a later pass of
    // the event loop, when there are such: callers are answered in the
    // order they called). It is never
    // called once `context` has been destroyed, nor after stop().
    void saveThen(QObject* context, Callback done);
    // A save of the changes not yet on disk, without waiting for it; while
    // saving fails, only at the next retry.
    void requestSave();
    // Ends the worker thread after the save it runs; unanswered writers are
    // dropped. Later calls of saveThen() answer at once with a failure.
    void stop();

    Failure failure() const;
    // Saves the worker ran (for tests and benchmarks).
    quint64 saveCount() const;

signals:
    // Saving began to fail, or works again.
    void failingChanged(bool failing);

private slots:
    // Answers the writers of the saves that ended (queued from the worker;
    // the outcomes themselves pass under m_mutex, where the thread checker
    // sees the hand-over).
    void deliver();

private:
    struct Waiter
    {
        quint64 stamp;
        QPointer<QObject> context;
        Callback done;
    };

    struct Ready
    {
        Waiter waiter;
        ConfigJson::SaveOutcome outcome;
    };

    void startLocked();
    void run();

    ConfigJson& m_store;
    std::vector<Waiter> m_waiters;  // this object's thread only
    std::deque<Ready> m_ready;      // saved, not yet answered; this object's thread only
    bool m_deliverQueued = false;   // this object's thread only
    bool m_reportedFailing = false; // this object's thread only

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::thread m_thread;
    bool m_stopped = false;
    bool m_urgent = false;      // a writer waits: save at once
    bool m_background = false;  // a save without a writer waiting
    Failure m_failure;
    std::vector<ConfigJson::SaveOutcome> m_ended;  // saves whose writers are not yet answered
    int m_retryDelayMs = kFirstRetryMs;
    std::chrono::steady_clock::time_point m_retryAt;
    quint64 m_saves = 0;
};

} // namespace zuk
