#include "platform/file_time.h"

namespace pathmoor {

DATE SystemTimeToDate(SYSTEMTIME time)
{
    time.wMilliseconds = 0;
    time.wDayOfWeek = 0;
    DATE date = kNoDate;
    return SystemTimeToVariantTime(&time, &date) ? date : kNoDate;
}

DATE FileTimeToLocalDate(FILETIME time)
{
    SYSTEMTIME utc{};
    SYSTEMTIME local{};
    const bool converted =
        FileTimeToSystemTime(&time, &utc) && SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local);
    return converted ? SystemTimeToDate(local) : kNoDate;
}

FILETIME LocalDateToFileTime(DATE date)
{
    SYSTEMTIME calendar{};
    FILETIME local{};
    FILETIME utc{};
    const bool converted = date > kNoDate && VariantTimeToSystemTime(date, &calendar) &&
                           SystemTimeToFileTime(&calendar, &local) &&
                           LocalFileTimeToFileTime(&local, &utc);
    return converted ? utc : FILETIME{};
}

}  // namespace pathmoor
