#include "common/recycled_blocks.h"

#include <algorithm>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#else
#define ASAN_POISON_MEMORY_REGION(address, size) ((void)(address), (void)(size))
#define ASAN_UNPOISON_MEMORY_REGION(address, size) ((void)(address), (void)(size))
#endif

namespace pathmoor {

CBlockRecycler::CBlockRecycler(size_t size) : m_size(std::max(size, sizeof(CFreeBlock))) {}

CBlockRecycler::~CBlockRecycler()
{
    FreeAll(m_taken);
    FreeAll(m_given.load(std::memory_order_acquire));
}

void CBlockRecycler::FreeAll(CFreeBlock* list)
{
    while (list) {
        CFreeBlock* const next = list->next;
        ::operator delete(list);
        list = next;
    }
}

void* CBlockRecycler::Take()
{
    {
        const std::lock_guard lock(m_takeLock);
        if (!m_taken) {
            m_taken = m_given.exchange(nullptr, std::memory_order_acquire);
        }
        if (CFreeBlock* const block = m_taken) {
            ASAN_UNPOISON_MEMORY_REGION(block, m_size);
            m_taken = block->next;
            m_kept.fetch_sub(1, std::memory_order_relaxed);
            return block;
        }
    }
    return ::operator new(m_size);
}

void CBlockRecycler::Give(void* block) noexcept
{
    if (m_kept.fetch_add(1, std::memory_order_relaxed) >= kMostKept) {
        m_kept.fetch_sub(1, std::memory_order_relaxed);
        ::operator delete(block);
        return;
    }
    // Only the link stays readable, so that a sanitizer still catches a use after the free.
    auto* const freed = static_cast<CFreeBlock*>(block);
    ASAN_POISON_MEMORY_REGION(freed + 1, m_size - sizeof(CFreeBlock));
    freed->next = m_given.load(std::memory_order_relaxed);
    while (!m_given.compare_exchange_weak(freed->next, freed, std::memory_order_release,
                                          std::memory_order_relaxed)) {
    }
}

}  // namespace pathmoor
