// What the calls for locks, text, time and modules do on Windows, and so must do on Linux.

#include <cstring>
#include <future>
#include <thread>

#include <gtest/gtest.h>

#include "platform/file_time.h"
#include "platform/handle.h"
#include "support/time_zone.h"

namespace pathmoor::test {
namespace {

// Each test gets a new fixture object from GoogleTest, and with it a fresh section that nobody
// holds. The section must be free again before the destructor deletes it.
class CriticalSection : public testing::Test {
protected:
    CriticalSection() { InitializeCriticalSectionAndSpinCount(&m_section, 0); }
    ~CriticalSection() override { DeleteCriticalSection(&m_section); }

    // Asks from a second thread, because the owner of a critical section may enter it again, so a
    // try on the test's own thread would succeed even while it is held.
    bool IsFreeForOthers()
    {
        const auto tryIt = [&] {
            // The comma operator leaves the section at once, but only after a successful entry, so
            // the probe changes nothing for the checks that follow.
            return TryEnterCriticalSection(&m_section) && (LeaveCriticalSection(&m_section), true);
        };
        return std::async(std::launch::async, tryIt).get();
    }

    CRITICAL_SECTION m_section;
};

TEST_F(CriticalSection, IsHeldUntilEveryEntryIsLeft)
{
    EnterCriticalSection(&m_section);
    // The second entry by the same thread raises the count to two, so the first leave below brings
    // it to one and the section stays closed to others.
    EXPECT_TRUE(TryEnterCriticalSection(&m_section));
    LeaveCriticalSection(&m_section);
    EXPECT_FALSE(IsFreeForOthers());
    LeaveCriticalSection(&m_section);
    EXPECT_TRUE(IsFreeForOthers());
}

TEST_F(CriticalSection, LetsOneThreadInAtATime)
{
    constexpr int kRounds = 20'000;
    // A plain int on purpose of the check: two threads inside at once could lose increments, and
    // the sum would fall short.
    int count = 0;
    const auto work = [&] {
        for (int i = 0; i < kRounds; ++i) {
            EnterCriticalSection(&m_section);
            ++count;
            LeaveCriticalSection(&m_section);
        }
    };
    {
        // The inner block ends the life of the threads, and a jthread joins when destroyed, so the
        // count is read only after all 60,000 increments.
        const std::jthread threads[] = {std::jthread(work), std::jthread(work), std::jthread(work)};
    }
    EXPECT_EQ(count, 3 * kRounds);
}

// Converts in two passes: a capacity of 0 only asks for the length, and the second call fills a
// buffer of that size. The length of the text is passed, so no terminator is converted or counted.
std::string Encode(UINT codePage, const std::wstring& text)
{
    const auto convert = [&](char* buffer, size_t capacity) {
        return WideCharToMultiByte(codePage, 0, text.data(), int(text.size()), buffer,
                                   int(capacity), nullptr, nullptr);
    };
    std::string bytes(convert(nullptr, 0), '\0');
    bytes.resize(convert(bytes.data(), bytes.size()));
    return bytes;
}

// One pass is enough, since no code page used here makes more wide characters than it reads bytes:
// in 932, the three bytes 82 A0 61 become two characters. A refused conversion returns 0, which
// gives an empty text.
std::wstring Decode(UINT codePage, const std::string& bytes)
{
    std::wstring text(bytes.size(), L'\0');
    text.resize(MultiByteToWideChar(codePage, 0, bytes.data(), int(bytes.size()), text.data(),
                                    int(text.size())));
    return text;
}

TEST(CodePages, ConvertBothWays)
{
    const struct {
        UINT codePage;
        std::wstring text;
        std::string bytes;
    } cases[] = {
        {CP_UTF8, L"a\u00E9\u20AC\U0001F600", "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
        {1252, std::wstring(1000, L'\u20AC'), std::string(1000, '\x80')},
        {1255, L"\u05D0\u05D1", "\xE0\xE1"},
        {932, L"\u3042a", "\x82\xA0\x61"},
        {28595, L"\u0416", "\xB6"},
    };
    for (const auto& [codePage, text, bytes] : cases) {
        EXPECT_EQ(Encode(codePage, text), bytes) << codePage;
        EXPECT_EQ(Decode(codePage, bytes), text) << codePage;
    }
}

TEST(CodePages, ReplaceOrRefuseWhatTheyCannotConvert)
{
    // A character that the code page lacks becomes its default character, a question mark. The
    // byte FF can't occur in UTF-8 and becomes U+FFFD, while an unknown code page converts
    // nothing.
    EXPECT_EQ(Encode(1252, L"x\u3042y"), "x?y");
    EXPECT_EQ(Decode(CP_UTF8, "x\xFFy"), L"x\uFFFDy");
    EXPECT_EQ(Decode(12345, "x"), L"");

    wchar_t text[2];
    // A length of -1 means that the input ends at its terminator, which is then converted too. So
    // "a" needs 2 places and just fits, while "ab" needs 3 and fails.
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "a", -1, text, 2), 2);
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "ab", -1, text, 2), 0);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
}

