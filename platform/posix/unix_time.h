#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <ratio>

#include "platform/file_time.h"

namespace pathmoor::posix {

inline constexpr std::int64_t kTicksPerSecond = 10'000'000;
inline constexpr std::int64_t kUnixEpochSeconds = 11'644'473'600;

/// A time that a file time cannot hold becomes the nearest that it can.
constexpr FILETIME UnixTimeToFileTime(std::int64_t seconds, std::int64_t nanoseconds)
{
    constexpr std::int64_t kNanosecondsPerTick = std::nano::den / kTicksPerSecond;
    constexpr std::int64_t kLastSecond =
        std::numeric_limits<std::int64_t>::max() / kTicksPerSecond - 1;
    const std::int64_t held =
        std::clamp(seconds, -kUnixEpochSeconds, kLastSecond - kUnixEpochSeconds);
    return ToFileTime((held + kUnixEpochSeconds) * kTicksPerSecond +
                      nanoseconds / kNanosecondsPerTick);
}

}  // namespace pathmoor::posix
