#include "platform/spin_condition.h"

#include <thread>

namespace pathmoor {
namespace {

/// A few microseconds. More only takes time from the other threads when they outnumber the cores.
constexpr int kPauses = 300;
/// Some tens of microseconds more, in which any thread that has work gets the core.
constexpr int kYields = 30;

void PauseProcessor()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

}  // namespace

void CSpinCondition::Notify()
{
    // A sleeper counts itself before it looks at the changes, so one of us sees the other.
    ++m_changes;
    if (m_sleepers > 0) {
        std::unique_lock(m_mutex).unlock();
        m_changed.notify_all();
    }
}

bool CSpinCondition::SpinForChange(uint32_t seen) const
{
    for (int round = 0; round < kPauses + kYields; ++round) {
        if (m_changes != seen) {
            return true;
        }
        if (round < kPauses) {
            PauseProcessor();
        } else {
            std::this_thread::yield();
        }
    }
    return false;
}

bool CSpinCondition::SleepForChange(uint32_t seen, Milliseconds timeout)
{
    std::unique_lock lock(m_mutex);
    ++m_sleepers;
    const bool changed = m_changed.wait_for(lock, timeout, [&] { return m_changes != seen; });
    --m_sleepers;
    return changed;
}

}  // namespace pathmoor
