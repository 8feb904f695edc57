/*
 * Converts between counts of 100 ns ticks and calendar fields by way of a time point that counts
 * from 1970, and moves ticks by a zone offset to get local time. The functions build on each
 * other: the two local calendar calls go to ticks first, shift there, and let FileTimeToSystemTime
 * split the sum, so a carry into another day or year needs no code of its own.
 */
#include "platform/posix/times.h"

#include <chrono>
#include <ctime>

#include "platform/posix/calendar.h"
#include "platform/posix/results.h"
#include "platform/posix/unix_time.h"

using namespace pathmoor;
using namespace pathmoor::posix;
namespace chrono = std::chrono;

namespace {

using Ticks = chrono::duration<std::int64_t, std::ratio<1, kTicksPerSecond>>;

constexpr chrono::seconds kUnixEpoch{kUnixEpochSeconds};
constexpr WORD kFirstYear = 1601;
// The largest signed 64-bit tick count falls within the year 30828, so this is the last year that
// fits as a whole.
constexpr WORD kLastYear = 30827;

std::int64_t ZoneOffsetAt(std::time_t time)
{
    // `tm_gmtoff` counts seconds east of UTC: one hour east, 3600, gives 36'000'000'000 ticks.
    // When the time cannot be converted, the offset is 0 and local time equals UTC.
    std::tm local{};
    return localtime_r(&time, &local) ? local.tm_gmtoff * kTicksPerSecond : 0;
}

std::int64_t ZoneOffsetToday()
{
    return ZoneOffsetAt(std::time(nullptr));
}

FILETIME Shifted(const FILETIME& time, std::int64_t ticks)
{
    return ToFileTime(ToTicks(time) + ticks);
}

}  // namespace

BOOL FileTimeToSystemTime(const FILETIME* time, SYSTEMTIME* calendar)
{
    // Read as signed, a file time with its top bit set turns negative and is refused below.
    const Ticks ticks{static_cast<std::int64_t>(ToTicks(*time))};
    if (ticks.count() < 0) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    *calendar = ToCalendar(CalendarTime{chrono::floor<chrono::milliseconds>(ticks) - kUnixEpoch});
    return TRUE;
}

BOOL SystemTimeToFileTime(const SYSTEMTIME* calendar, FILETIME* time)
{
    const auto point = FromCalendar(*calendar);
    if (!point || calendar->wYear < kFirstYear || calendar->wYear > kLastYear) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    *time = ToFileTime(Ticks{point->time_since_epoch() + kUnixEpoch}.count());
    return TRUE;
}

BOOL FileTimeToLocalFileTime(const FILETIME* utc, FILETIME* local)
{
    *local = Shifted(*utc, ZoneOffsetToday());
    return TRUE;
}

BOOL LocalFileTimeToFileTime(const FILETIME* local, FILETIME* utc)
{
    *utc = Shifted(*local, -ZoneOffsetToday());
    return TRUE;
}

BOOL SystemTimeToTzSpecificLocalTime(const TIME_ZONE_INFORMATION* /*zone*/, const SYSTEMTIME* utc,
                                     SYSTEMTIME* local)
{
    FILETIME time;
    if (!SystemTimeToFileTime(utc, &time)) {
        return FALSE;
    }
    // The offset is looked up for the time itself, which needs Unix seconds:
    // 116'444'736'000'000'000 ticks make 11'644'473'600 seconds, hence Unix second 0.
    time = Shifted(time, ZoneOffsetAt(ToTicks(time) / kTicksPerSecond - kUnixEpochSeconds));
    return FileTimeToSystemTime(&time, local);
}

void GetSystemTimeAsFileTime(FILETIME* now)
{
    timespec time{};
    clock_gettime(CLOCK_REALTIME, &time);
    *now = UnixTimeToFileTime(time.tv_sec, time.tv_nsec);
}

void GetLocalTime(SYSTEMTIME* now)
{
    FILETIME time;
    GetSystemTimeAsFileTime(&time);
    time = Shifted(time, ZoneOffsetToday());
    FileTimeToSystemTime(&time, now);
}
