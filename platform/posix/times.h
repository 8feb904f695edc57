#pragma once

/// Conversions between file times and calendar times.

#include "platform/export.h"
#include "platform/posix/types.h"

/// Steps of 100 ns since the start of 1601.
struct FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};

struct SYSTEMTIME {
    WORD wYear;
    WORD wMonth;
    WORD wDayOfWeek;
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
};

struct TIME_ZONE_INFORMATION;

PATHMOOR_PLATFORM_API BOOL FileTimeToSystemTime(const FILETIME* time, SYSTEMTIME* calendar);
PATHMOOR_PLATFORM_API BOOL SystemTimeToFileTime(const SYSTEMTIME* calendar, FILETIME* time);

/// These two shift by the zone's offset at the time converted, where Windows takes today's. So
/// they agree with `SystemTimeToTzSpecificLocalTime` in every season.
PATHMOOR_PLATFORM_API BOOL FileTimeToLocalFileTime(const FILETIME* utc, FILETIME* local);
PATHMOOR_PLATFORM_API BOOL LocalFileTimeToFileTime(const FILETIME* local, FILETIME* utc);

/// `zone` must be null, for the current one.
PATHMOOR_PLATFORM_API BOOL SystemTimeToTzSpecificLocalTime(const TIME_ZONE_INFORMATION* zone,
                                                           const SYSTEMTIME* utc,
                                                           SYSTEMTIME* local);

PATHMOOR_PLATFORM_API void GetSystemTimeAsFileTime(FILETIME* now);
PATHMOOR_PLATFORM_API void GetLocalTime(SYSTEMTIME* now);
