#pragma once

// The lock of a file item. Items start on one process-wide section, so that making one costs
// nothing, and may move once to a section of their own. At most one thread holds an item's lock,
// also across that move:
// - a thread that waited on the shared section looks again once it has entered;
// - the thread that moves holds the new section until it has left the shared one for this item.

#include <atomic>
#include <optional>

#include "pathmoor/lock.h"

namespace pathmoor {

class CItemMutex {
public:
    /// The section that guards the item at this moment.
    Ptr<CQVCriticalSection> GetSection() const;

    /// Moves to a section of the item's own, unless that has happened.
    void MakeOwn();

private:
    friend class CItemLock;

    struct Own {
        CQVCriticalSection section;
        /// The entry of the thread that made the move. Guarded by the shared section.
        std::optional<CAutoLock> firstEntry;
    };

    bool IsShared() const { return m_isShared.load(std::memory_order_acquire); }

    Ptr<Own> m_own;  ///< Written once, under the shared section, before `m_isShared` falls.
    std::atomic<bool> m_isShared = true;
    mutable uint32_t m_sharedLocks = 0;  ///< Live locks on the shared section, which guards this.
};

/// Holds an item's lock, which may be that of all items: call nothing that can block under it.
class CItemLock final : public IScopedLock {
public:
    [[nodiscard]] explicit CItemLock(const CItemMutex& mutex);
    ~CItemLock() override;

private:
    const CItemMutex& m_mutex;
    std::optional<CAutoLock> m_entry;
    bool m_onShared = false;
};

}  // namespace pathmoor
