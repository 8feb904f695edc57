#pragma once

// The orders of the result columns. Each is a strict weak ordering, and only reads its items, so
// several threads may compare at once.

#include <functional>

#include "containers/result_item_wrapper.h"
#include "pathmoor/search.h"

namespace pathmoor {

/// Whether the first item sorts before the second.
using ItemComparator = std::function<bool(const Ptr<IContainerItem>&, const Ptr<IContainerItem>&)>;

/// Empty for a column that has no order.
ItemComparator CreateComparator(const ISortSpec& spec);

/// Sorts on several threads when that pays. When the comparator throws, so does this, and the items
/// stay as they were.
void SortItems(ItemVector& items, const ItemComparator& isBefore);

namespace ResultSorting {

/// The direction of a sort.
class CBaseCompare {
public:
    explicit CBaseCompare(bool descending) : m_descending(descending) {}

protected:
    template <class Key>
    bool IsBefore(Key a, Key b) const
    {
        return m_descending ? b < a : a < b;
    }

private:
    bool m_descending;
};

/// Orders the members of a composite file by their position in it.
class CCompareBlock : public CBaseCompare {
public:
    using CBaseCompare::CBaseCompare;
    bool operator()(const Ptr<IContainerItem>& a, const Ptr<IContainerItem>& b) const;
};

}  // namespace ResultSorting
}  // namespace pathmoor
