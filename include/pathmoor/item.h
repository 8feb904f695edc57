#pragma once

// Items, which containers list. One object offers several of these interfaces; a cast leads from
// one to the next.

#include "pathmoor/access_token.h"
#include "pathmoor/moniker.h"

namespace INTERNAL_IFC {

/// The bits of `IContainerItem::GetItemType`.
namespace ItemKind {

constexpr uint32_t kFile = 1;
constexpr uint32_t kContainer = 2;
/// A folder that is reported as a result, as against one that is walked.
constexpr uint32_t kFoundFolder = 4;
/// Selects one of the three above.
constexpr uint32_t kBasicMask = 15;
constexpr uint32_t kInComposite = 16;
/// Added by `IContainerFactory::GetItem`.
constexpr uint32_t kLookedUp = 32;

constexpr uint32_t kCompositeMember = kInComposite | kFile;
constexpr uint32_t kCompositeContainer = kInComposite | kContainer;

}  // namespace ItemKind

/// What an interpreter says about a member of a composite file.
namespace CompositeItemFlags {

constexpr uint32_t kExtractToMemory = 1;
constexpr uint32_t kFolder = 2;
/// The member lies inside another member, as an attachment does.
constexpr uint32_t kSubItem = 4;
/// The member is not to be opened as a composite file of its own.
constexpr uint32_t kNotNested = 8;

}  // namespace CompositeItemFlags

/// The block key of an item that is extracted on its own, or not at all.
constexpr int64_t kNoBlockKey = -1;

/// Every item and every container.
class IContainerItem {
public:
    virtual ~IContainerItem() = default;
    /// `ItemKind` bits.
    virtual uint32_t GetItemType() const = 0;
    /// The moniker of the container that holds the item. Empty for folder, single-file, shell and
    /// device containers, whose own moniker is `IContainer::GetMoniker`.
    virtual Ptr<IMoniker> GetMoniker() const = 0;
    /// An estimate in bytes.
    virtual uint64_t GetMemorySize() const = 0;
};

using ItemVector = std::vector<Ptr<IContainerItem>>;

/// Where a found item came from. The host's.
class IResultSource {
public:
    virtual ~IResultSource() = default;
    /// The result manager whose content searchers handle the item. Asked on content threads.
    virtual HRESULT GetResultMgr(Ptr<IResultMgr>& manager) = 0;
    virtual std::wstring GetName() const = 0;
    virtual uint32_t GetSourceId() const = 0;
    /// For the host's own use.
    virtual bool QueryFlagA() const = 0;
    /// For the host's own use.
    virtual bool QueryFlagB() const = 0;
};

/// Times are UTC.
class IContainerItemAttributes {
public:
    virtual ~IContainerItemAttributes() = default;
    /// The name as the container lists it: inside a composite file, folder and file name.
    virtual std::wstring GetName() const = 0;
    virtual uint64_t GetSize() const = 0;
    virtual FILETIME GetModifiedTime() const = 0;
    virtual FILETIME GetCreatedTime() const = 0;
    virtual FILETIME GetAccessedTime() const = 0;
    virtual bool IsFolder() const = 0;
    virtual AccessType GetAccessType() const = 0;
    /// The last component of the name.
    virtual std::wstring GetFileName() const = 0;
    /// The folder inside a composite file, with its backslash; empty for other items.
    virtual std::wstring GetFolder() const = 0;
    /// What finds the item again in its container.
    virtual std::wstring GetKey() const = 0;
    /// FILE_ATTRIBUTE bits.
    virtual DWORD GetFileAttributes() const = 0;
    /// `CompositeItemFlags` bits.
    virtual uint32_t GetCompositeAttributes() const = 0;
    /// Members of a composite file with the same block key are extracted together.
    virtual int64_t GetBlockKey() const = 0;
    /// Whether `CompositeItemFlags::kExtractToMemory` is set.
    virtual bool HasCompositeFlag() const = 0;
    /// A text to store with the item, for `IContainerFactory::CreateItemFromData`.
    virtual std::wstring GetExtraInfo() const = 0;
    virtual void SetResultSource(const Ptr<IResultSource>& source) = 0;
    virtual Ptr<IResultSource> GetResultSource() const = 0;
    virtual void SetTextSearchable(bool searchable) = 0;
    /// False for a composite file whose members are searched in its place.
    virtual bool IsTextSearchable() const = 0;
    virtual Ptr<IContainerItemAttributes> Clone() const = 0;
    /// An estimate in bytes.
    virtual uint64_t GetMemorySize() const = 0;
};

/// Attributes that can follow a rename. `IContainerModifiable` renames the file itself.
class IContainerItemAttributesModifiable {
public:
    virtual ~IContainerItemAttributesModifiable() = default;
    virtual void Rename(const std::wstring& name) = 0;
    /// The tick count of the last rename; 0 when there was none.
    virtual uint64_t GetRenameTime() const = 0;
};

/// An item that keeps its access token.
class ITokenizableItem {
public:
    virtual ~ITokenizableItem() = default;
    /// Null lets go of the token.
    virtual void SetAccessToken(const Ptr<IAccessToken>& token) = 0;
    virtual Ptr<IAccessToken> GetAccessToken() const = 0;
    virtual bool HasAccessToken() const = 0;
};

/// An item whose content may be reached through the token of the item that contains it.
class ITokenizableSubItem {
public:
    virtual ~ITokenizableSubItem() = default;
    virtual void SetParentItem(const Ptr<IContainerItem>& parent) = 0;
    virtual Ptr<IContainerItem> GetParentItem() const = 0;
};

}  // namespace INTERNAL_IFC
