#include "containers/device/retry_while_busy.h"

#include "platform/clock.h"

namespace pathmoor {
namespace {

constexpr Milliseconds kPause{50};
constexpr std::chrono::seconds kLongestWait{30};

}  // namespace

HRESULT RetryWhileBusy(IRunningStatus* cancel, const std::function<HRESULT()>& call)
{
    const Milliseconds deadline = Clock::Now() + kLongestWait;
    for (;;) {
        const HRESULT hr = call();
        if (FAILED(hr)) {
            Clock::Sleep(kPause);
        }
        const bool isCancelled = cancel && cancel->IsCancelled();
        if (isCancelled || hr != HRESULT_FROM_WIN32(ERROR_BUSY) || Clock::Now() >= deadline) {
            return hr;
        }
    }
}

}  // namespace pathmoor
