#pragma once

// FILETIMEs (UTC) and OLE automation dates (local time).

#include <cstdint>

#include "platform/export.h"
#include "platform/ole.h"

namespace pathmoor {

/// What a failed conversion to a date gives.
constexpr DATE kNoDate = -657435.0;

/// False for `kNoDate`, for a NaN, and for anything outside the years 100 to 9999.
constexpr bool IsValidDate(DATE date)
{
    constexpr DATE kFirstDay = -657434.0;
    constexpr DATE kLastDay = 2958465.0;
    return date >= kFirstDay && date <= kLastDay;
}

/// Joins the halves in which Windows hands out sizes and times.
constexpr uint64_t MakeUint64(DWORD high, DWORD low)
{
    return uint64_t{high} << 32 | low;
}

/// The time as a count of 100 ns since 1601.
constexpr uint64_t ToTicks(FILETIME time)
{
    return MakeUint64(time.dwHighDateTime, time.dwLowDateTime);
}

constexpr FILETIME ToFileTime(uint64_t ticks)
{
    return {static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

/// The date of a calendar time, in whole seconds; `kNoDate` when there is none.
PATHMOOR_PLATFORM_API DATE SystemTimeToDate(SYSTEMTIME time);

/// The local date of a time, in whole seconds; `kNoDate` when there is none.
PATHMOOR_PLATFORM_API DATE FileTimeToLocalDate(FILETIME time);

/// The time of a local date; 0 when there is none.
PATHMOOR_PLATFORM_API FILETIME LocalDateToFileTime(DATE date);

}  // namespace pathmoor
