#pragma once

#include "containers/container_base.h"

namespace pathmoor {

/// The search root for a location that names a file: a container whose only child is that file.
class CContainerDirSingleFile final : public CContainerBase {
public:
    /// `item` is a file item of `folder`, which makes its token.
    CContainerDirSingleFile(Ptr<IContainer> folder, Ptr<IContainerItem> item);

    uint64_t GetMemorySize() const override;

    HRESULT EnumerateItems(IContainerItemList* sink, ITraverseMgr* manager,
                           const Ptr<IPathmoorLibData>& library) override;
    HRESULT GetAccessToken(const Ptr<IContainerItem>& item, Ptr<IAccessToken>* token,
                           ITokenExtractParms* parms, IWorkProgress* progress) override;
    /// The one file's, whatever the key.
    HRESULT GetItemAttributes(const std::wstring& key,
                              Ptr<IContainerItemAttributes>& attributes) override;
    /// Empties `tokens`, and serves only the first item.
    HRESULT GetAccessTokens(const ItemVector& items, IItemTokenList* tokens,
                            ITokenExtractParms* parms, IWorkProgress* progress) override;
    AccessType GetAccessType() override { return m_folder->GetAccessType(); }
    std::wstring GetName() const override { return m_attributes->GetName(); }
    /// The path of the file itself.
    HRESULT GetSearchPath(std::wstring& path) override;

private:
    const Ptr<IContainer> m_folder;
    const Ptr<IContainerItem> m_item;
    const Ptr<IContainerItemAttributes> m_attributes;  ///< The same object as m_item.
};

}  // namespace pathmoor
