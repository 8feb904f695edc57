#pragma once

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

}  // namespace pathmoor::test
