/*
 * Answers the manager's questions by handing each call, with its arguments unchanged, to the inner
 * manager and returning what that says. A derived class overrides just the questions it wants to
 * watch or change, and calls the version here for the inner answer, as `CForwardContainerList`
 * does. No answer is kept, so there is no state beyond the reference.
 */
#pragma once

#include "pathmoor/container.h"

namespace pathmoor {

/// Passes every question on to another manager, which outlives it.
class CForwardingTraverseMgr : public ITraverseMgr {
public:
    explicit CForwardingTraverseMgr(ITraverseMgr& inner) : m_inner(inner) {}

    // `locations` goes through by reference, so what the inner manager writes lands in the
    // caller's vector.
    HRESULT GetMatchingPaths(const std::wstring& folder, LocationVector& locations) override
    {
        return m_inner.GetMatchingPaths(folder, locations);
    }

    bool IsPathTraversable(const std::wstring& path, bool isFolder, bool isOwnPath) override
    {
        return m_inner.IsPathTraversable(path, isFolder, isOwnPath);
    }

    bool AcceptItem(IContainer* container, const Ptr<IContainerItemAttributes>& attributes) override
    {
        return m_inner.AcceptItem(container, attributes);
    }

    bool SkipHiddenSystemReparsePoints() override
    {
        return m_inner.SkipHiddenSystemReparsePoints();
    }

    bool IsRecursive() override { return m_inner.IsRecursive(); }
    bool FollowReparsePoints() override { return m_inner.FollowReparsePoints(); }
    bool FollowShortcuts() override { return m_inner.FollowShortcuts(); }
    bool SearchShortcutTargets() override { return m_inner.SearchShortcutTargets(); }
    bool GetTraverseFlag() override { return m_inner.GetTraverseFlag(); }
    uint64_t GetSecondProgressCount() override { return m_inner.GetSecondProgressCount(); }
    uint64_t GetFirstProgressCount() override { return m_inner.GetFirstProgressCount(); }
    // Asked anew each time, so an answer that changes during the walk gets through.
    bool ShouldStop() override { return m_inner.ShouldStop(); }
    Ptr<IResultSource> GetResultSource() override { return m_inner.GetResultSource(); }

private:
    ITraverseMgr& m_inner;
};

}  // namespace pathmoor
