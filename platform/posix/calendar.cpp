#include "platform/posix/calendar.h"

namespace pathmoor::posix {

using namespace std::chrono;

SYSTEMTIME ToCalendar(CalendarTime time)
{
    const sys_days midnight = floor<days>(time);
    const year_month_day date{midnight};
    const hh_mm_ss clock{time - midnight};
    return {
        .wYear = static_cast<WORD>(int{date.year()}),
        .wMonth = static_cast<WORD>(unsigned{date.month()}),
        .wDayOfWeek = static_cast<WORD>(weekday{midnight}.c_encoding()),
        .wDay = static_cast<WORD>(unsigned{date.day()}),
        .wHour = static_cast<WORD>(clock.hours().count()),
        .wMinute = static_cast<WORD>(clock.minutes().count()),
        .wSecond = static_cast<WORD>(clock.seconds().count()),
        .wMilliseconds = static_cast<WORD>(clock.subseconds().count()),
    };
}

std::optional<CalendarTime> FromCalendar(const SYSTEMTIME& calendar)
{
    const year_month_day date{year{calendar.wYear}, month{calendar.wMonth}, day{calendar.wDay}};
    const bool inRange = calendar.wMonth <= 12 && calendar.wDay <= 31 && calendar.wHour < 24 &&
                         calendar.wMinute < 60 && calendar.wSecond < 60 &&
                         calendar.wMilliseconds < 1000;
    if (!inRange || !date.ok()) {
        return std::nullopt;
    }
    return sys_days{date} + hours{calendar.wHour} + minutes{calendar.wMinute} +
           seconds{calendar.wSecond} + milliseconds{calendar.wMilliseconds};
}

}  // namespace pathmoor::posix
