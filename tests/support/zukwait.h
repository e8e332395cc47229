// Bounded polling for tests that wait on other threads or processes.
#pragma once

#include <chrono>
#include <thread>

namespace zuktest {

// Polls `condition` every `stepMs` until it holds or `timeoutMs` passed; the
// result of one last try. The time only bounds a hung test: nothing is timed,
// so budgets are generous for loaded machines and sanitizer builds.
template <typename Condition>
bool waitFor(Condition condition, int timeoutMs, int stepMs = 20)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(stepMs));
    }
    return condition();
}

}  // namespace zuktest
