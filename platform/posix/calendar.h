#pragma once

#include <chrono>
#include <optional>

#include "platform/posix/times.h"

namespace pathmoor::posix {

using CalendarTime = std::chrono::sys_time<std::chrono::milliseconds>;

SYSTEMTIME ToCalendar(CalendarTime time);

/// Nothing for a date or time that does not exist. The day of the week is not read.
std::optional<CalendarTime> FromCalendar(const SYSTEMTIME& calendar);

}  // namespace pathmoor::posix
