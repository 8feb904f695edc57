#pragma once

#include <atomic>
#include <optional>

#include "containers/container_base.h"
#include "pathmoor/library.h"

namespace pathmoor {

/// A composite file that a listing has found. It is opened when its content is first needed, once,
/// on whichever thread needs it. Its first listing offers the file itself before its content.
///
/// A bookmark outlives the traverse manager of the listing that made it, and so keeps none. An open
/// can be cancelled only by the manager of the call that causes it.
class CContainerCompositeBookmark final : public CContainerBase, public IContainerBookmark {
public:
    /// `parent` holds the file. With `listFileOnlyWhenText`, a file that opens is offered itself
    /// only when its interpreter yields text.
    CContainerCompositeBookmark(const Ptr<IContainer>& parent,
                                const Ptr<IContainerItemAttributes>& attributes,
                                Ptr<IPathmoorLibData> library, bool listFileOnlyWhenText);

    uint32_t GetItemType() const override { return ItemKind::kCompositeContainer; }

    HRESULT OpenBookmarkedComposite(Ptr<IContainer>& container) override;
    Ptr<IContainerItemAttributes> GetBookmarkAttributes() const override { return m_attributes; }
    void SetBookmarksOnly(bool only) override { m_bookmarksOnly = only; }

    HRESULT EnumerateItems(IContainerItemList* sink, ITraverseMgr* manager,
                           const Ptr<IPathmoorLibData>& library) override;
    HRESULT GetAccessToken(const Ptr<IContainerItem>& item, Ptr<IAccessToken>* token,
                           ITokenExtractParms* parms, IWorkProgress* progress) override;
    HRESULT GetItemAttributes(const std::wstring& key,
                              Ptr<IContainerItemAttributes>& attributes) override;
    HRESULT GetAccessTokens(const ItemVector& items, IItemTokenList* tokens,
                            ITokenExtractParms* parms, IWorkProgress* progress) override;
    AccessType GetAccessType() override;
    HRESULT GetSearchPath(std::wstring& path) override;
    bool IsAvailable() override;

    /// Does the open that a listing would do, ahead of it, so that `manager` can cancel it.
    void OpenForListing(ITraverseMgr* manager);

    /// The composite file as an item of its parent; null unless a listing has delivered it.
    Ptr<IContainerItem> GetFileItem() const;

private:
    Ptr<IMoniker> GetHolderMoniker() const override { return m_parent->GetMoniker(); }

    /// `manager` may be null.
    HRESULT Open(ITraverseMgr* manager, Ptr<IContainer>& root);
    HRESULT OpenThroughLibrary(ITraverseMgr* manager);
    void OfferFile(IContainerItemList& sink, ITraverseMgr& manager, IPathmoorLibData& library,
                   bool openFailed);
    void SetFileItem(const Ptr<IContainerItem>& file);

    const Ptr<IContainerItemAttributes> m_attributes;
    const Ptr<IPathmoorLibData> m_library;
    const bool m_listFileOnlyWhenText;
    std::atomic<bool> m_bookmarksOnly = false;
    std::atomic<bool> m_listed = false;

    /// Guards the fields below. It is held for the open, and so comes before the lock of a
    /// composite file that holds this one.
    mutable CQVCriticalSection m_section;
    std::optional<HRESULT> m_openResult;  ///< Empty until the open has been tried.
    Ptr<IContainer> m_root;               ///< Null unless the open succeeded.
    Ptr<IContainerItem> m_fileItem;
};

}  // namespace pathmoor
