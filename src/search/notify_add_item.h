#pragma once

#include "pathmoor/item.h"

namespace INTERNAL_IFC {

/// Counts what a search finds and what it has searched.
class INotifyAddItem {
public:
    virtual ~INotifyAddItem() = default;
    /// Called on the walking thread. With `send`, the host hears of the new totals.
    virtual void OnItemAdded(uint64_t size, uint64_t count, bool send) = 0;
    /// Called on a content thread, under the lock of its pool, for each file that it has finished.
    virtual void OnContentItemAdded(IContainerItem* item) = 0;
};

}  // namespace INTERNAL_IFC
