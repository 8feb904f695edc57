#pragma once

#include <cstddef>
#include <cstdint>

namespace pathmoor {

/// A hint that this thread is about to write to an object that other cores have read, and to what
/// lies just before it: its reference count and the allocator's header. It changes nothing.
inline void PrefetchForWriting(const void* object, size_t size)
{
    constexpr uintptr_t kCacheLine = 64;
    const auto start = reinterpret_cast<uintptr_t>(object);
    for (uintptr_t line = start - kCacheLine; line < start + size; line += kCacheLine) {
#ifdef __x86_64__
        // The built-in would give a prefetch for reading, unless compiled for a named processor.
        asm volatile("prefetchw (%0)" : : "r"(line));
#else
        __builtin_prefetch(reinterpret_cast<const void*>(line), 1);
#endif
    }
}

}  // namespace pathmoor
