#include "containers/unique_container_list.h"

namespace pathmoor {

void CUniqueContainerList::AddItem(const Ptr<IContainerItem>& item)
{
    const auto* container = dynamic_cast<const IContainer*>(item.get());
    if (container && m_seenKeys.insert(container->GetMoniker()->GetTextKey()).second) {
        CContainerItemList::AddItem(item);
    }
}

void CUniqueContainerList::Clear()
{
    CContainerItemList::Clear();
    m_seenKeys.clear();
}

}  // namespace pathmoor
