#pragma once

#ifndef _WIN32  // There, the environment does not choose the zone.

#include <cstdlib>
#include <ctime>
#include <string>

namespace pathmoor::test {

/// Works in one time zone while it lives.
class CTimeZone {
public:
    explicit CTimeZone(const char* zone) { Choose(zone); }
    ~CTimeZone() { Choose(m_previous.c_str()); }

private:
    static void Choose(const char* zone)
    {
        setenv("TZ", zone, 1);
        tzset();
    }

    const std::string m_previous = getenv("TZ") ? getenv("TZ") : ":/etc/localtime";
};

}  // namespace pathmoor::test

#endif
