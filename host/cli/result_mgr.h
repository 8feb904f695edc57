#pragma once

#include "cli/error_reporter.h"
#include "cli/job.h"
#include "cli/scope.h"

namespace pathmoor::cli {

/// One search, as the library sees it: every question of the library arrives here, and is passed
/// on to the piece that knows the answer.
class CResultMgr final : public IResultMgr, public ITraverseMgr {
public:
    /// `observer` may be null. Make it on the thread that calls `Search`.
    CResultMgr(const Job& job, IPathmoorLibData& library, IObserver* observer);

    /// Runs the search to its end. Throws `CFailure` when it fails as a whole.
    void Search();

    // What is searched for, and when.
    SearchType GetSearchType() override;
    ScheduleMode GetScheduleMode() override { return m_mode; }
    void SetOnePhaseSearch(bool /*onePhase*/) override { m_mode = ScheduleMode::kImmediate; }
    bool IsOnePhaseSearch() override { return m_mode == ScheduleMode::kImmediate; }
    bool GetImmediateSearchFlag() override { return false; }
    bool GetScheduledSearchFlag() override { return false; }
    bool WantsItemToken(const Ptr<IContainerItem>& /*item*/) override { return false; }
    HRESULT CreateContentSearcher(Ptr<IContentSearcher>& searcher) override;
    HRESULT GetTraverseData(Ptr<ITraverseData>& data) override;

    // Where.
    HRESULT GetInclusionBatch(LocationVector& batch, IRunningStatus* status) override;
    HRESULT GetExclusionBatch(LocationVector&, IRunningStatus*) override { return S_FALSE; }
    FilterVector GetInclusionFilters() override { return {}; }
    FilterVector GetExclusionFilters() override { return {}; }
    void EndLocationGroup(const std::wstring& key) override;
    bool IsContainerInScope(const Ptr<IContainer>& container) override;

    // What a listing delivers.
    bool AcceptItem(IContainer* container, const Ptr<IContainerItemAttributes>& entry) override;
    Ptr<IResultSource> GetResultSource() override;
    HRESULT GetMatchingPaths(const std::wstring&, LocationVector&) override { return S_OK; }
    bool IsPathTraversable(const std::wstring&, bool, bool) override { return true; }
    bool IsRecursive() override { return true; }
    bool FollowReparsePoints() override { return m_job.options.followLinks; }
    bool FollowShortcuts() override { return m_job.options.followLinks; }
    bool SearchShortcutTargets() override { return m_job.options.followLinks; }
    bool SkipHiddenSystemReparsePoints() override { return false; }
    bool GetTraverseFlag() override { return false; }
    bool ShouldStop() override { return m_job.status.IsCancelled(); }

    // Who hears of it.
    IObserver* GetObserver() override { return m_observer; }
    Ptr<ISearchNotifier> GetNotifier() override { return m_reporter; }
    uint64_t GetFirstProgressCount() override { return 0; }
    uint64_t GetSecondProgressCount() override { return 0; }

private:
    const Job& m_job;
    IPathmoorLibData& m_library;
    IObserver* const m_observer;
    std::atomic<ScheduleMode> m_mode;
    bool m_gaveLocations = false;
    CTrail m_trail;
    CScope m_scope;
    const Ptr<CErrorReporter> m_reporter;
};

}  // namespace pathmoor::cli
