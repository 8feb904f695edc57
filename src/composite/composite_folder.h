#pragma once

#include "composite/container_composite.h"
#include "containers/container_base.h"

namespace pathmoor {

/// The root of a composite file, or a folder in it. Its moniker is the composite's and one more
/// entry, whose text is the folder's whole path inside the file. Any thread may use it.
class CContainerCompositeFolder final : public CContainerBase {
public:
    /// Use `CreateCompositeFolder`.
    CContainerCompositeFolder(Ptr<CContainerComposite> composite, const Ptr<IMonikerEntry>& entry);

    uint32_t GetItemType() const override { return ItemKind::kCompositeContainer; }

    /// The sink gets the children when the listing is over and the composite's lock is free: it may
    /// wait for threads that need that lock. It also gets those of a listing that failed.
    HRESULT EnumerateItems(IContainerItemList* sink, ITraverseMgr* manager,
                           const Ptr<IPathmoorLibData>& library) override;
    HRESULT GetAccessToken(const Ptr<IContainerItem>& item, Ptr<IAccessToken>* token,
                           ITokenExtractParms* parms, IWorkProgress* progress) override;
    HRESULT GetItemAttributes(const std::wstring& key,
                              Ptr<IContainerItemAttributes>& attributes) override;
    HRESULT GetAccessTokens(const ItemVector& items, IItemTokenList* tokens,
                            ITokenExtractParms* parms, IWorkProgress* progress) override;
    AccessType GetAccessType() override { return m_composite->GetAccessType(); }
    bool IsAvailable() override { return m_composite->GetInterpreter() != nullptr; }

    /// The folder of the same composite file that `entry` names.
    Ptr<IContainer> CreateSubFolder(const Ptr<IMonikerEntry>& entry) const;
    const Ptr<CContainerComposite>& GetComposite() const { return m_composite; }

private:
    /// One listing in progress.
    struct Listing {
        ITraverseMgr& manager;
        const Ptr<IPathmoorLibData>& library;
        std::wstring path{};
        ItemVector children{};
    };

    Ptr<IMoniker> GetHolderMoniker() const override { return m_composite->GetOwnMoniker(); }

    /// The interpreter has one cursor, so every operation sets it first.
    void SelectThisFolder() const;
    template <class Operation>
    HRESULT InThisFolder(Operation operation) const;

    HRESULT EnumerateCompositeFolder(Listing& listing);
    /// Takes the locations that a listed folder covers off `pending`.
    void ListFolders(Listing& listing, LocationVector& pending) const;
    void ListMembers(Listing& listing);
    void ListMember(Listing& listing, const Ptr<IContainerItemAttributes>& member);

    const Ptr<CContainerComposite> m_composite;
};

Ptr<CContainerCompositeFolder> CreateCompositeFolder(Ptr<CContainerComposite> composite,
                                                     const Ptr<IMonikerEntry>& entry);

/// The folder with that path and key, which for the file's root are both empty.
Ptr<CContainerCompositeFolder> CreateCompositeRootFolder(Ptr<CContainerComposite> composite,
                                                         std::wstring text, std::wstring key);

}  // namespace pathmoor
