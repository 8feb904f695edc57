#pragma once

#include <functional>
#include <utility>

#include "containers/item_list.h"

namespace pathmoor {

/// What a search does with each found file. The container may be null.
using ItemOperation =
    std::function<HRESULT(const Ptr<IContainer>&, const Ptr<IContainerItem>&, bool flag)>;

/// Prepares the content of a container's items in bulk.
using ExtractCallback =
    std::function<HRESULT(const Ptr<IContainer>&, IContainerItemTraversableList*, IWorkProgress*)>;

/// A batch: items of one container on their way through the scheduler. It belongs to whoever fills
/// it, then to a queue, then to the thread that took it.
struct CScheduleContainer final : CContainerItemList {
    explicit CScheduleContainer(Ptr<IContainer> holder) : container(std::move(holder)) {}

    int64_t blockKey = kNoBlockKey;
    uint64_t byteTotal = 0;  ///< Counted only for items that are to be extracted.
    const Ptr<IContainer> container;
};

}  // namespace pathmoor
