#pragma once

// The moniker of a shell folder at any depth is one entry: its display path, with its absolute
// parsing name as the key.

#include "containers/container_base.h"
#include "platform/shell.h"

namespace pathmoor {

/// A folder of the shell's namespace. It holds no shell object, so any thread may use it.
class CContainerShellFolder final : public CContainerBase {
public:
    /// `parent` is the container that listed it, and null for one that was not listed.
    CContainerShellFolder(const Ptr<IContainer>& parent, std::wstring name,
                          const std::wstring& key);

    /// Folders are delivered only as containers, never as found items. S_FALSE at the end.
    HRESULT EnumerateItems(IContainerItemList* sink, ITraverseMgr* manager,
                           const Ptr<IPathmoorLibData>& library) override;
    /// The token holds the item's stream.
    HRESULT GetAccessToken(const Ptr<IContainerItem>& item, Ptr<IAccessToken>* token,
                           ITokenExtractParms* parms, IWorkProgress* progress) override;
    HRESULT GetItemAttributes(const std::wstring& key,
                              Ptr<IContainerItemAttributes>& attributes) override;
    HRESULT GetAccessTokens(const ItemVector& items, IItemTokenList* tokens,
                            ITokenExtractParms* parms, IWorkProgress* progress) override;
    std::wstring GetName() const override { return m_name; }

private:
    HRESULT GetThisShellItem(ComPtr<IShellItem>& item) const;
    void ListChild(IShellItem& child, bool isRecursive, IContainerItemList& sink,
                   ITraverseMgr& manager);
    HRESULT CreateSubShellFolder(const IContainerItemAttributes& attributes,
                                 Ptr<IContainer>& folder);

    const std::wstring m_name;
};

HRESULT CreateRootShellFolder(IShellItem& item, Ptr<IContainer>& root);

/// The folder is not looked for until it is used.
HRESULT CreateRootShellFolderFromEntry(const IMonikerEntry& entry, Ptr<IContainer>& root);

}  // namespace pathmoor
