/*
 * Converts between calendar times and a `DATE`, which counts days from 30 December 1899 with the
 * time of day as its fraction. A time out of range gives FALSE and leaves the output as it was.
 */
#include <cmath>

#include "platform/posix/automation.h"
#include "platform/posix/calendar.h"

using namespace pathmoor::posix;
using namespace std::chrono;

namespace {

using FractionalDays = duration<double, days::period>;

constexpr sys_days kDayZero = 1899y / December / 30;
constexpr days kFirstDay = sys_days{100y / January / 1} - kDayZero;
constexpr days kLastDay = sys_days{9999y / December / 31} - kDayZero;

/// False for a NaN too.
bool IsInRange(FractionalDays day)
{
    return day.count() >= kFirstDay.count() && day.count() <= kLastDay.count();
}

}  // namespace

INT SystemTimeToVariantTime(SYSTEMTIME* calendar, DATE* date)
{
    const auto time = FromCalendar(*calendar);
    if (!time) {
        return FALSE;
    }
    // Rounds down, so a time before 1970 gets the midnight before it too.
    const sys_days midnight = floor<days>(*time);
    const FractionalDays day = midnight - kDayZero;
    if (!IsInRange(day)) {
        return FALSE;
    }
    // The fraction points away from zero: 06:00 on 29 December 1899 is -1.25, not -0.75.
    const FractionalDays timeOfDay = floor<seconds>(*time - midnight);
    *date = day.count() + std::copysign(timeOfDay.count(), day.count());
    return TRUE;
}

INT VariantTimeToSystemTime(DATE date, SYSTEMTIME* calendar)
{
    // For -1.25 this gives day -1, and the 0.25 left over is 06:00.
    const FractionalDays day{std::trunc(date)};
    if (!IsInRange(day)) {
        return FALSE;
    }
    const FractionalDays timeOfDay{std::abs(date - day.count())};
    *calendar = ToCalendar(kDayZero + round<days>(day) + round<seconds>(timeOfDay));
    return TRUE;
}
