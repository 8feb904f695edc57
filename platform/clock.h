#pragma once

#include <chrono>
#include <cstdint>

#include "platform/export.h"

namespace pathmoor {

using Milliseconds = std::chrono::milliseconds;

/// The one clock of the process. Any thread may use it.
namespace Clock {

/// The tick count: time since some moment well in the past. It never goes back, and moves in steps
/// of some milliseconds.
PATHMOOR_PLATFORM_API Milliseconds Now();

/// The system's tick count, which a host compares with its own: `Now` less the head start that
/// keeps a tick count of 0 far in the past.
PATHMOOR_PLATFORM_API Milliseconds SystemNow();

PATHMOOR_PLATFORM_API void Sleep(Milliseconds duration);

/// For tests: moves the clock forward.
PATHMOOR_PLATFORM_API void Advance(Milliseconds duration);

/// For tests: while one of these lives, time passes only through `Advance`, and through `Sleep`,
/// which then returns at once.
class PATHMOOR_PLATFORM_API CManual {
public:
    CManual();
    CManual(const CManual&) = delete;
    CManual& operator=(const CManual&) = delete;
    ~CManual();
};

}  // namespace Clock
}  // namespace pathmoor
