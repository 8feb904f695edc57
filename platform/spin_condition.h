#pragma once

#include <atomic>
#include <cstdint>

#include "platform/clock.h"
#include "platform/export.h"

namespace pathmoor {

/// Lets threads wait for a state that others change every few microseconds. A waiter spins briefly
/// before it sleeps, and while nobody sleeps `Notify` makes no system call. Any thread may call
/// both operations; the object outlives every call, also a `Notify` whose waiter has returned.
class PATHMOOR_PLATFORM_API CSpinCondition {
public:
    /// Call it after changing the state.
    void Notify();

    /// Returns true as soon as `isReady` does, and false once `timeout` has passed, in real time,
    /// without a notification. `isReady` runs under no lock.
    template <class Predicate>
    bool WaitFor(Milliseconds timeout, Predicate isReady)
    {
        for (;;) {
            const uint32_t seen = m_changes;
            if (isReady()) {
                return true;
            }
            if (!SpinForChange(seen) && !SleepForChange(seen, timeout)) {
                return false;
            }
        }
    }

    /// Waits until `isReady`, which is also asked every `step` for the sake of what nobody
    /// notifies, such as a cancel.
    template <class Predicate>
    void Wait(Milliseconds step, Predicate isReady)
    {
        while (!WaitFor(step, isReady)) {
        }
    }

private:
    bool SpinForChange(uint32_t seen) const;
    bool SleepForChange(uint32_t seen, Milliseconds timeout);

    std::atomic<uint32_t> m_changes = 0;
    std::atomic<uint32_t> m_sleepers = 0;
};

}  // namespace pathmoor
