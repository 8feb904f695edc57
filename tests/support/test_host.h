#pragma once

#include <atomic>
#include <functional>
#include <ostream>
#include <string_view>

#include "pathmoor/pathmoor.h"
#include "support/items.h"
#include "support/recorded.h"
#include "support/test_location.h"

namespace pathmoor::test {

/// How the test host answers. Set it before a search or a listing.
struct TestHostOptions {
    SearchType searchType = SearchType::kContent;
    std::atomic<ScheduleMode> mode = ScheduleMode::kScheduler;
    int32_t maxThreads = 4;
    int32_t maxDepth = 256;
    uint64_t deferredLimit = 1000;
    /// What `GetScheduleMode` answers once the search is one-phase. A host that obeys says this.
    ScheduleMode onePhaseMode = ScheduleMode::kImmediate;
    Ptr<ISortSpec> sortSpec;
    /// A content search matches the files that hold this.
    std::string needle = "needle";

    LocationVector inclusions;
    LocationVector exclusions;
    FilterVector inclusionFilters;
    FilterVector exclusionFilters;
    LocationVector matchingPaths;
    Ptr<IResultSource> resultSource;

    bool recursive = true;
    bool followReparsePoints = false;
    bool followShortcuts = false;
    bool searchShortcutTargets = false;
    bool skipHiddenSystemReparsePoints = false;
    bool immediateSearchFlag = false;
    bool scheduledSearchFlag = false;
    bool hasObserver = true;
    bool hasNotifier = true;
    std::atomic<bool> cancelled = false;

    // Each of these says yes while it is empty.
    std::function<bool(const IContainerItemAttributes&)> accept;
    std::function<bool(const std::wstring& path, bool isFolder, bool isOwnPath)> traversable;
    std::function<bool(const Ptr<IContainer>&)> inScope;
    std::function<bool(const Ptr<IContainerItem>&)> wantsToken;

    /// Runs first in each call into the host, with the operation's name and on the caller's thread.
    /// It may throw, block or cancel; an operation that can fail returns its failure.
    std::function<HRESULT(std::string_view operation)> onCall;
    /// Runs on the content thread before an item is searched.
    std::function<void(const Ptr<IContainerItem>&, bool flag)> onSearchItem;
};

/// What the test host was told.
struct TestHostRecord {
    using Message = std::pair<MessageKind, std::wstring>;

