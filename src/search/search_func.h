#pragma once

// The driver of one search. The walk runs on the host's thread, and sends each found file down one
// of these roads to the item operation (content search or token extraction):
//
//   scheduler   the scheduler's queues, while the walk goes on
//   immediate   a list for each container, right after its listing
//   deferred    one list, sorted after the walk, or as soon as it reaches its limit
//
// A search by name has no item operation: what it finds goes straight to the result list.
//
//   search_func.cpp             set-up, and the three entry operations
//   search_func_locations.cpp   from the host's locations to root containers
//   search_func_walk.cpp        the depth-first walk
//   search_func_lists.cpp       the search of a list of items, and token extraction
//   search_func_progress.cpp    what the observer and the notifier hear

#include <atomic>
#include <memory>
#include <optional>

#include "containers/item_map.h"
#include "containers/unique_container_list.h"
#include "pathmoor/library.h"
#include "platform/read_ahead_scope.h"
#include "search/notify_add_item.h"
#include "search/schedule_container.h"
#include "search/search_scope.h"

namespace pathmoor {

class CContainerDir;
class CSearchScheduler;
class CSearchThreadMgr;

/// Serves one search, or any number of scope tests. No thread of it outlives an entry operation.
class CSearchFunc final : private INotifyAddItem {
public:
    CSearchFunc();
    ~CSearchFunc() override;

    // These do the work of the entry object's operations of the same names.
    HRESULT Search(IContainerItemList* results, IResultMgr* resultMgr,
                   const Ptr<IPathmoorLibData>& library, ISearchSettings* settings,
                   IRunningStatus* status);
    HRESULT SearchItemList(IContainerItemTraversableList* items, IContainerItemList* results,
                           IResultMgr* resultMgr, const Ptr<IPathmoorLibData>& library,
                           ISearchSettings* settings, IWorkProgress* parent);
    HRESULT IsPathInScope(IResultMgr* resultMgr, const std::wstring& path, IRunningStatus* status);

private:
    class CInterruptibleTraverseMgr;
    class CContainerTraversalMgr;

    /// A number of files, and the sum of their sizes.
    struct Tally {
        std::atomic<uint64_t> bytes = 0;
        std::atomic<uint64_t> count = 0;
    };

    static constexpr std::wstring_view kSource = L"SearchFunc";

    // search_func.cpp
    HRESULT InitSearch(IResultMgr* resultMgr, IContainerItemList* results,
                       const Ptr<IPathmoorLibData>& library, ISearchSettings* settings,
                       bool releaseUnmatchedTokens, IRunningStatus* status);
    void ChooseItemOperation();
    void MakeFileQueue();
    HRESULT MakeContentPool(bool releaseUnmatchedTokens);
    void SetPhase(SearchPhase phase);
    HRESULT StopThreads();
    HRESULT QueueContentSearch(const Ptr<IContainer>& container, const Ptr<IContainerItem>& item,
                               bool flag);

    /// The depth of a container that the walk starts from.
    static constexpr int32_t kRootDepth = 1;

    // search_func_locations.cpp
    HRESULT TraverseInclusionEntries();
    HRESULT TraverseContainerList(CUniqueContainerList& roots);
    void SkipFailure(HRESULT hr, std::wstring_view prefix, const std::wstring& path,
                     std::wstring_view step);
    HRESULT ResolveInclusionEntry(const ISearchLocation& location, CUniqueContainerList& roots);
    void ResolvePath(const ISearchLocation& location, const std::wstring& givenPath,
                     CUniqueContainerList& roots);
    void ResolveFile(const ISearchLocation& location, std::wstring_view path,
                     CUniqueContainerList& roots);
    HRESULT FindSubContainerPath(const Ptr<CContainerDir>& folder, const ISearchLocation& location,
                                 int32_t level, CUniqueContainerList& roots);

    // search_func_walk.cpp
    HRESULT TraverseContainer(const Ptr<IContainer>& container, int32_t depth);
    bool EnterContainer(const Ptr<IContainer>& container, int32_t depth);
    bool IsContainerIncluded(const Ptr<IContainer>& container);
    void AddReadAheadLocation(IContainer& root, int32_t levels);
    HRESULT CheckDeferredLimit();
    IContainerItemList* ChooseFileTarget(const Ptr<IContainer>& container,
                                         CContainerItemMap& immediate);
    HRESULT ListContainer(const Ptr<IContainer>& container, IContainerItemList* files,
                          IContainerItemList& subContainers);
    HRESULT SearchImmediateList(CContainerItemMap& immediate);
    void TraverseSubContainers(CContainerItemList& subContainers, int32_t depth);

    // search_func_lists.cpp
    HRESULT SearchDeferredList();
    HRESULT SearchMonikerItems(IContainerItemTraversableList& items, bool releaseAsYouGo,
                               const Ptr<ISortSpec>& sortSpec, IWorkProgress* parent);
    HRESULT SearchItemGroup(const Ptr<IMoniker>& moniker, CContainerItemList& group, bool flag,
                            IWorkProgress& progress);
    HRESULT SearchContainerItems(const Ptr<IContainer>& container, CContainerItemList& list,
                                 bool flag, IWorkProgress& progress);
    HRESULT PreGetFiles(const Ptr<IContainer>& container, IContainerItemTraversableList* list,
                        IWorkProgress* progress);
    HRESULT ExtractItemToken(const Ptr<IContainer>& container, const Ptr<IContainerItem>& item);
    HRESULT ObtainToken(const Ptr<IContainer>& container, const Ptr<IContainerItem>& item);

    // search_func_progress.cpp
    void OnItemAdded(uint64_t size, uint64_t count, bool send) override;
    void OnContentItemAdded(IContainerItem* item) override;
    void AddContentSearchedFile(const IContainerItemAttributes& file);
    void SendFileProgress(uint32_t fewestInContentSearch);
    void NotifyCurrentLocation(const std::wstring& location);
    bool AddMessage(MessageKind kind, const std::wstring& text);
    HRESULT AddContainerWarning(IContainer& container);

    // Written by the set-up, and from then on read by every thread.
    Ptr<IPathmoorLibData> m_library;
    IResultMgr* m_resultMgr = nullptr;
    IContainerItemList* m_results = nullptr;  ///< May be null.
    IObserver* m_observer = nullptr;          ///< May be null.
    ISearchSettings* m_settings = nullptr;
    IRunningStatus* m_status = nullptr;
    std::unique_ptr<ITraverseMgr> m_traverseMgr;
    ItemOperation m_operation;  ///< Empty in a search by name.
    bool m_deliverFoundFolders = false;

    // Used by the walking thread alone.
    CSearchScope m_scope;
    std::optional<CReadAheadScope> m_readAhead;  ///< While the walk goes through the locations.
    std::unique_ptr<CContainerItemList> m_deferredList;

    std::atomic<SearchPhase> m_phase = SearchPhase::kBeforeWalk;
    std::atomic<ScheduleMode> m_mode = ScheduleMode::kScheduler;
    Tally m_found;     ///< Counted only when there is an observer.
    Tally m_searched;  ///< Likewise.

    // Last, because their threads use all of the above; the scheduler's feed the pool's.
    std::unique_ptr<CSearchThreadMgr> m_contentPool;
    std::unique_ptr<CSearchScheduler> m_scheduler;
};

}  // namespace pathmoor
