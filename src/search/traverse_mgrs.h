#pragma once

#include <utility>

#include "platform/text.h"
#include "search/forwarding_traverse_mgr.h"
#include "search/search_func.h"

namespace pathmoor {

/// The host's manager, but stopped by the search's cancel question.
class CSearchFunc::CInterruptibleTraverseMgr final : public CForwardingTraverseMgr {
public:
    CInterruptibleTraverseMgr(IRunningStatus& status, ITraverseMgr& inner)
        : CForwardingTraverseMgr(inner), m_status(status)
    {}

    bool ShouldStop() override { return m_status.IsCancelled(); }

private:
    IRunningStatus& m_status;
};

/// Lists one level of a location: every sub-container, and the files that have the wanted name.
class CSearchFunc::CContainerTraversalMgr final : public CForwardingTraverseMgr {
public:
    CContainerTraversalMgr(std::wstring wantedName, ITraverseMgr& inner)
        : CForwardingTraverseMgr(inner), m_wantedName(std::move(wantedName))
    {}

    HRESULT GetMatchingPaths(const std::wstring& /*folder*/, LocationVector& /*locations*/) override
    {
        return S_OK;
    }

    bool IsPathTraversable(const std::wstring& /*path*/, bool /*isFolder*/,
                           bool /*isOwnPath*/) override
    {
        return true;
    }

    bool AcceptItem(IContainer* /*container*/,
                    const Ptr<IContainerItemAttributes>& attributes) override
    {
        return EqualsNoCase(attributes->GetName(), m_wantedName);
    }

    bool IsRecursive() override { return true; }
    uint64_t GetSecondProgressCount() override { return 0; }
    uint64_t GetFirstProgressCount() override { return 0; }

private:
    const std::wstring m_wantedName;
};

}  // namespace pathmoor