    CTestList results;
    Recorded<std::wstring> searched;    ///< The path of each item that a content searcher got.
    Recorded<std::wstring> unreadable;  ///< Those of them whose content could not be read.
    Recorded<Message> messages;
    Recorded<Ptr<IContainerFile>> notifiedItems;
    Recorded<std::wstring> endedGroups;
    Recorded<CNotifyParms> locations;
    Recorded<CNotifyParmsFileProgress> progress;
    std::atomic<int> finishedFiles = 0;
    std::atomic<int> searchersMade = 0;
};

/// The one host of the tests: every object that a search or a listing needs. It hands its locations
/// over one to a batch.
class CTestHost final : public TestHostOptions,
                        public TestHostRecord,
                        public IResultMgr,
                        public ITraverseMgr,
                        public ISearchSettings,
                        public IRunningStatus,
                        private IObserver,
                        private ISearchNotifier,
                        private ITraverseData,
                        private IContainerItemList {
public:
    /// With an entry object of its own.
    CTestHost();
    explicit CTestHost(Ptr<IPathmoorLibData> shared) : library(std::move(shared)) {}

    /// Searches `inclusions`, after adding `root` to them unless it is empty.
    HRESULT Search(const std::wstring& root = L"");
    HRESULT SearchItems(ItemVector items, IWorkProgress* parent = nullptr);
    /// The children of a container, in the order in which it delivers them.
    ItemVector List(const Ptr<IContainer>& container, HRESULT* result = nullptr);

    /// The sorted paths of the results; those below `root` are given from there.
    std::vector<std::wstring> ResultPaths(const std::wstring& root = L"") const;

    /// Runs `onCall`.
    HRESULT Called(std::string_view operation) const { return onCall ? onCall(operation) : S_OK; }

    void SetOnePhaseSearch(bool onePhase) override;
    bool IsOnePhaseSearch() override { return Answer(__func__, mode == ScheduleMode::kImmediate); }
    bool GetImmediateSearchFlag() override { return Answer(__func__, immediateSearchFlag); }
    bool GetScheduledSearchFlag() override { return Answer(__func__, scheduledSearchFlag); }
    SearchType GetSearchType() override { return Answer(__func__, searchType); }
    IObserver* GetObserver() override;
    void EndLocationGroup(const std::wstring& key) override;
    HRESULT GetInclusionBatch(LocationVector& batch, IRunningStatus* status) override;
    HRESULT GetExclusionBatch(LocationVector& batch, IRunningStatus* status) override;
    FilterVector GetInclusionFilters() override { return Answer(__func__, inclusionFilters); }
    FilterVector GetExclusionFilters() override { return Answer(__func__, exclusionFilters); }
    bool WantsItemToken(const Ptr<IContainerItem>& item) override;
    HRESULT CreateContentSearcher(Ptr<IContentSearcher>& searcher) override;
    HRESULT GetTraverseData(Ptr<ITraverseData>& data) override;
    Ptr<ISearchNotifier> GetNotifier() override;
    bool IsContainerInScope(const Ptr<IContainer>& container) override;
    ScheduleMode GetScheduleMode() override { return Answer(__func__, mode.load()); }

    HRESULT GetMatchingPaths(const std::wstring& folder, LocationVector& wanted) override;
    bool IsPathTraversable(const std::wstring& path, bool isFolder, bool isOwnPath) override;
    bool AcceptItem(IContainer* container, const Ptr<IContainerItemAttributes>& item) override;
    bool IsRecursive() override { return Answer(__func__, recursive); }
    bool FollowReparsePoints() override { return Answer(__func__, followReparsePoints); }
    bool FollowShortcuts() override { return Answer(__func__, followShortcuts); }
    bool SearchShortcutTargets() override { return Answer(__func__, searchShortcutTargets); }
    bool GetTraverseFlag() override { return Answer(__func__, false); }
    bool SkipHiddenSystemReparsePoints() override;
    uint64_t GetSecondProgressCount() override { return Answer(__func__, 2); }
    uint64_t GetFirstProgressCount() override { return Answer(__func__, 1); }
    bool ShouldStop() override;
    Ptr<IResultSource> GetResultSource() override { return Answer(__func__, resultSource); }

    int32_t GetMaxThreads() const override { return Answer(__func__, maxThreads); }
    int32_t GetMaxDepth() const override { return Answer(__func__, maxDepth); }
    uint64_t GetDeferredLimit() const override { return Answer(__func__, deferredLimit); }
    Ptr<ISortSpec> GetSortSpec() const override { return Answer(__func__, sortSpec); }

    bool IsCancelled() override;

    Ptr<IPathmoorLibData> library;

private:
    template <class T>
    T Answer(std::string_view operation, T answer) const
    {
        Called(operation);
        return answer;
    }

    HRESULT Notify(const void* sender, NotifyCode code) override;
    HRESULT NotifyWithParms(const void* sender, NotifyCode code,
                            const Ptr<IUnknownParms>& parms) override;
    void AddMessage(MessageKind kind, const std::wstring& text) override;
    void AddNotifiedItem(const Ptr<IContainerFile>& item) override;
    HRESULT GetCompositeContainer(const Ptr<IMoniker>& moniker, IWorkProgress* parent,
                                  Ptr<IContainer>& container) override;
    void AddContainerItem(IContainer* container, const Ptr<IContainerItem>& item) override;
    void AddItem(const Ptr<IContainerItem>& item) override { AddContainerItem(nullptr, item); }
    void Clear() override { results.Clear(); }

    size_t m_nextInclusion = 0;
    size_t m_nextExclusion = 0;
};

constexpr ScheduleMode kAllModes[] = {ScheduleMode::kScheduler, ScheduleMode::kImmediate,
                                      ScheduleMode::kDeferred};

}  // namespace pathmoor::test
