/*
 * Answers Win32's questions about the thread, the time since boot and the system's version from
 * Linux calls and fixed numbers.
 */
#include "platform/posix/system.h"

#include <unistd.h>

#include <array>
#include <bit>
#include <chrono>
#include <ctime>

#include "platform/posix/results.h"

using namespace pathmoor::posix;

namespace {

constexpr DWORD kMajorVersion = 10;
constexpr int kBitsPerCondition = 3;

}  // namespace

DWORD GetCurrentThreadId()
{
    // Kept per thread, so that only a thread's first call enters the kernel.
    thread_local const auto id = static_cast<DWORD>(gettid());
    return id;
}

ULONGLONG GetTickCount64()
{
    using namespace std::chrono;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return floor<milliseconds>(seconds(now.tv_sec) + nanoseconds(now.tv_nsec)).count();
}

ULONGLONG VerSetConditionMask(ULONGLONG conditions, DWORD field, BYTE condition)
{
    const int position = std::countr_zero(static_cast<BYTE>(field));
    // Each field's bit number picks its own three bits: VER_SERVICEPACKMAJOR, 0x20, is bit 5, so
    // its condition is shifted by 15.
    return conditions | ULONGLONG{condition} << (position * kBitsPerCondition);
}

BOOL VerifyVersionInfoW(OSVERSIONINFOEXW* version, DWORD fields, DWORDLONG conditions)
{
    DWORDLONG known = 0;
    const auto wanted = [&](DWORD field, DWORD value) {
        if ((fields & field) == 0) {
            return DWORD{0};
        }
        // Builds the only mask that is accepted for these fields. Any other condition, or a field
        // not handled here, makes the comparison below fail.
        known = VerSetConditionMask(known, field, VER_GREATER_EQUAL);
        return value;
    };
    const std::array<DWORD, 3> ours{kMajorVersion, 0, 0};
    const std::array least{wanted(VER_MAJORVERSION, version->dwMajorVersion),
                           wanted(VER_MINORVERSION, version->dwMinorVersion),
                           wanted(VER_SERVICEPACKMAJOR, version->wServicePackMajor)};
    if (known == 0 || conditions != known) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    // Arrays compare from the first element on, so 10.0.0 satisfies 6.1.1 by its major number
    // alone.
    return ours >= least || Fail(ERROR_OLD_WIN_VERSION);
}
