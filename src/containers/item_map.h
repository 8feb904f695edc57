#pragma once

#include <utility>

#include "containers/item_list.h"

namespace pathmoor {

/// Items, grouped by the container object in which they were found. For one thread at a time.
class CContainerItemMap final : public IContainerItemList {
public:
    struct Group {
        Ptr<IContainer> container;
        Ptr<CContainerItemList> list;
    };

    /// Items that come without a container are filed under `defaultContainer`.
    explicit CContainerItemMap(Ptr<IContainer> defaultContainer)
        : m_defaultContainer(std::move(defaultContainer))
    {}

    void AddContainerItem(IContainer* container, const Ptr<IContainerItem>& item) override;
    void AddItem(const Ptr<IContainerItem>& item) override { AddContainerItem(nullptr, item); }
    /// Empties the groups, which stay.
    void Clear() override;

    int32_t GetItemCount() const;
    int32_t GetGroupCount() const { return static_cast<int32_t>(m_groups.size()); }
    /// Groups stand in the order in which their containers first appeared.
    Group GetGroupAt(int32_t index) const { return m_groups[index]; }
    CContainerItemList& FindOrAddGroup(IContainer* container);

private:
    Ptr<IContainer> m_defaultContainer;
    std::vector<Group> m_groups;
};

}  // namespace pathmoor
