// A request as the REST handler serves it, for the model's benchmarks: run
// on the thread of `server` (the main thread), answered at once, or for a
// write once the save that carries it has ended. Called from a client
// thread; returns the time to the answer in ms.
#pragma once

#include "relmoconfig.h"

#include <QMetaObject>
#include <QObject>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

inline double requestOnMainThread(QObject& server, RelmoConfig& config, const std::function<void()>& handle, bool write)
{
    std::mutex lock;
    std::condition_variable answered;
    bool done = false;
    const auto acknowledge = [&] {
        std::lock_guard<std::mutex> guard(lock);
        done = true;
        answered.notify_one();
    };
    const auto start = std::chrono::steady_clock::now();
    QMetaObject::invokeMethod(
        &server,
        [&] {
            handle();
            if (write)
                config.saver().saveThen(&server, [&](const zuk::ConfigJson::SaveOutcome&) { acknowledge(); });
            else
                acknowledge();
        },
        Qt::QueuedConnection);
    std::unique_lock<std::mutex> guard(lock);
    answered.wait(guard, [&] { return done; });
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}
