// A waiter that has spun in vain sleeps in the system. A notification must still reach it at once,
// and nothing else may end its wait before the time-out.

#include "platform/spin_condition.h"

#include <array>
#include <atomic>
#include <future>
#include <span>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace pathmoor::test {
namespace {

using RealClock = std::chrono::steady_clock;

/// Long enough for a waiter to have stopped spinning and gone to sleep.
constexpr Milliseconds kAsleep{50};
/// No wait here comes near it, unless a notification was lost.
constexpr Milliseconds kLost{10000};

TEST(SpinCondition, AWaitEndsAtItsTimeOutInRealTimeAndAsksAgainAfterEachStep)
{
    const Clock::CManual stoppedClock;
    CSpinCondition condition;
    const auto start = RealClock::now();
    EXPECT_FALSE(condition.WaitFor(kAsleep, [] { return false; }));
    EXPECT_GE(RealClock::now() - start, kAsleep);

    std::atomic<bool> ready = false;
    auto waiter = std::async(std::launch::async,
                             [&] { condition.Wait(kAsleep, [&] { return ready.load(); }); });
    std::this_thread::sleep_for(kAsleep);
    ready = true;  // Told to nobody.
    EXPECT_EQ(waiter.wait_for(kLost), std::future_status::ready);
}

TEST(SpinCondition, ASleeperWakesAtTheNotification)
{
    CSpinCondition condition;
    std::atomic<bool> ready = false;
    auto waiter = std::async(
        std::launch::async, [&] { return condition.WaitFor(kLost, [&] { return ready.load(); }); });
    std::this_thread::sleep_for(kAsleep);
    const auto notified = RealClock::now();
    ready = true;
    condition.Notify();
    EXPECT_TRUE(waiter.get());
    EXPECT_LT(RealClock::now() - notified, kLost / 2);
}

/// Conditions side by side may share the place where the system keeps their sleepers, so the
/// notifications of the others wake a sleeper too: it must sleep on until its own time-out.
TEST(SpinCondition, OtherConditionsNotificationsDoNotEndAWait)
{
    constexpr int kNeighbours = 128;
    std::array<CSpinCondition, kNeighbours + 1> conditions;
    CSpinCondition& quiet = conditions.front();
    std::atomic<bool> stop = false;
    std::vector<std::future<void>> sleepers;
    for (CSpinCondition& neighbour : std::span(conditions).subspan(1)) {
        sleepers.push_back(std::async(
            std::launch::async, [&] { neighbour.Wait(kAsleep, [&] { return stop.load(); }); }));
    }
    auto notifier = std::async(std::launch::async, [&] {
        while (!stop) {
            for (CSpinCondition& neighbour : std::span(conditions).subspan(1)) {
                neighbour.Notify();
            }
        }
    });
    std::this_thread::sleep_for(kAsleep);

    for (int wait = 0; wait < 3; ++wait) {
        const auto start = RealClock::now();
        EXPECT_FALSE(quiet.WaitFor(kAsleep, [] { return false; }));
        EXPECT_GE(RealClock::now() - start, kAsleep);
    }
    stop = true;
    notifier.get();
    for (std::future<void>& sleeper : sleepers) {
        EXPECT_EQ(sleeper.wait_for(kLost), std::future_status::ready);
    }
}

/// Two threads take turns, and pause now and then, so that each finds the other at every stage of
/// its wait: spinning, going to sleep, asleep. A lost notification stalls a turn until its
/// time-out.
TEST(SpinCondition, NoNotificationIsLostBetweenThreadsThatTakeTurns)
{
    constexpr int kTurns = 1000;
    constexpr Milliseconds kStalled{2000};
    CSpinCondition condition;
    std::atomic<int> turn = 0;
    std::atomic<bool> stalled = false;
    const auto takeTurns = [&](int first) {
        for (int mine = first; mine < kTurns && !stalled; mine += 2) {
            const auto start = RealClock::now();
            condition.WaitFor(kStalled, [&] { return turn == mine || stalled; });
            if (RealClock::now() - start >= kStalled) {
                stalled = true;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(mine % 3 * 10));
            turn = mine + 1;
            condition.Notify();
        }
    };
    auto other = std::async(std::launch::async, takeTurns, 1);
    takeTurns(0);
    other.get();
    EXPECT_FALSE(stalled);
}

}  // namespace
}  // namespace pathmoor::test
