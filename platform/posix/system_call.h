#pragma once

/// The one seam between the file layer and the kernel, where tests inject faults.

#include <cerrno>
#include <cstdint>
#include <string_view>
#include <utility>

#include "platform/export.h"

namespace pathmoor::posix {

/// Asked before each system call, on the calling thread, with the call's name ("openat",
/// "getdents64", "statx", "read", ...). Returns the `errno` to fail it with, or 0 to let it run.
using FaultHook = int (*)(std::string_view call);

/// Null removes the hook.
PATHMOOR_PLATFORM_API void SetFaultHook(FaultHook hook);

/// Whether a hook is installed. While one is, every listing is read on its caller's thread.
bool HasFaultHook();

/// The hook's answer; 0 without a hook, and on a thread that is hidden from it.
int InjectedFault(std::string_view call);

/// Keeps the hook from ever being asked on the calling thread: for the layer's own threads, whose
/// calls no test counts.
void HideFromFaultHook();

/// What the read-ahead's readers hold of the descriptor table, as `MakeRoomForDescriptor` compares
/// it: taken before a call, it tells whether a reader held a descriptor at any moment since.
std::uint64_t ReaderDescriptorsSeen();

/// Called when a call finds the descriptor table full. It keeps the readers from opening more. On
/// any other thread than theirs, when readers held descriptors at any moment since `seenBefore`, it
/// waits, for a moment at most, for them to let go, and is true: the call may be made once more.
/// Keeps `errno`.
bool MakeRoomForDescriptor(std::uint64_t seenBefore);

/// Runs `call` again when a signal interrupts it, and once more when it finds the descriptor table
/// full and the read-ahead's readers have made room. A failure is negative, with `errno` set.
template <typename Call>
auto SystemCall(std::string_view name, Call call) -> decltype(call())
{
    bool mayRetry = true;
    const std::uint64_t seen = ReaderDescriptorsSeen();
    for (;;) {
        const int fault = InjectedFault(name);
        if (fault != 0) {
            errno = fault;
        }
        const auto result = fault != 0 ? -1 : call();
        if (result >= 0) {
            return result;
        }
        const bool isTableFull = fault == 0 && (errno == EMFILE || errno == ENFILE);
        if (errno != EINTR &&
            !(isTableFull && std::exchange(mayRetry, false) && MakeRoomForDescriptor(seen))) {
            return result;
        }
    }
}

}  // namespace pathmoor::posix
