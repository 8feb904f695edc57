#include "platform/spin_condition.h"

#ifdef _WIN32
#include <cstddef>

#include "platform/win32.h"
#else
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <climits>
#include <ctime>
#endif

namespace pathmoor {
namespace {

/// Real time, which the clock of tests does not stop.
using RealClock = std::chrono::steady_clock;
using Nanoseconds = std::chrono::nanoseconds;

/// About ten microseconds, in which a busy walk usually has the next file ready. Yielding after
/// that would only cost system calls: a waiter that has nothing to do sleeps.
constexpr int kPauses = 300;

// On Linux the system sleeps on the word itself.
static_assert(sizeof(std::atomic<uint32_t>) == sizeof(uint32_t));
static_assert(std::atomic<uint32_t>::is_always_lock_free);

void PauseProcessor()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

// Sleeps while `word` holds `seen`, for at most `timeout`. It may return early for no reason.
// `WakeAll` wakes every thread that sleeps on the word.
#ifdef _WIN32

// Windows 8 and later could sleep on the word itself, but the library runs on older systems too.
// So a few locks and conditions serve every word, each the one that its address falls on.
struct CParking {
    SRWLOCK lock = SRWLOCK_INIT;
    CONDITION_VARIABLE changed = CONDITION_VARIABLE_INIT;
};

constexpr int kParkingBits = 6;

/// Words lie at a few set offsets within objects that are aligned alike, so all the address's bits
/// are mixed into the choice.
CParking& ParkingOf(const std::atomic<uint32_t>& word)
{
    // 2^64 over the golden ratio: it spreads nearby addresses over the top bits.
    constexpr uint64_t kMixer = 0x9E3779B97F4A7C15;
    static CParking parkings[1 << kParkingBits];
    const uint64_t address = reinterpret_cast<std::uintptr_t>(&word);
    return parkings[address * kMixer >> (64 - kParkingBits)];
}

void SleepWhileEqual(std::atomic<uint32_t>& word, uint32_t seen, Nanoseconds timeout)
{
    const auto milliseconds = std::chrono::ceil<Milliseconds>(timeout);
    CParking& parking = ParkingOf(word);
    AcquireSRWLockExclusive(&parking.lock);
    if (word == seen) {
        SleepConditionVariableSRW(&parking.changed, &parking.lock,
                                  static_cast<DWORD>(milliseconds.count()), 0);
    }
    ReleaseSRWLockExclusive(&parking.lock);
}

void WakeAll(std::atomic<uint32_t>& word)
{
    // A sleeper looks at the word under the lock: once the lock has been taken after the change,
    // each sleeper has either seen it or is waiting on the condition.
    CParking& parking = ParkingOf(word);
    AcquireSRWLockExclusive(&parking.lock);
    ReleaseSRWLockExclusive(&parking.lock);
    WakeAllConditionVariable(&parking.changed);
}

#else

void SleepWhileEqual(std::atomic<uint32_t>& word, uint32_t seen, Nanoseconds timeout)
{
    const auto seconds = std::chrono::floor<std::chrono::seconds>(timeout);
    const timespec relative{seconds.count(), (timeout - seconds).count()};
    syscall(SYS_futex, &word, FUTEX_WAIT_PRIVATE, seen, &relative, nullptr, 0);
}

void WakeAll(std::atomic<uint32_t>& word)
{
    syscall(SYS_futex, &word, FUTEX_WAKE_PRIVATE, INT_MAX, nullptr, nullptr, 0);
}

#endif

}  // namespace

void CSpinCondition::Notify()
{
    // A sleeper counts itself before the system looks at the changes, so one of us sees the other.
    ++m_changes;
    if (m_sleepers > 0) {
        WakeAll(m_changes);
    }
}

bool CSpinCondition::SpinForChange(uint32_t seen) const
{
    for (int round = 0; round < kPauses; ++round) {
        if (m_changes != seen) {
            return true;
        }
        PauseProcessor();
    }
    return false;
}

bool CSpinCondition::SleepForChange(uint32_t seen, Milliseconds timeout)
{
    const RealClock::time_point deadline = RealClock::now() + timeout;
    ++m_sleepers;
    for (Nanoseconds left = timeout; m_changes == seen && left > Nanoseconds::zero();
         left = deadline - RealClock::now()) {
        SleepWhileEqual(m_changes, seen, left);
    }
    --m_sleepers;
    return m_changes != seen;
}

}  // namespace pathmoor
