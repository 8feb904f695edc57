#pragma once

#include "platform/clock.h"
#include "search/forwarding_traverse_mgr.h"
#include "search/notify_add_item.h"

namespace pathmoor {

/// Where the children of one container go. Those of a kind without a list are dropped.
struct ListingTargets {
    IContainerItemList* foundFolders = nullptr;
    IContainerItemList* files = nullptr;
    IContainerItemList* subContainers = nullptr;
};

/// The sink and the manager of one listing of the walk. It routes each child by its kind, and keeps
/// the progress reports coming, also while nothing is found.
class CForwardContainerList final : public IContainerItemList, public CForwardingTraverseMgr {
public:
    /// `progress` is null when nobody watches.
    CForwardContainerList(const ListingTargets& targets, ITraverseMgr& inner,
                          INotifyAddItem* progress)
        : CForwardingTraverseMgr(inner), m_targets(targets), m_progress(progress)
    {}

    void AddContainerItem(IContainer* container, const Ptr<IContainerItem>& item) override;
    void AddItem(const Ptr<IContainerItem>& item) override { AddContainerItem(nullptr, item); }
    void Clear() override {}

    bool IsPathTraversable(const std::wstring& path, bool isFolder, bool isOwnPath) override;
    bool AcceptItem(IContainer* container,
                    const Ptr<IContainerItemAttributes>& attributes) override;

private:
    /// Counts at once, but lets the host hear of it at most every 100 ms.
    void ReportFound(uint64_t size, uint64_t count);

    const ListingTargets m_targets;
    INotifyAddItem* const m_progress;
    Milliseconds m_lastReport{0};
};

}  // namespace pathmoor
