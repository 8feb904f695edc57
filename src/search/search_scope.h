#pragma once

#include <optional>

#include "pathmoor/search.h"

namespace pathmoor {

/// The host's locations and filters, and the test of a path against them. Each pair of lists is
/// read once, and then kept.
class CSearchScope {
public:
    HRESULT InitExclusionLists(IResultMgr& resultMgr, IRunningStatus* status);
    HRESULT InitInclusionLists(IResultMgr& resultMgr, IRunningStatus* status);

    /// Until the inclusion lists are read, all that is not excluded is included.
    bool IsPathIncluded(const std::wstring& path) const;

private:
    struct Lists {
        LocationVector locations;
        FilterVector filters;
    };

    static HRESULT ReadOnce(std::optional<Lists>& lists, IResultMgr& resultMgr,
                            IRunningStatus* status,
                            HRESULT (IResultMgr::*getBatch)(LocationVector&, IRunningStatus*),
                            FilterVector (IResultMgr::*getFilters)());

    std::optional<Lists> m_exclusions;
    std::optional<Lists> m_inclusions;
};

}  // namespace pathmoor
