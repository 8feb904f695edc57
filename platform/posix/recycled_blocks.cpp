/*
 * Keeps freed blocks of one size on two lock-free lists for reuse. Give pushes onto m_given; Take
 * detaches a whole list, m_taken first, hands out its head and leaves the rest in m_taken. As
 * nobody pops a single block off a shared list, a block that comes back meanwhile cannot spoil a
 * link that another thread is following.
 */
#include "platform/recycled_blocks.h"

#include <algorithm>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#else
#define ASAN_POISON_MEMORY_REGION(address, size) ((void)(address), (void)(size))
#define ASAN_UNPOISON_MEMORY_REGION(address, size) ((void)(address), (void)(size))
#endif

namespace pathmoor {

// A free block holds its own link, so a smaller size is raised to fit one.
CBlockRecycler::CBlockRecycler(size_t size) : m_size(std::max(size, sizeof(CFreeBlock))) {}

CBlockRecycler::~CBlockRecycler()
{
    FreeAll(m_taken.load(std::memory_order_acquire));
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
    CFreeBlock* list = m_taken.exchange(nullptr, std::memory_order_acquire);
    if (!list) {
        list = m_given.exchange(nullptr, std::memory_order_acquire);
    }
    if (!list) {
        return ::operator new(m_size);
    }
    m_kept.fetch_sub(1, std::memory_order_relaxed);
    ASAN_UNPOISON_MEMORY_REGION(list, m_size);
    // Another taker may have left its rest meanwhile. That is rare, and goes back block by block.
    for (CFreeBlock* other = m_taken.exchange(list->next, std::memory_order_acq_rel); other;) {
        CFreeBlock* const next = other->next;
        Push(other);
        other = next;
    }
    return list;
}

void CBlockRecycler::Give(void* block) noexcept
{
    // Counted before it is listed, so that racing givers cannot together list more than kMostKept.
    // The one over the limit takes its count back.
    if (m_kept.fetch_add(1, std::memory_order_relaxed) >= kMostKept) {
        m_kept.fetch_sub(1, std::memory_order_relaxed);
        ::operator delete(block);
        return;
    }
    Push(static_cast<CFreeBlock*>(block));
}

// Only the link stays readable, so that a sanitizer still catches a use after the free.
void CBlockRecycler::Push(CFreeBlock* block) noexcept
{
    ASAN_POISON_MEMORY_REGION(block + 1, m_size - sizeof(CFreeBlock));
    block->next = m_given.load(std::memory_order_relaxed);
    // A failed exchange puts the current head into block->next, so each retry links to the list as
    // it is then. The release pairs with the acquire in Take.
    while (!m_given.compare_exchange_weak(block->next, block, std::memory_order_release,
                                          std::memory_order_relaxed)) {
    }
}

}  // namespace pathmoor
