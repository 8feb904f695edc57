#pragma once

#include <pthread.h>

#include <atomic>

#include "platform/export.h"
#include "platform/posix/types.h"

/// A recursive lock that spins briefly before it sleeps. Its fields are the layer's own.
struct CRITICAL_SECTION {
    pthread_mutex_t mutex;
    std::atomic<pthread_t> owner;  ///< Zero when free; written under `mutex`.
    unsigned depth;                ///< Guarded by `mutex`.
};

/// The spin count is not used: the lock learns how long spinning pays.
PATHMOOR_PLATFORM_API BOOL InitializeCriticalSectionAndSpinCount(CRITICAL_SECTION* section,
                                                                 DWORD spinCount);
PATHMOOR_PLATFORM_API void DeleteCriticalSection(CRITICAL_SECTION* section);
PATHMOOR_PLATFORM_API void EnterCriticalSection(CRITICAL_SECTION* section);
PATHMOOR_PLATFORM_API BOOL TryEnterCriticalSection(CRITICAL_SECTION* section);
PATHMOOR_PLATFORM_API void LeaveCriticalSection(CRITICAL_SECTION* section);
