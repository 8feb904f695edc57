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

/// As on Windows, these two shift by the offset that the time zone has today.
PATHMOOR_PLATFORM_API BOOL FileTimeToLocalFileTime(const FILETIME* utc, FILETIME* local);
PATHMOOR_PLATFORM_API BOOL LocalFileTimeToFileTime(const FILETIME* local, FILETIME* utc);

/// Shifts by the offset that the zone had at that time. `zone` must be null, for the current one.
PATHMOOR_PLATFORM_API BOOL SystemTimeToTzSpecificLocalTime(const TIME_ZONE_INFORMATION* zone,
                                                           const SYSTEMTIME* utc,
                                                           SYSTEMTIME* local);

PATHMOOR_PLATFORM_API void GetSystemTimeAsFileTime(FILETIME* now);
PATHMOOR_PLATFORM_API void GetLocalTime(SYSTEMTIME* now);
