#pragma once

#include <atomic>
#include <string>

#include "containers/container_base.h"
#include "pathmoor/lock.h"

namespace pathmoor {

/// A shortcut file or a link (a reparse point) that leads to a folder. A folder container for the
/// target does its work. The target is resolved once; any thread may use the container.
class CContainerShortCut final : public CContainerBase, public IContainerShell {
public:
    /// Use `CreateShortCutContainer`.
    CContainerShortCut(const Ptr<IContainer>& parent, const std::wstring& name);

    HRESULT EnumerateItems(IContainerItemList* sink, ITraverseMgr* manager,
                           const Ptr<IPathmoorLibData>& library) override;
    HRESULT GetAccessToken(const Ptr<IContainerItem>& item, Ptr<IAccessToken>* token,
                           ITokenExtractParms* parms, IWorkProgress* progress) override;
    HRESULT GetItemAttributes(const std::wstring& key,
                              Ptr<IContainerItemAttributes>& attributes) override;
    HRESULT GetAccessTokens(const ItemVector& items, IItemTokenList* tokens,
                            ITokenExtractParms* parms, IWorkProgress* progress) override;
    /// The target's final path.
    HRESULT GetSearchPath(std::wstring& path) override;
    /// Whether the folder exists from which the whole moniker starts. The target is not looked at.
    bool IsAvailable() override;

    bool IsPathInChain(const std::wstring& path) override;

    /// The path of the shortcut or link itself.
    HRESULT GetLinkPath(std::wstring& path) const;
    /// The target's final path: with the `\\?\` prefix, and without a backslash at its end.
    HRESULT GetTargetPath(std::wstring& path);
    /// A new folder container for the target, with this shortcut as its anchor.
    HRESULT GetTargetContainer(Ptr<IContainer>& container);
    bool IsTargetFolder();
    /// The loop guard: whether the target is one of the folders and shortcuts that led here. Paths
    /// are compared as texts, so a link to a root is caught only when it is met a second time.
    bool IsTargetInChain();

private:
    Ptr<IMoniker> GetHolderMoniker() const override { return m_parent->GetMoniker(); }

    std::wstring ResolveTarget() const;
    template <class Operation>
    HRESULT OnTarget(const Operation& operation);

    CQVCriticalSection m_lock;
    /// Written once, under m_lock. Whoever has seen m_isResolved set reads it without the lock.
    std::wstring m_target;
    std::atomic<bool> m_isResolved = false;
};

/// The container's `IsPathInChain`; false when it is null or has no loop guard.
bool IsPathInChainOf(const Ptr<IContainer>& container, const std::wstring& path);

/// For the shortcut file or link `name` in `parent`, which is not null.
Ptr<CContainerShortCut> CreateShortCutContainer(const Ptr<IContainer>& parent,
                                                const std::wstring& name);

}  // namespace pathmoor
