#include "platform/posix/reader_descriptors.h"

#include <sys/resource.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/posix/system_call.h"

namespace pathmoor::posix {
namespace {

using Clock = std::chrono::steady_clock;

/// How long the readers open nothing once the table was found full.
constexpr Clock::duration kShortFor = std::chrono::seconds(1);
/// The most that a call waits for the readers to let go. A reader stops between two entries.
constexpr Clock::duration kLongestWait = std::chrono::milliseconds(100);
constexpr std::chrono::microseconds kWaitStep{50};
/// The descriptors below the limit that readers leave to the process.
constexpr rlim_t kLeftToTheProcess = 64;

std::atomic<int> holders = 0;
std::atomic<Clock::rep> shortUntil = 0;
std::atomic<unsigned> timesShort = 0;
thread_local bool isReader = false;
/// The process's limit when the reader began, for a reader lives only a moment.
thread_local rlimit readerLimit{};

void BeShort()
{
    shortUntil = (Clock::now() + kShortFor).time_since_epoch().count();
    ++timesShort;
}

}  // namespace

void BecomeReader()
{
    isReader = true;
    if (getrlimit(RLIMIT_NOFILE, &readerLimit) != 0) {
        readerLimit.rlim_cur = 0;
    }
}

bool AreDescriptorsShort()
{
    return Clock::now().time_since_epoch().count() < shortUntil.load(std::memory_order_relaxed);
}

unsigned CountTimesShort()
{
    return timesShort.load(std::memory_order_relaxed);
}

void ForgetReaderDescriptors()
{
    holders = 0;
}

bool IsAmongTheLast(int descriptor)
{
    const bool isAmongTheLast =
        readerLimit.rlim_cur != RLIM_INFINITY &&
        static_cast<rlim_t>(descriptor) + kLeftToTheProcess >= readerLimit.rlim_cur;
    if (isAmongTheLast) {
        BeShort();
    }
    return isAmongTheLast;
}

CReaderDescriptors::CReaderDescriptors()
{
    ++holders;
}

CReaderDescriptors::~CReaderDescriptors()
{
    --holders;
}

bool MakeRoomForDescriptor()
{
    const int error = errno;
    BeShort();
    // Without readers, the call would only fail again.
    const bool mayRetry = !isReader && holders > 0;
    if (mayRetry) {
        const auto deadline = Clock::now() + kLongestWait;
        while (holders > 0 && Clock::now() < deadline) {
            std::this_thread::sleep_for(kWaitStep);
        }
    }
    errno = error;
    return mayRetry;
}

}  // namespace pathmoor::posix
