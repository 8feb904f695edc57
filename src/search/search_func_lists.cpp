// The search of a list of files: the deferred list, the host's own, or that of one container.

#include <algorithm>

#include "common/base_access_token.h"
#include "common/guard.h"
#include "common/progress_helper.h"
#include "containers/item_token_list.h"
#include "search/item_groups.h"
#include "search/result_sorting.h"
#include "search/search_func.h"
#include "search/thread_mgr.h"

namespace pathmoor {
namespace {

void SortForSearch(ItemVector& items, const Ptr<ISortSpec>& sortSpec)
{
    if (!sortSpec) {
        SortByContainer(items);
    } else if (const ItemComparator isBefore = CreateComparator(*sortSpec)) {
        SortItems(items, isBefore);
    }
}

bool IsInCompositeFile(const Ptr<IContainer>& container)
{
    const auto* item = dynamic_cast<const IContainerItem*>(container.get());
    return item &&
           (item->GetItemType() & ItemKind::kCompositeContainer) == ItemKind::kCompositeContainer;
}

ItemVector SortedByBlock(const IContainerItemTraversableList& list)
{
    ItemVector items;
    for (int32_t i = 0; i < list.GetCount(); ++i) {
        items.push_back(list.GetAt(i));
    }
    std::ranges::stable_sort(items, ResultSorting::CCompareBlock(false));
    return items;
}

}  // namespace

HRESULT CSearchFunc::SearchDeferredList()
{
    return Guarded(kSource, [&] {
        if (!m_deferredList || m_status->IsCancelled()) {
            return S_OK;
        }
        CProgressHelper progress(m_status);
        const HRESULT hr =
            SearchMonikerItems(*m_deferredList, true, m_settings->GetSortSpec(), &progress);
        m_deferredList->Clear();
        return ThrowIfFailed(hr, L"Searching contents in deferred list");
    });
}

/// Returns, also after a failure, only when the content threads have finished. `parent` may be
/// null.
HRESULT CSearchFunc::SearchMonikerItems(IContainerItemTraversableList& items, bool releaseAsYouGo,
                                        const Ptr<ISortSpec>& sortSpec, IWorkProgress* parent)
{
    const HRESULT result = Guarded(kSource, [&] {
        const bool flag = m_resultMgr->GetScheduledSearchFlag();
        const int32_t total = items.GetCount();
        CProgressHelper progress(parent);
        progress.AddPredicate([this] { return m_status->IsCancelled(); });

        ItemVector files = CollectUnsearched(items, flag, releaseAsYouGo, progress);
        SortForSearch(files, sortSpec);

        HRESULT hr = S_OK;
        for (size_t next = 0; next < files.size() && !progress.IsCancelled();) {
            const auto done = static_cast<int64_t>(next);
            CContainerItemList group = TakeGroup(files, next);
            const Ptr<IMoniker> moniker =
                NeedsContainer(group.GetItems()) ? group.GetAt(0)->GetMoniker() : nullptr;
            Ptr<IWorkProgress> child;
            progress.CreateChildEx(child, done, total, group.GetCount(), nullptr);
            hr = ThrowIfFailed(SearchItemGroup(moniker, group, flag, child ? *child : progress),
                               L"Searching container mk items");
        }
        return hr;
    });
    if (m_contentPool) {
        m_contentPool->WaitAllIdle();
    }
    return result;
}

/// Without a moniker, the items are searched without their container.
HRESULT CSearchFunc::SearchItemGroup(const Ptr<IMoniker>& moniker, CContainerItemList& group,
                                     bool flag, IWorkProgress& progress)
{
    return Guarded(kSource, [&] {
        Ptr<IContainer> container;
        if (moniker) {
            const HRESULT hr = m_library->GetContainer(moniker, &progress, container);
            if (FAILED(hr) || !container) {
                LogErrorMessage(FAILED(hr) ? hr : Result::kNotFound,
                                L"Unable to retrieve container: " + moniker->GetDisplayPath());
                return S_OK;
            }
        }
        return ThrowIfFailed(SearchContainerItems(container, group, flag, progress),
                             L"Searching container items");
    });
}

HRESULT CSearchFunc::SearchContainerItems(const Ptr<IContainer>& container,
                                          CContainerItemList& list, bool flag,
                                          IWorkProgress& progress)
{
    return Guarded(kSource, [&] {
        if (!m_operation) {
            ThrowFailure(Result::kInvalidPath, L"Search initialization check");
        }
        if (IsInCompositeFile(container)) {
            ThrowIfFailed(PreGetFiles(container, &list, &progress), L"Pre-getting files");
        }
        const int32_t count = list.GetCount();
        progress.SetProgress(0, count, nullptr);
        HRESULT hr = S_OK;
        for (int32_t i = 0; i < count && !m_status->IsCancelled() && !progress.IsCancelled(); ++i) {
            hr = ThrowIfFailed(m_operation(container, list.GetItems()[i], flag),
                               L"Performing search operation on item");
            progress.SetProgress(i, count, nullptr);
            list.ReleaseAt(i);
        }
        list.Clear();
        return hr;
    });
}

/// Extracts the members that share a block together; their tokens stay on the items. S_FALSE after
/// a failure, when each of the remaining members is left to fetch its own.
HRESULT CSearchFunc::PreGetFiles(const Ptr<IContainer>& container,
                                 IContainerItemTraversableList* list, IWorkProgress* progress)
{
    const HRESULT hr = Guarded(kSource, [&] {
        const ItemVector items = SortedByBlock(*list);
        CTokenExtractParms parms;
        for (auto first = items.begin(); first != items.end() && !m_status->IsCancelled();) {
            const auto last =
                std::upper_bound(first, items.end(), *first, ResultSorting::CCompareBlock(false));
            if (last - first > 1 &&
                ItemAs<IContainerItemAttributes>(*first)->GetBlockKey() != kNoBlockKey) {
                CItemTokenList tokens;
                ThrowIfFailed(
                    container->GetAccessTokens(ItemVector(first, last), &tokens, &parms, progress),
                    L"Getting access tokens");
            }
            first = last;
        }
        return S_OK;
    });
    if (FAILED(hr)) {
        LogErrorMessage(hr, L"Unable to pre-get files for location: " +
                                container->GetMoniker()->GetDisplayPath());
        return S_FALSE;
    }
    return S_OK;
}

HRESULT CSearchFunc::ExtractItemToken(const Ptr<IContainer>& container,
                                      const Ptr<IContainerItem>& item)
{
    return Guarded(kSource, [&] {
        const HRESULT hr =
            m_resultMgr->WantsItemToken(item)
                ? ThrowIfFailed(ObtainToken(container, item), L"Getting access token")
                : S_OK;
        if (m_results) {
            m_results->AddContainerItem(container.get(), item);
        }
        return hr;
    });
}

/// A token that only records a failure counts as that failure.
HRESULT CSearchFunc::ObtainToken(const Ptr<IContainer>& container, const Ptr<IContainerItem>& item)
{
    const auto* tokenizable = ItemAs<ITokenizableItem>(item);
    Ptr<IAccessToken> token = tokenizable ? tokenizable->GetAccessToken() : nullptr;
    HRESULT hr = S_OK;
    if (!token) {
        if (!container) {
            ThrowFailure(Result::kInvalidData,
                         L"Checking container available for token extraction");
        }
        CProgressHelper progress(m_status);
        CTokenExtractParms parms;
        hr = container->GetAccessToken(item, &token, &parms, &progress);
    }
    return SUCCEEDED(hr) && token && FAILED(token->GetStatus()) ? token->GetStatus() : hr;
}

}  // namespace pathmoor
