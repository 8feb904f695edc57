#include "platform/posix/system_call.h"

#include <atomic>

namespace pathmoor::posix {
namespace {

std::atomic<FaultHook> faultHook;

}  // namespace

void SetFaultHook(FaultHook hook)
{
    faultHook = hook;
}

int InjectedFault(std::string_view call)
{
    const FaultHook hook = faultHook;
    return hook ? hook(call) : 0;
}

}  // namespace pathmoor::posix
