#pragma once

// One opened composite file. Who holds whom:
//
//   folders, member streams -> composite -> interpreter -> extension
//                              composite -> its own token, which for a nested file is a copy or a
//                                           member stream of the outer composite
//
// One recursive lock serves the composite, its folders and its member streams, and every call into
// the extension runs under it. The extension is closed only when nothing is left that could call
// it. Locks are taken in this order, and never against it:
//
//   container factory or bookmark -> nested composite -> outer composite -> an item's lock
//
// So whoever holds an item's lock must not read or release a member stream, or ask for a token.

#include <mutex>
#include <string_view>

#include <boost/enable_shared_from_this.hpp>

#include "composite/composite_interpreter.h"
#include "pathmoor/container.h"

namespace pathmoor {

/// As an item it stands for the composite file. Its folders do the listing.
class CContainerComposite final : public IContainerItem,
                                  public IContainerItemAttributes,
                                  public ITokenizableItem,
                                  public boost::enable_shared_from_this<CContainerComposite> {
public:
    static constexpr std::wstring_view kSource = L"ContainerComposite";

    /// Use `CreateCompositeContainer`.
    CContainerComposite(Ptr<IMoniker> parentMoniker, const Ptr<IMonikerEntry>& entry);

    /// Gets the file from `parent`, has the interpreter open it, and gives its root folder. Null
    /// `attributes` are fetched from the parent. Does nothing when the file is open already.
    HRESULT Open(const Ptr<IContainer>& parent, const Ptr<ICompositeInterpreter>& interpreter,
                 Ptr<IContainer>& root, const Ptr<IContainerItemAttributes>& attributes,
                 IWorkProgress* progress);

    HRESULT GetMemberAttributes(const std::wstring& key, Ptr<IContainerItemAttributes>& attributes);
    /// Succeeds only with a token. `token` and `progress` may be null.
    HRESULT GetMemberToken(const Ptr<IContainerItem>& item, Ptr<IAccessToken>* token,
                           ITokenExtractParms* parms, IWorkProgress* progress);
    /// After a cancel, the list gets nothing and the result is S_OK.
    HRESULT GetMemberTokens(const ItemVector& items, IItemTokenList* tokens,
                            ITokenExtractParms* parms, IWorkProgress* progress);

    /// Finds the item whose content serves a sub item. When that is a member, which may be one of
    /// an outer file, `owner` becomes its composite. `root` stays empty when there is none.
    HRESULT CreateRootItem(const IContainerItemAttributes& item, Ptr<CContainerComposite>& owner,
                           Ptr<IContainerItem>& root);
    /// One call of the interpreter, under the lock.
    HRESULT ExtractFiles(const ExtractFileVector& files, ITokenExtractParms* parms,
                         IWorkProgress* progress);

    CQVCriticalSection& GetLock() { return m_lock; }
    /// Null before the open. Use it under the lock.
    ICompositeInterpreter* GetInterpreter() const { return m_interpreter.get(); }
    /// The parent's moniker, and the file's entry.
    const Ptr<IMoniker>& GetOwnMoniker() const { return m_moniker; }
    const Ptr<IContainer>& GetParent() const { return m_parent; }

    uint32_t GetItemType() const override { return ItemKind::kCompositeContainer; }
    Ptr<IMoniker> GetMoniker() const override { return m_parentMoniker; }
    uint64_t GetMemorySize() const override { return 0; }

    std::wstring GetName() const override { return m_moniker->GetLastEntry()->GetText(); }
    uint64_t GetSize() const override;
    FILETIME GetModifiedTime() const override;
    FILETIME GetCreatedTime() const override;
    FILETIME GetAccessedTime() const override;
    bool IsFolder() const override { return true; }
    /// The origin of the token; `kNone` without one.
    AccessType GetAccessType() const override;
    std::wstring GetFileName() const override;
    std::wstring GetFolder() const override;
    /// A host may give the entry no key; the file is then found by its name.
    std::wstring GetKey() const override;
    DWORD GetFileAttributes() const override { return 0; }
    uint32_t GetCompositeAttributes() const override;
    int64_t GetBlockKey() const override { return kNoBlockKey; }
    bool HasCompositeFlag() const override { return false; }
    std::wstring GetExtraInfo() const override;
    void SetResultSource(const Ptr<IResultSource>& source) override;
    Ptr<IResultSource> GetResultSource() const override;
    void SetTextSearchable(bool /*searchable*/) override {}
    bool IsTextSearchable() const override { return false; }
    Ptr<IContainerItemAttributes> Clone() const override;

    /// The token that the interpreter opened lives on, whatever takes its place.
    void SetAccessToken(const Ptr<IAccessToken>& token) override;
    Ptr<IAccessToken> GetAccessToken() const override;
    bool HasAccessToken() const override { return GetAccessToken() != nullptr; }

private:
    HRESULT CreateTokenList(const Ptr<IContainerItem>& item, Ptr<IAccessToken>* token,
                            ITokenExtractParms* parms, IWorkProgress* progress);
    HRESULT CheckTokens(const ItemVector& items, IItemTokenList* tokens, ITokenExtractParms* parms,
                        IWorkProgress* progress);
    HRESULT CreateOuterRootItem(Ptr<CContainerComposite>& owner, Ptr<IContainerItem>& root);

    // The fields are released from the last to the first: the extension closes the file while the
    // tokens still keep it. All but m_token stay as the open leaves them.
    Ptr<IAccessToken> m_openedToken;
    /// A leaf, so that the walk can ask for the access type while an extraction holds m_lock.
    mutable std::mutex m_tokenMutex;
    Ptr<IAccessToken> m_token;  ///< Guarded by m_tokenMutex.
    Ptr<IContainerItemAttributes> m_attributes;
    const Ptr<IMoniker> m_moniker;
    const Ptr<IMoniker> m_parentMoniker;
    Ptr<IMoniker> m_rootMoniker;  ///< That of the root folder.
    Ptr<IContainer> m_parent;
    CQVCriticalSection m_lock;
    Ptr<ICompositeInterpreter> m_interpreter;
};

/// A composite that is not open yet, for the file that `entry` names below `parentMoniker`.
Ptr<CContainerComposite> CreateCompositeContainer(Ptr<IMoniker> parentMoniker,
                                                  const Ptr<IMonikerEntry>& entry);

/// A copy of `base` that ends in the entry.
Ptr<IMoniker> ExtendMoniker(const IMoniker& base, const Ptr<IMonikerEntry>& entry);

}  // namespace pathmoor
