#pragma once

#include <optional>
#include <vector>

#include "common/item_mutex.h"
#include "pathmoor/item_cache.h"

namespace pathmoor {

/// The temporary files of one item. An entry moves once, from a live file to the store's handle.
/// The store and its handles are called without the item's lock.
class CCachedFileList final : public ICachedFileList {
public:
    /// `mutex` and `ownerSerial` are those of the item that owns the list.
    CCachedFileList(const CItemMutex& mutex, uint64_t ownerSerial)
        : m_mutex(mutex), m_ownerSerial(ownerSerial)
    {}

    HRESULT AddItem(uint32_t id, const Ptr<ICachedTempFile>& file) override;
    HRESULT RestoreItem(uint32_t id, Ptr<ICachedTempFile>& file) override;
    HRESULT SetCacheStore(const Ptr<ITempCacheStore>& store) override;

private:
    struct CTempCache {
        Ptr<ICachedTempFile> file;
        Ptr<ITempCacheHandle> handle;
        uint32_t id = 0;
    };

    /// What one pass over the entries works with.
    struct Pass {
        std::vector<CTempCache> entries;
        Ptr<ITempCacheStore> store;
    };

    std::optional<CTempCache> Find(uint32_t id) const;
    HRESULT WriteCache();
    std::optional<Pass> BeginPass();
    HRESULT StoreLiveFiles(const Pass& pass);

    const CItemMutex& m_mutex;
    const uint64_t m_ownerSerial;

    // Guarded by m_mutex.
    std::vector<CTempCache> m_entries;  ///< Only ever appended to.
    Ptr<ITempCacheStore> m_store;
    bool m_busy = false;  ///< A pass is running.
};

}  // namespace pathmoor
