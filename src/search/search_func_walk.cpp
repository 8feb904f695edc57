// The depth-first walk. Each container is listed, its files are sent on their way, and then its
// sub-containers follow. A container that fails takes nothing with it but its own sub-tree.

#include <algorithm>
#include <utility>

#include "common/guard.h"
#include "common/host_services.h"
#include "common/progress_helper.h"
#include "containers/composite_bookmark.h"
#include "containers/folder/container_dir.h"
#include "platform/text.h"
#include "search/forward_container_list.h"
#include "search/scheduler.h"
#include "search/search_func.h"

namespace pathmoor {
namespace {

/// A sub-container, with what it is ordered by.
struct SubContainer {
    uint32_t kind;
    std::wstring name;
    Ptr<IContainer> container;
};

/// Folders come before composite files, and each by name.
bool CompareSubContainers(const SubContainer& a, const SubContainer& b)
{
    return a.kind != b.kind ? a.kind < b.kind : CompareNoCase(a.name, b.name) < 0;
}

std::vector<SubContainer> TakeInOrder(CContainerItemList& list)
{
    std::vector<SubContainer> sorted;
    for (const Ptr<IContainerItem>& item : list.GetItems()) {
        auto& container = dynamic_cast<IContainer&>(*item);
        sorted.push_back({item->GetItemType(), container.GetName(), {item, &container}});
    }
    list.Clear();
    std::ranges::sort(sorted, CompareSubContainers);
    return sorted;
}

/// Null for any other container. It spares each folder a `dynamic_cast` that fails slowly.
CContainerCompositeBookmark* AsBookmark(IContainer& container)
{
    return typeid(container) == typeid(CContainerCompositeBookmark)
               ? static_cast<CContainerCompositeBookmark*>(&container)
               : nullptr;
}

void HandOn(const CContainerItemMap& items, IContainerItemList& target)
{
    for (int32_t i = 0; i < items.GetGroupCount(); ++i) {
        const CContainerItemMap::Group group = items.GetGroupAt(i);
        for (const Ptr<IContainerItem>& item : group.list->GetItems()) {
            target.AddContainerItem(group.container.get(), item);
        }
    }
}

}  // namespace

HRESULT CSearchFunc::TraverseContainer(const Ptr<IContainer>& container, int32_t depth)
{
    return Guarded(kSource, [&] {
        if (m_status->IsCancelled() || !EnterContainer(container, depth)) {
            return S_OK;
        }
        ThrowIfFailed(CheckDeferredLimit(), L"Checking deferred search still valid");
        if (auto* bookmark = AsBookmark(*container)) {
            bookmark->OpenForListing(m_traverseMgr.get());
        }

        CContainerItemMap immediate(container);
        CContainerItemList subContainers;
        const HRESULT listed =
            ListContainer(container, ChooseFileTarget(container, immediate), subContainers);

        // What a failed listing has delivered is searched and walked like any other.
        OnItemAdded(0, 0, true);
        if (m_scheduler) {
            m_scheduler->Flush();
        }
        if (immediate.GetItemCount() > 0) {
            ThrowIfFailed(SearchImmediateList(immediate), L"Searching immediate list");
        }
        TraverseSubContainers(subContainers, depth + 1);
        return FAILED(listed) ? listed : S_OK;
    });
}

/// False for a container that is out of scope. One that lies too deep fails.
bool CSearchFunc::EnterContainer(const Ptr<IContainer>& container, int32_t depth)
{
    const auto displayPath = [&] { return container->GetMoniker()->GetDisplayPath(); };
    if (!IsContainerIncluded(container)) {
        if (depth <= 1) {
            AddMessage(MessageKind::kOutOfScope,
                       displayPath() + L" - " + GetLanguageString(RES::StringId::kOutOfScope));
        }
        return false;
    }
    if (m_observer) {
        NotifyCurrentLocation(displayPath());
    }
    const int32_t maxDepth = m_settings->GetMaxDepth();
    if (depth > maxDepth) {
        const std::wstring text = L"Path exceeds max depth: " + displayPath();
        AddMessage(MessageKind::kError, text);
        ThrowErrorMessage(Result::kMaxDepthExceeded, text);
    }
    if (depth == kRootDepth) {
        AddReadAheadLocation(*container, maxDepth - depth);
    }
    return true;
}

/// The folders up to `levels` below a folder that the walk starts from may be read ahead of it.
void CSearchFunc::AddReadAheadLocation(IContainer& root, int32_t levels)
{
    std::wstring path;
    if (auto* folder = dynamic_cast<CContainerDir*>(&root);
        folder && m_readAhead && SUCCEEDED(folder->GetSearchPath(path))) {
        m_readAhead->AddLocation(path, levels);
    }
}

bool CSearchFunc::IsContainerIncluded(const Ptr<IContainer>& container)
{
    return m_resultMgr->IsContainerInScope(container) &&
           m_scope.IsPathIncluded(ToLower(container->GetMoniker()->GetPath()));
}

/// Turns a deferred search that has collected its limit of files into an immediate one, for good.
HRESULT CSearchFunc::CheckDeferredLimit()
{
    return Guarded(kSource, [&] {
        if (!m_deferredList ||
            std::cmp_less(m_deferredList->GetCount(), m_settings->GetDeferredLimit())) {
            return S_OK;
        }
        m_resultMgr->SetOnePhaseSearch(true);
        // The host is asked again, but its answer cannot undo the switch: with the deferred list
        // gone and no scheduler made, any other mode would leave the files that follow on no list.
        m_resultMgr->GetScheduleMode();
        m_mode = ScheduleMode::kImmediate;
        ThrowIfFailed(SearchDeferredList(),
                      L"Searching deferred items and switching to one phase search");
        m_deferredList.reset();
        return S_OK;
    });
}

/// Null when the container's files have nowhere to go.
IContainerItemList* CSearchFunc::ChooseFileTarget(const Ptr<IContainer>& container,
                                                  CContainerItemMap& immediate)
{
    if (!m_operation) {
        return m_results;
    }
    if (m_mode == ScheduleMode::kImmediate ||
        container->GetAccessType() == AccessType::kThroughContainer) {
        immediate.FindOrAddGroup(container.get());
        return &immediate;
    }
    if (m_deferredList) {
        return m_deferredList.get();
    }
    if (m_scheduler) {
        m_scheduler->SetCurrentContainer(container);
    }
    return m_scheduler.get();
}

HRESULT CSearchFunc::ListContainer(const Ptr<IContainer>& container, IContainerItemList* files,
                                   IContainerItemList& subContainers)
{
    return Guarded(kSource, [&] {
        // A composite file that did not open is listed as a plain file. No other thread may see
        // that item before its warning is attached.
        const bool holdBack = files && AsBookmark(*container) && !container->IsAvailable();
        CContainerItemMap heldBack(container);
        CForwardContainerList sink({.foundFolders = m_deliverFoundFolders ? m_results : nullptr,
                                    .files = holdBack ? &heldBack : files,
                                    .subContainers = &subContainers},
                                   *m_traverseMgr, m_observer ? this : nullptr);
        const HRESULT listed = container->EnumerateItems(&sink, &sink, m_library);

        const bool available = container->IsAvailable();
        const HRESULT warned = available ? S_OK : AddContainerWarning(*container);
        if (holdBack) {
            HandOn(heldBack, *files);
        }
        return available ? ThrowIfFailed(listed, L"Trying to traverse list")
                         : ThrowIfFailed(warned, L"Adding container warning");
    });
}

HRESULT CSearchFunc::SearchImmediateList(CContainerItemMap& immediate)
{
    return Guarded(kSource, [&] {
        CProgressHelper progress(m_status);
        for (int32_t i = 0; i < immediate.GetGroupCount(); ++i) {
            const CContainerItemMap::Group group = immediate.GetGroupAt(i);
            if (group.list->GetCount() > 0) {
                ThrowIfFailed(SearchContainerItems(group.container, *group.list,
                                                   m_resultMgr->GetImmediateSearchFlag(), progress),
                              L"Searching container items (now)");
            }
        }
        return S_OK;
    });
}

/// Lets go of each sub-container as soon as it is walked. One that fails has been reported by then.
void CSearchFunc::TraverseSubContainers(CContainerItemList& subContainers, int32_t depth)
{
    for (SubContainer& sub : TakeInOrder(subContainers)) {
        if (m_status->IsCancelled()) {
            return;
        }
        TraverseContainer(sub.container, depth);
        sub.container.reset();
    }
}

}  // namespace pathmoor