// A SYSTEMTIME is eight 16-bit fields without padding, so comparing bytes compares each field, the
// day of the week included.
bool Same(const SYSTEMTIME& a, const SYSTEMTIME& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(Times, FileTimesAndCalendarTimesConvertBothWays)
{
    // Ticks are units of 100 ns since the start of 1601, and the third calendar field is the
    // weekday, with Sunday as 0. The last case lies 10,000 ticks, or 1 ms, before March 2000.
    const std::pair<uint64_t, SYSTEMTIME> cases[] = {
        {0, {1601, 1, 1, 1, 0, 0, 0, 0}},
        {116'444'736'000'000'000, {1970, 1, 4, 1, 0, 0, 0, 0}},
        {125'963'423'999'990'000, {2000, 2, 2, 29, 23, 59, 59, 999}},
    };
    for (const auto& [ticks, calendar] : cases) {
        FILETIME time{};
        SYSTEMTIME back{};
        EXPECT_TRUE(SystemTimeToFileTime(&calendar, &time) && FileTimeToSystemTime(&time, &back));
        EXPECT_EQ(ToTicks(time), ticks);
        EXPECT_TRUE(Same(back, calendar)) << ticks;
    }
}

TEST(Times, ImpossibleTimesAreRefused)
{
    // Ticks with the highest bit set are outside what FileTimeToSystemTime accepts.
    FILETIME time = ToFileTime(uint64_t{1} << 63);
    SYSTEMTIME calendar;
    EXPECT_FALSE(FileTimeToSystemTime(&time, &calendar));
    EXPECT_FALSE(VariantTimeToSystemTime(kNoDate, &calendar));
    // Three million days after the end of 1899 lie beyond the year 9999, the last that a DATE can
    // hold.
    EXPECT_FALSE(VariantTimeToSystemTime(3e6, &calendar));

    // In turn: a year before 1601, a 30th of February, a month whose low byte alone would pass as
    // January, and an hour past 23. The weekday of 0 plays no part, as SystemTimeToFileTime
    // ignores that field.
    for (const SYSTEMTIME& impossible : {SYSTEMTIME{1600, 1, 0, 1, 0, 0, 0, 0},
                                         {2001, 2, 0, 30, 0, 0, 0, 0},
                                         {2001, 257, 0, 1, 0, 0, 0, 0},
                                         {2001, 1, 0, 1, 24, 0, 0, 0}}) {
        EXPECT_FALSE(SystemTimeToFileTime(&impossible, &time));
    }
}

TEST(Times, DatesCountTheTimeOfDayAwayFromZero)
{
    // The whole part counts days from 30 December 1899 and the fraction is the time of day,
    // whatever the sign. So -1.25 is one day back, then 6:00 on the 29th, not 18:00 on the 28th.
    std::pair<DATE, SYSTEMTIME> cases[] = {
        {0.5, {1899, 12, 6, 30, 12, 0, 0, 0}},
        {-1.25, {1899, 12, 5, 29, 6, 0, 0, 0}},
        {36526 + 86399 / 86400.0, {2000, 1, 6, 1, 23, 59, 59, 0}},
    };
    for (auto& [date, calendar] : cases) {
        DATE converted = 0;
        SYSTEMTIME back{};
        EXPECT_TRUE(SystemTimeToVariantTime(&calendar, &converted) &&
                    VariantTimeToSystemTime(date, &back));
        // The tolerance is in days, and 1e-9 of a day is under 0.1 ms, so an error of a whole
        // second would still show.
        EXPECT_NEAR(converted, date, 1e-9);
        EXPECT_TRUE(Same(back, calendar)) << date;
    }
}

#ifndef _WIN32  // There, the environment does not choose the zone.

TEST(Times, LocalTimesLieAheadInTheEast)
{
    // In the POSIX notation the offset is what must be added to local time to get UTC, so -2 means
    // two hours ahead: 23:00 on 31 December becomes 1:00 on 1 January.
    const CTimeZone zone("EAST-2");
    const SYSTEMTIME utc{2020, 12, 4, 31, 23, 0, 0, 0};
    const SYSTEMTIME expected{2021, 1, 5, 1, 1, 0, 0, 0};
    SYSTEMTIME local{};
    EXPECT_TRUE(SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local) && Same(local, expected));

    FILETIME time{};
    SystemTimeToFileTime(&utc, &time);
    // The conversion overwrites the time in place, and the check after it starts from that local
    // value to get back to UTC.
    EXPECT_TRUE(FileTimeToLocalFileTime(&time, &time) && FileTimeToSystemTime(&time, &local) &&
                Same(local, expected));
    EXPECT_TRUE(LocalFileTimeToFileTime(&time, &time) && FileTimeToSystemTime(&time, &local) &&
                Same(local, utc));
}

#endif

TEST(Version, IsAtLeastAnOldOneButNotAFutureOne)
{
    const auto isAtLeast = [](DWORD major, DWORD minor) {
        OSVERSIONINFOEXW version{};
        version.dwOSVersionInfoSize = sizeof version;
        version.dwMajorVersion = major;
        version.dwMinorVersion = minor;
        // Major and minor version are compared as one number in two parts: 10.0 passes for 6.1,
        // although its minor version alone is lower.
        const auto conditions =
            VerSetConditionMask(VerSetConditionMask(0, VER_MAJORVERSION, VER_GREATER_EQUAL),
                                VER_MINORVERSION, VER_GREATER_EQUAL);
        return VerifyVersionInfoW(&version, VER_MAJORVERSION | VER_MINORVERSION, conditions);
    };
    EXPECT_TRUE(isAtLeast(6, 1));
    EXPECT_FALSE(isAtLeast(99, 0));
}

TEST(Modules, LoadFromTheProgramsFolderByTheirWindowsName)
{
    const auto load = [](const wchar_t* name) {
        return ModuleHandle(LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_APPLICATION_DIR));
    };
    EXPECT_FALSE(load(L"Missing.dll"));
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);

    // The handle must stay open to the end of the test, since the last check compares a second
    // load with it.
    const ModuleHandle module = load(L"PathmoorPlatform.dll");
    ASSERT_TRUE(module);
    EXPECT_FALSE(GetProcAddress(module.Get(), "Missing"));
    EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);

    wchar_t path[MAX_PATH];
    ASSERT_NE(GetModuleFileNameW(module.Get(), path, MAX_PATH), 0U);
    // Loading a module that is already loaded gives the same handle, so the full path and the bare
    // name must lead to one module.
    EXPECT_EQ(load(path).Get(), module.Get());
}

}  // namespace
}  // namespace pathmoor::test
