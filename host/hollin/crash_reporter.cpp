#include <mutex>
#include <utility>

#include "pathmoor/hollin.h"

namespace HOLLIN {
namespace {

constexpr int kNotInstalled = 1;

std::mutex reporterMutex;
CrashReporter currentReporter;  ///< Guarded by `reporterMutex`.

/// A copy, so that the host's calls run outside the lock.
CrashReporter GetReporter()
{
    const std::lock_guard lock(reporterMutex);
    return currentReporter;
}

}  // namespace

void SetCrashReporter(CrashReporter reporter)
{
    const std::lock_guard lock(reporterMutex);
    std::swap(currentReporter, reporter);
}

int InstallCrashHandlers(DWORD flags)
{
    const CrashReporter reporter = GetReporter();
    return reporter.install ? reporter.install(flags) : kNotInstalled;
}

void RemoveCrashHandlers()
{
    if (const CrashReporter reporter = GetReporter(); reporter.remove) {
        reporter.remove();
    }
}

}  // namespace HOLLIN
