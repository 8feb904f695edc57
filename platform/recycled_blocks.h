#pragma once

// The walking thread makes an item and its attributes for every file, and a content thread frees
// them. On Linux, blocks freed on another thread go back under the C library's arena lock, for
// which the walk's own allocations then wait. There a recycler keeps blocks of one size: any thread
// gives one back without a lock, and the thread that makes the next object of that size takes it
// again. On Windows the heap serves every block, as before. Only memory is recycled: an object
// still ends, and lets go of all it holds, when its last reference goes.

#include <atomic>
#include <cstddef>
#include <memory>
#include <utility>

#include <boost/make_shared.hpp>

#include "platform/export.h"

namespace pathmoor {

/// Blocks of one size, at most `kMostKept` of them kept. Any thread may call both operations.
class PATHMOOR_PLATFORM_API CBlockRecycler {
public:
    /// A few times the files in flight between the walk and the content threads.
    static constexpr size_t kMostKept = 1024;

    explicit CBlockRecycler(size_t size);
    CBlockRecycler(const CBlockRecycler&) = delete;
    CBlockRecycler& operator=(const CBlockRecycler&) = delete;
    /// Frees the blocks kept. None may be given back from here on.
    ~CBlockRecycler();

    /// A block of the size, one given back if there is one.
    void* Take();
    void Give(void* block) noexcept;

private:
    struct CFreeBlock {
        CFreeBlock* next;
    };

    static void FreeAll(CFreeBlock* list);
    void Push(CFreeBlock* block) noexcept;

    // Both lists are only ever swapped whole, never popped in place, so no lock is needed.
    const size_t m_size;
    std::atomic<CFreeBlock*> m_given = nullptr;  ///< Pushed by any thread, taken all at once.
    std::atomic<CFreeBlock*> m_taken = nullptr;  ///< What the last taker left of what it took.
    std::atomic<size_t> m_kept = 0;              ///< Blocks on both lists.
};

/// Allocates single objects of `T` from the recycler of their size, and anything else as usual.
/// For `boost::allocate_shared`, which puts an object and its count in one block.
template <class T>
class CRecyclingAllocator {
public:
    using value_type = T;

    CRecyclingAllocator() = default;
    template <class U>
    CRecyclingAllocator(const CRecyclingAllocator<U>& /*other*/) noexcept  // NOLINT: a rebind
    {}

    T* allocate(size_t count)
    {
        return count == 1 ? static_cast<T*>(Recycler().Take())
                          : std::allocator<T>().allocate(count);
    }

    void deallocate(T* block, size_t count) noexcept
    {
        if (count == 1) {
            Recycler().Give(block);
        } else {
            std::allocator<T>().deallocate(block, count);
        }
    }

    template <class U>
    bool operator==(const CRecyclingAllocator<U>& /*other*/) const noexcept
    {
        return true;
    }

private:
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);

    /// Lives as long as the process, since a block may come back from any thread at any time.
    static CBlockRecycler& Recycler()
    {
        static CBlockRecycler& recycler = *new CBlockRecycler(sizeof(T));
        return recycler;
    }
};

/// `boost::make_shared` from the recycler: for objects made by the thousand on one thread.
template <class T, class... Args>
boost::shared_ptr<T> MakeRecycled(Args&&... args)
{
    return boost::allocate_shared<T>(CRecyclingAllocator<T>(), std::forward<Args>(args)...);
}

}  // namespace pathmoor
