#include "cli/result_mgr.h"

#include <boost/make_shared.hpp>

#include "cli/content_searcher.h"
#include "cli/failure.h"
#include "cli/file_lister.h"
#include "cli/settings.h"

namespace pathmoor::cli {
namespace {

/// Opens an archive a second time, for the scheduler to extract from while the walk goes on.
class CTraverseData final : public ITraverseData {
public:
    CTraverseData(const Job& job, IPathmoorLibData& library, const CTrail& trail)
        : m_job(job), m_library(library), m_trail(trail)
    {}

    HRESULT GetCompositeContainer(const Ptr<IMoniker>& moniker, IWorkProgress* progress,
                                  Ptr<IContainer>& container) override
    {
        // The walk never comes back to an archive, and the factory would keep a hundred open.
        if (!moniker->IsEqual(std::exchange(m_last, moniker))) {
            m_library.ResetContainerFactory();
        }
        const HRESULT hr = m_library.GetContainer(moniker, progress, container);
        if (FAILED(hr) && !m_job.status.IsCancelled()) {
            m_job.messages.Error(m_trail.Subject(), DescribeResult(hr));
        }
        return hr;
    }

private:
    const Job& m_job;
    IPathmoorLibData& m_library;
    const CTrail& m_trail;
    Ptr<IMoniker> m_last;
};

}  // namespace

CResultMgr::CResultMgr(const Job& job, IPathmoorLibData& library, IObserver* observer)
    : m_job(job),
      m_library(library),
      m_observer(observer),
      m_mode(job.options.mode),
      m_trail(job.locations),
      m_scope(job.options, m_trail, job.messages),
      m_reporter(boost::make_shared<CErrorReporter>(job, m_trail))
{
    for (const Ptr<CLocation>& location : job.locations) {
        location->SetResultMgr(*this);
    }
}

void CResultMgr::Search()
{
    const CLogRegistration log(m_reporter);
    CSettings settings(m_job.options);
    CFileLister lister(m_job);
    // The content searchers print what they find, so they need no result list.
    IContainerItemList* const results = m_job.options.listFiles ? &lister : nullptr;
    const HRESULT hr = m_library.Search(results, this, &settings, &m_job.status);
    if (!m_job.status.IsCancelled()) {
        m_scope.CheckLastListing();
        Check(hr);
        m_reporter->ReportUnexplained();
    }
}

SearchType CResultMgr::GetSearchType()
{
    if (!m_job.options.listFiles) {
        return SearchType::kContent;
    }
    // A search by name is never sorted. An extraction that wants no tokens is one that can be.
    return m_job.options.sortColumn == SortColumn::kNone ? SearchType::kNameOnly
                                                         : SearchType::kTokenExtraction;
}

HRESULT CResultMgr::CreateContentSearcher(Ptr<IContentSearcher>& searcher)
{
    searcher = boost::make_shared<CContentSearcher>(m_job);
    return S_OK;
}

HRESULT CResultMgr::GetTraverseData(Ptr<ITraverseData>& data)
{
    data = boost::make_shared<CTraverseData>(m_job, m_library, m_trail);
    return S_OK;
}

HRESULT CResultMgr::GetInclusionBatch(LocationVector& batch, IRunningStatus* /*status*/)
{
    batch.assign(m_job.locations.begin(), m_job.locations.end());
    return std::exchange(m_gaveLocations, true) ? S_FALSE : S_OK;
}

void CResultMgr::EndLocationGroup(const std::wstring& /*key*/)
{
    m_scope.CheckLastListing();
    m_trail.NextLocation();
}

bool CResultMgr::IsContainerInScope(const Ptr<IContainer>& container)
{
    return m_scope.Enters(*container);
}

bool CResultMgr::AcceptItem(IContainer* container, const Ptr<IContainerItemAttributes>& entry)
{
    return m_scope.Takes(*container, *entry);
}

// Most searches have one location, and are spared a shared count for each file.
Ptr<IResultSource> CResultMgr::GetResultSource()
{
    return m_trail.Location() == m_job.locations.front() ? nullptr : m_trail.Location();
}

}  // namespace pathmoor::cli
