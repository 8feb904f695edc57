#include "platform/posix/reader_descriptors.h"

#include <sys/resource.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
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

/// The descriptors that readers hold now, in the low half; in the high half, how many times one was
/// taken or given back. A call that failed may have failed for want of one that a reader has since
/// given back.
std::atomic<std::uint64_t> held = 0;
constexpr std::uint64_t kHolders = 0xffffffff;
constexpr std::uint64_t kOneChange = std::uint64_t{1} << 32;
std::atomic<Clock::rep> shortUntil = 0;
std::atomic<unsigned> timesShort = 0;
thread_local bool isReader = false;

void BeShort()
{
    shortUntil = (Clock::now() + kShortFor).time_since_epoch().count();
    ++timesShort;
}

}  // namespace

void BecomeReader()
{
    isReader = true;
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
    held = 0;
}

bool IsAmongTheLast(int descriptor)
{
    // The limit as it is now: any thread may lower it while a reader reads.
    rlimit limit{};
    const bool isAmongTheLast =
        getrlimit(RLIMIT_NOFILE, &limit) != 0 ||
        (limit.rlim_cur != RLIM_INFINITY &&
         static_cast<rlim_t>(descriptor) + kLeftToTheProcess >= limit.rlim_cur);
    if (isAmongTheLast) {
        BeShort();
    }
    return isAmongTheLast;
}

CReaderDescriptors::CReaderDescriptors()
{
    held += kOneChange + 1;
}

CReaderDescriptors::~CReaderDescriptors()
{
    held += kOneChange - 1;
}

std::uint64_t ReaderDescriptorsSeen()
{
    return held.load(std::memory_order_relaxed);
}

bool MakeRoomForDescriptor(std::uint64_t seenBefore)
{
    const int error = errno;
    BeShort();
    const std::uint64_t seen = held;
    // Without readers, the call would only fail again.
    const bool mayRetry = !isReader && ((seen & kHolders) > 0 || seen != seenBefore);
    if (mayRetry) {
        const auto deadline = Clock::now() + kLongestWait;
        while ((held & kHolders) > 0 && Clock::now() < deadline) {
            std::this_thread::sleep_for(kWaitStep);
        }
    }
    errno = error;
    return mayRetry;
}

}  // namespace pathmoor::posix
