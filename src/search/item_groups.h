#pragma once

// The steps that turn a flat list of files into runs that share a container.

#include "containers/item_list.h"

namespace pathmoor {

/// The files of the list that have not been searched yet. With `searchAgain`, those that have lines
/// but no content flag count as not searched. A cancel ends the collection.
ItemVector CollectUnsearched(IContainerItemTraversableList& items, bool searchAgain,
                             bool releaseAsYouGo, IWorkProgress& progress);

/// Orders by the monikers of the items' containers.
void SortByContainer(ItemVector& items);

/// Moves the item at `next`, and those that follow it in the same container, to a list of their
/// own.
CContainerItemList TakeGroup(ItemVector& items, size_t& next);

/// Whether any of the items needs its container to get a token.
bool NeedsContainer(const ItemVector& items);

}  // namespace pathmoor
