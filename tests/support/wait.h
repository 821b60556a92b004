// Waiting on a condition instead of for a fixed time: a test polls what it
// waits for (a file appears, a window maps, a process ends) until it holds
// or a deadline passes, so that it holds on a machine whose cores are busy.
#pragma once

#include <chrono>
#include <thread>

namespace vokarin::test {

using Clock = std::chrono::steady_clock;

// Long enough for a machine whose every core is busy with other work.
inline constexpr std::chrono::seconds kPatience{120};
inline constexpr int kPatienceMs = 120'000;

// Polls `condition` every `every` until it holds or `timeout` has passed;
// whether it held.
template <typename Condition>
bool waitFor(Condition condition, Clock::duration timeout = kPatience,
             Clock::duration every = std::chrono::milliseconds(20)) {
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        if (condition())
            return true;
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(every);
    }
}

} // namespace vokarin::test
