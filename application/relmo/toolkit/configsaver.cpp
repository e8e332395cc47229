/*
 * Runs the saves of one store on a worker thread started at the first request, and answers the
 * waiting writers back on the owner's thread. saveThen() and requestSave() only raise a flag and
 * wake run(), which saves outside m_mutex and hands each outcome over through m_ended to a queued
 * deliver(). There the outcome's stamp picks the waiters it settles; they move to m_ready and are
 * called in order. m_waiters and m_ready need no lock because the worker never touches them.
 */
#include "configsaver.h"

#include <QDateTime>
#include <QDebug>
#include <QElapsedTimer>

#include <algorithm>
#include <cerrno>
#include <iterator>

namespace zuk {

ConfigSaver::ConfigSaver(ConfigJson& store, QObject* parent)
    : QObject(parent)
    , m_store(store)
{
}

ConfigSaver::~ConfigSaver()
{
    stop();
}

void ConfigSaver::startLocked()
{
    // The caller holds m_mutex. A thread is started once, and never after stop(), so stop() has at
    // most one to join.
    if (m_thread.joinable() || m_stopped)
        return;
    m_thread = std::thread([this] { run(); });
}

void ConfigSaver::saveThen(QObject* context, Callback done)
{
    const quint64 stamp = m_store.changeStamp();
    if (stamp == m_store.savedStamp()) {
        ConfigJson::SaveOutcome outcome;
        outcome.stamp = stamp;
        if (!m_ready.empty()) {
            // Behind the writers of a save not yet all answered: in their order.
            m_ready.push_back(Ready{Waiter{stamp, QPointer<QObject>(context), std::move(done)}, outcome});
            // A deliver() is already running or queued whenever m_ready holds entries, so none is
            // queued here.
            return;
        }
        done(outcome);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_stopped) {
            m_waiters.push_back(Waiter{stamp, QPointer<QObject>(context), std::move(done)});
            m_urgent = true;
            startLocked();
            m_wake.notify_one();
            return;
        }
    }
    ConfigJson::SaveOutcome outcome;
    outcome.ok = false;
    outcome.stamp = stamp;
    outcome.errorNumber = ESHUTDOWN;
    outcome.errorText = QStringLiteral("the service is stopping");
    // Called after the lock's scope has closed, so the callback may call back into the saver
    // without deadlocking on m_mutex.
    done(outcome);
}

void ConfigSaver::requestSave()
{
    if (!m_store.hasUnsavedChanges())
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_stopped)
        return;
    m_background = true;
    startLocked();
    m_wake.notify_one();
}

void ConfigSaver::stop()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopped = true;
        m_wake.notify_one();
    }
    // Joined without m_mutex, since run() has to lock it again after its save before it can see
    // m_stopped.
    if (m_thread.joinable())
        m_thread.join();
    m_waiters.clear();
    m_ready.clear();
}

ConfigSaver::Failure ConfigSaver::failure() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_failure;
}

quint64 ConfigSaver::saveCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_saves;
}

void ConfigSaver::run()
{
    using Clock = std::chrono::steady_clock;
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_stopped) {
        const bool retryDue = m_failure.failing && Clock::now() >= m_retryAt;
        // While saving fails, a background request waits for the retry time; only m_urgent cuts
        // the pause short.
        const bool backgroundDue = m_background && !m_failure.failing;
        if (!m_urgent && !backgroundDue && !retryDue) {
            if (m_failure.failing)
                m_wake.wait_until(lock, m_retryAt);
            else
                m_wake.wait(lock);
            continue;
        }
        // Cleared before the save, not after: a request that arrives while it runs sets the flag
        // again and gets another round.
        m_urgent = false;
        m_background = false;
        lock.unlock();
        const ConfigJson::SaveOutcome outcome = m_store.saveNow();
        lock.lock();
        ++m_saves;
        const bool wasFailing = m_failure.failing;
        if (outcome.ok) {
            m_failure = Failure();
            m_retryDelayMs = kFirstRetryMs;
        } else {
            if (!wasFailing) {
                m_failure.sinceMs = QDateTime::currentMSecsSinceEpoch();
                m_retryDelayMs = kFirstRetryMs;
            } else {
                // Pauses run 1000, 2000, 4000, 8000, 16000, then 30000 ms, as 32000 is capped.
                m_retryDelayMs = std::min(m_retryDelayMs * 2, kMaxRetryMs);
            }
            m_failure.failing = true;
            m_failure.last = outcome;
            m_retryAt = Clock::now() + std::chrono::milliseconds(m_retryDelayMs);
        }
        // The writers are answered on the saver's own thread.
        m_ended.push_back(outcome);
        QMetaObject::invokeMethod(this, "deliver", Qt::QueuedConnection);
    }
}

void ConfigSaver::deliver()
{
    m_deliverQueued = false;
    std::vector<ConfigJson::SaveOutcome> ended;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_stopped)
            return;
        ended.swap(m_ended);
    }
    for (const ConfigJson::SaveOutcome& outcome : ended) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // With an outcome stamp of 7 and waiters at 5, 8 and 7, 8 stays and 5 and 7 are
            // answered in that order, even when the save failed.
            auto split = std::stable_partition(m_waiters.begin(), m_waiters.end(),
                                               [&](const Waiter& waiter) { return waiter.stamp > outcome.stamp; });
            for (auto it = split; it != m_waiters.end(); ++it)
                m_ready.push_back(Ready{std::move(*it), outcome});
            m_waiters.erase(split, m_waiters.end());
        }
        // True only when the state flips: reported working and now failed, or reported failing and
        // now saved. Repeated failures emit nothing.
        if (m_reportedFailing == outcome.ok) {
            m_reportedFailing = !outcome.ok;
            if (outcome.ok)
                qInfo().noquote() << "ConfigSaver: the configuration is saved again:" << m_store.configFilePath();
            emit failingChanged(m_reportedFailing);
        }
    }
    // The writers of a batch are answered a slice at a time, in their order:
    // a save that carried a storm of writes would otherwise hold the event
    // loop (and every read waiting on it) for all of their replies at once.
    QElapsedTimer slice;
    slice.start();
    while (!m_ready.empty()) {
        // Taken off the queue before its callback runs, because the callback may append to m_ready
        // through saveThen().
        Ready ready = std::move(m_ready.front());
        m_ready.pop_front();
        if (ready.waiter.context)
            ready.waiter.done(ready.outcome);
        // Checked after a callback, so each pass with waiting entries handles at least one,
        // however slow.
        if (slice.nsecsElapsed() >= kDeliverSliceUs * 1000)
            break;
    }
    if (!m_ready.empty() && !m_deliverQueued) {
        m_deliverQueued = true;
        QMetaObject::invokeMethod(this, "deliver", Qt::QueuedConnection);
    }
}

} // namespace zuk
