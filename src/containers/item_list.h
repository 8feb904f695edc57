#pragma once

#include "pathmoor/container.h"

namespace pathmoor {

/// Items in the order in which they were added. For one thread at a time.
class CContainerItemList : public IContainerItemList, public IContainerItemTraversableList {
public:
    void AddContainerItem(IContainer* /*container*/, const Ptr<IContainerItem>& item) final
    {
        AddItem(item);
    }

    void AddItem(const Ptr<IContainerItem>& item) override { m_items.push_back(item); }
    void Clear() override { m_items.clear(); }

    int32_t GetCount() const final { return static_cast<int32_t>(m_items.size()); }
    Ptr<IContainerItem> GetAt(int32_t index) const final { return m_items[index]; }
    void ReleaseAt(int32_t index) final { m_items[index].reset(); }

    /// The slots themselves, to walk or sort in place.
    ItemVector& GetItems() { return m_items; }
    const ItemVector& GetItems() const { return m_items; }

private:
    ItemVector m_items;
};

}  // namespace pathmoor
