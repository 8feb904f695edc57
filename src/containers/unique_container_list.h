#pragma once

#include <set>

#include "containers/item_list.h"

namespace pathmoor {

/// Takes only containers, and only the first for each place. For one thread at a time.
class CUniqueContainerList final : public CContainerItemList {
public:
    void AddItem(const Ptr<IContainerItem>& item) override;
    void Clear() override;

private:
    std::set<std::wstring> m_seenKeys;  ///< The text keys of the containers' monikers.
};

}  // namespace pathmoor
