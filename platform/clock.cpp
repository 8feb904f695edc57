#include "platform/clock.h"

#include <atomic>
#include <thread>

#include "platform/win32.h"

namespace pathmoor::Clock {
namespace {

/// Callers use a tick count of 0 for "never", which has to lie long ago even just after boot.
constexpr Milliseconds kHeadStart = std::chrono::hours(1);
constexpr Milliseconds kRunning = Milliseconds::min();

std::atomic<Milliseconds::rep> g_advanced = kHeadStart.count();
std::atomic<Milliseconds> g_stoppedAt = kRunning;

Milliseconds SystemTicks()
{
    return Milliseconds(GetTickCount64());
}

}  // namespace

Milliseconds Now()
{
    const Milliseconds stoppedAt = g_stoppedAt;
    return (stoppedAt == kRunning ? SystemTicks() : stoppedAt) + Milliseconds(g_advanced);
}

Milliseconds SystemNow()
{
    return Now() - kHeadStart;
}

void Sleep(Milliseconds duration)
{
    if (g_stoppedAt.load() == kRunning) {
        std::this_thread::sleep_for(duration);
    } else {
        Advance(duration);
        std::this_thread::yield();
    }
}

void Advance(Milliseconds duration)
{
    g_advanced += duration.count();
}

CManual::CManual()
{
    g_stoppedAt = SystemTicks();
}

CManual::~CManual()
{
    g_stoppedAt = kRunning;
}

}  // namespace pathmoor::Clock
