#include "search/search_func.h"

#include "common/guard.h"
#include "common/host_services.h"
#include "common/progress_helper.h"
#include "search/scheduler.h"
#include "search/thread_mgr.h"
#include "search/traverse_mgrs.h"

namespace pathmoor {
namespace {

constexpr std::wstring_view kInitStep = L"Initializing search thread mgr";
constexpr std::wstring_view kCloseStep = L"Closing thread mgr";

}  // namespace

CSearchFunc::CSearchFunc() = default;
CSearchFunc::~CSearchFunc() = default;

HRESULT CSearchFunc::Search(IContainerItemList* results, IResultMgr* resultMgr,
                            const Ptr<IPathmoorLibData>& library, ISearchSettings* settings,
                            IRunningStatus* status)
{
    return Guarded(kSource, [&] {
        ThrowIfFailed(InitSearch(resultMgr, results, library, settings, true, status), kInitStep);
        SetPhase(SearchPhase::kWalking);
        const HRESULT walked = TraverseInclusionEntries();
        m_readAhead.reset();
        if (SUCCEEDED(walked)) {
            SetPhase(SearchPhase::kAfterWalk);
            if (const HRESULT hr = SearchDeferredList(); FAILED(hr)) {
                LogErrorMessage(hr, L"Deferred search failed");
            }
        }
        ThrowIfFailed(StopThreads(), kCloseStep);
        return walked;
    });
}

HRESULT CSearchFunc::SearchItemList(IContainerItemTraversableList* items,
                                    IContainerItemList* results, IResultMgr* resultMgr,
                                    const Ptr<IPathmoorLibData>& library, ISearchSettings* settings,
                                    IWorkProgress* parent)
{
    CProgressHelper status(parent);
    const HRESULT hr = Guarded(kSource, [&] {
        ThrowIfFailed(InitSearch(resultMgr, results, library, settings, false, &status), kInitStep);
        const HRESULT searched = SearchMonikerItems(*items, false, nullptr, parent);
        const HRESULT closed = StopThreads();
        ThrowIfFailed(searched, L"Searching contents of files");
        return m_contentPool ? ThrowIfFailed(closed, kCloseStep) : searched;
    });
    m_status = nullptr;
    return hr;
}

HRESULT CSearchFunc::IsPathInScope(IResultMgr* resultMgr, const std::wstring& path,
                                   IRunningStatus* status)
{
    return Guarded(kSource, [&] {
        ThrowIfFailed(m_scope.InitExclusionLists(*resultMgr, status),
                      L"Initializing exclusion lists");
        ThrowIfFailed(m_scope.InitInclusionLists(*resultMgr, status),
                      L"Initializing inclusion lists");
        return m_scope.IsPathIncluded(path) ? S_OK : S_FALSE;
    });
}

HRESULT CSearchFunc::InitSearch(IResultMgr* resultMgr, IContainerItemList* results,
                                const Ptr<IPathmoorLibData>& library, ISearchSettings* settings,
                                bool releaseUnmatchedTokens, IRunningStatus* status)
{
    m_observer = resultMgr->GetObserver();
    m_library = library;
    m_results = results;
    m_resultMgr = resultMgr;
    m_status = status;
    m_settings = settings;
    m_mode = resultMgr->GetScheduleMode();
    m_traverseMgr = std::make_unique<CInterruptibleTraverseMgr>(
        *status, dynamic_cast<ITraverseMgr&>(*resultMgr));

    return Guarded(kSource, [&] {
        ChooseItemOperation();
        if (!m_operation) {
            return S_OK;
        }
        MakeFileQueue();
        return ThrowIfFailed(MakeContentPool(releaseUnmatchedTokens), kInitStep);
    });
}

void CSearchFunc::ChooseItemOperation()
{
    const SearchType type = m_resultMgr->GetSearchType();
    m_deliverFoundFolders = type != SearchType::kContent;
    if (type == SearchType::kContent) {
        m_operation = std::bind_front(&CSearchFunc::QueueContentSearch, this);
    } else if (type == SearchType::kTokenExtraction) {
        m_operation = [this](const auto& container, const auto& item, bool /*flag*/) {
            return ExtractItemToken(container, item);
        };
    }
}

void CSearchFunc::MakeFileQueue()
{
    if (m_mode == ScheduleMode::kScheduler) {
        m_scheduler = std::make_unique<CSearchScheduler>(
            m_resultMgr, m_status, m_settings->GetDeferredLimit(), m_operation,
            std::bind_front(&CSearchFunc::PreGetFiles, this));
    } else if (m_mode == ScheduleMode::kDeferred) {
        m_deferredList = std::make_unique<CContainerItemList>();
    }
}

HRESULT CSearchFunc::MakeContentPool(bool releaseUnmatchedTokens)
{
    ContentSearchContext context{
        .resultMgr = m_resultMgr,
        .results = m_results,
        .observer = m_observer,
        .status = m_status,
        .masterLog = boost::dynamic_pointer_cast<IMasterLog>(GetLog()),
        .releaseUnmatchedTokens = releaseUnmatchedTokens,
    };
    m_contentPool =
        std::make_unique<CSearchThreadMgr>(std::move(context), static_cast<INotifyAddItem*>(this));
    return m_contentPool->Init(m_settings->GetMaxThreads());
}

void CSearchFunc::SetPhase(SearchPhase phase)
{
    m_phase = phase;
    if (m_contentPool) {
        m_contentPool->SetPhase(phase);
    }
}

HRESULT CSearchFunc::StopThreads()
{
    if (m_scheduler) {
        m_scheduler->Shutdown();
    }
    return m_contentPool ? m_contentPool->Shutdown() : S_OK;
}

/// A file that the pool refuses is in the log, and does not end its list.
HRESULT CSearchFunc::QueueContentSearch(const Ptr<IContainer>& container,
                                        const Ptr<IContainerItem>& item, bool flag)
{
    m_contentPool->SearchFile(container, item, flag);
    return S_OK;
}

}  // namespace pathmoor
