/*
 * Holds one process-wide hook in an atomic, beside a per-thread flag that nothing here clears once
 * it is set.
 */
#include "platform/posix/system_call.h"

#include <atomic>

namespace pathmoor::posix {
namespace {

std::atomic<FaultHook> faultHook;
thread_local bool isHidden = false;

}  // namespace

void SetFaultHook(FaultHook hook)
{
    faultHook = hook;
}

bool HasFaultHook()
{
    return faultHook != nullptr;
}

int InjectedFault(std::string_view call)
{
    // Loaded once, so a hook that another thread removes meanwhile cannot turn null between the
    // test and the call.
    const FaultHook hook = faultHook;
    return hook && !isHidden ? hook(call) : 0;
}

void HideFromFaultHook()
{
    isHidden = true;
}

}  // namespace pathmoor::posix
