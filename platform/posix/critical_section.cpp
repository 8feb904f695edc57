#include "platform/posix/critical_section.h"

namespace {

// glibc's mutexes either spin or count entries. So the mutex spins, and the counting is ours.

/// Only this thread ever stores its own id, so a relaxed load cannot mislead it.
bool IsHeldByThisThread(const CRITICAL_SECTION* section)
{
    return section->owner.load(std::memory_order_relaxed) == pthread_self();
}

void CountEntry(CRITICAL_SECTION* section)
{
    section->owner.store(pthread_self(), std::memory_order_relaxed);
    ++section->depth;
}

}  // namespace

BOOL InitializeCriticalSectionAndSpinCount(CRITICAL_SECTION* section, DWORD /*spinCount*/)
{
    section->mutex = PTHREAD_ADAPTIVE_MUTEX_INITIALIZER_NP;
    section->owner.store({}, std::memory_order_relaxed);
    section->depth = 0;
    return TRUE;
}

void DeleteCriticalSection(CRITICAL_SECTION* section)
{
    pthread_mutex_destroy(&section->mutex);
}

void EnterCriticalSection(CRITICAL_SECTION* section)
{
    if (!IsHeldByThisThread(section)) {
        pthread_mutex_lock(&section->mutex);
    }
    CountEntry(section);
}

BOOL TryEnterCriticalSection(CRITICAL_SECTION* section)
{
    if (!IsHeldByThisThread(section) && pthread_mutex_trylock(&section->mutex) != 0) {
        return FALSE;
    }
    CountEntry(section);
    return TRUE;
}

void LeaveCriticalSection(CRITICAL_SECTION* section)
{
    if (--section->depth == 0) {
        section->owner.store({}, std::memory_order_relaxed);
        pthread_mutex_unlock(&section->mutex);
    }
}
