#include "containers/item_map.h"

#include <algorithm>

#include <boost/make_shared.hpp>

namespace pathmoor {

void CContainerItemMap::AddContainerItem(IContainer* container, const Ptr<IContainerItem>& item)
{
    FindOrAddGroup(container ? container : m_defaultContainer.get()).AddItem(item);
}

void CContainerItemMap::Clear()
{
    for (const Group& group : m_groups) {
        group.list->Clear();
    }
}

int32_t CContainerItemMap::GetItemCount() const
{
    int32_t count = 0;
    for (const Group& group : m_groups) {
        count += group.list->GetCount();
    }
    return count;
}

CContainerItemList& CContainerItemMap::FindOrAddGroup(IContainer* container)
{
    const auto found = std::ranges::find_if(
        m_groups, [container](const Group& group) { return group.container.get() == container; });
    if (found != m_groups.end()) {
        return *found->list;
    }
    m_groups.push_back(
        {container ? container->GetSelf() : nullptr, boost::make_shared<CContainerItemList>()});
    return *m_groups.back().list;
}

}  // namespace pathmoor
