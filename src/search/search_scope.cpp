#include "search/search_scope.h"

#include <algorithm>

#include <boost/make_shared.hpp>

#include "common/guard.h"
#include "common/paths.h"
#include "containers/search_line.h"

namespace pathmoor {
namespace {

constexpr std::wstring_view kSource = L"SearchFunc";

}  // namespace

HRESULT CSearchScope::InitExclusionLists(IResultMgr& resultMgr, IRunningStatus* status)
{
    return ReadOnce(m_exclusions, resultMgr, status, &IResultMgr::GetExclusionBatch,
                    &IResultMgr::GetExclusionFilters);
}

HRESULT CSearchScope::InitInclusionLists(IResultMgr& resultMgr, IRunningStatus* status)
{
    return ReadOnce(m_inclusions, resultMgr, status, &IResultMgr::GetInclusionBatch,
                    &IResultMgr::GetInclusionFilters);
}

bool CSearchScope::IsPathIncluded(const std::wstring& path) const
{
    const auto holdsPath = [&](const Ptr<ISearchLocation>& location) {
        return location->MatchPath(path, true, true) == Result::kMatch;
    };
    Ptr<ISearchLine> line;
    const auto matchesPath = [&](const Ptr<ISearchFilter>& filter) {
        if (!line) {
            line = boost::make_shared<CSearchLine>(StripLongPathPrefix(path));
        }
        return filter->MatchLine(line) == Result::kMatch;
    };

    if (m_exclusions && (std::ranges::any_of(m_exclusions->locations, holdsPath) ||
                         std::ranges::any_of(m_exclusions->filters, matchesPath))) {
        return false;
    }
    return !m_inclusions || (std::ranges::any_of(m_inclusions->locations, holdsPath) &&
                             std::ranges::all_of(m_inclusions->filters, matchesPath));
}

/// Keeps nothing of lists that could not be read to their end.
HRESULT CSearchScope::ReadOnce(std::optional<Lists>& lists, IResultMgr& resultMgr,
                               IRunningStatus* status,
                               HRESULT (IResultMgr::*getBatch)(LocationVector&, IRunningStatus*),
                               FilterVector (IResultMgr::*getFilters)())
{
    return Guarded(kSource, [&] {
        if (!lists) {
            LocationVector locations;
            for (LocationVector batch; (resultMgr.*getBatch)(batch, status) == S_OK;) {
                locations.insert(locations.end(), batch.begin(), batch.end());
            }
            lists = Lists{std::move(locations), (resultMgr.*getFilters)()};
        }
        return S_OK;
    });
}

}  // namespace pathmoor
