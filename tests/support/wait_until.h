#pragma once

#include <time.h>

#include <chrono>
#include <functional>
#include <thread>

namespace pathmoor::test {

/// Whether `isDone` comes true within ten seconds. It is asked every millisecond.
inline bool WaitUntil(const std::function<bool()>& isDone)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!isDone()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

/// A tick of the kernel's coarse clock.
inline std::chrono::nanoseconds CoarseTick()
{
    timespec tick{};
    clock_getres(CLOCK_REALTIME_COARSE, &tick);
    return std::chrono::seconds(tick.tv_sec) + std::chrono::nanoseconds(tick.tv_nsec);
}

/// Waits until every change made until now is older, by the kernel's coarse clock, than a tick of
/// that clock: the read-ahead reads only folders whose times would show a change made after it
/// read them.
inline void LetTimesSettle()
{
    const auto read = [](clockid_t clock) {
        timespec time{};
        clock_gettime(clock, &time);
        return std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec);
    };
    const auto settled = read(CLOCK_REALTIME) + CoarseTick();
    while (read(CLOCK_REALTIME_COARSE) <= settled) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace pathmoor::test
