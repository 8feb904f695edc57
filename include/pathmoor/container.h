#pragma once

// Containers, which list items, and the two objects that a listing talks to.

#include "pathmoor/item.h"
#include "pathmoor/location.h"
#include "pathmoor/progress.h"

namespace INTERNAL_IFC {

/// Receives what a listing or a search finds.
class IContainerItemList {
public:
    virtual ~IContainerItemList() = default;
    /// `container`, which holds the item, may be null.
    virtual void AddContainerItem(IContainer* container, const Ptr<IContainerItem>& item) = 0;
    virtual void AddItem(const Ptr<IContainerItem>& item) = 0;
    virtual void Clear() = 0;
};

/// The side of a list by which it is read.
class IContainerItemTraversableList {
public:
    virtual ~IContainerItemTraversableList() = default;
    virtual int32_t GetCount() const = 0;
    /// Null for a released slot.
    virtual Ptr<IContainerItem> GetAt(int32_t index) const = 0;
    /// Lets go of the item. Its slot stays.
    virtual void ReleaseAt(int32_t index) = 0;
};

/// Decides what a listing delivers, and when it stops.
class ITraverseMgr {
public:
    virtual ~ITraverseMgr() = default;
    /// The locations that the search wants below a folder of a composite file.
    virtual HRESULT GetMatchingPaths(const std::wstring& folder, LocationVector& locations) = 0;
    /// Whether a folder or a composite file may be entered; with `isOwnPath`, whether the items of
    /// the container that is being listed are wanted.
    virtual bool IsPathTraversable(const std::wstring& path, bool isFolder, bool isOwnPath) = 0;
    /// Whether the entry is wanted as a found item.
    virtual bool AcceptItem(IContainer* container,
                            const Ptr<IContainerItemAttributes>& attributes) = 0;
    /// Whether sub-folders are delivered as containers.
    virtual bool IsRecursive() = 0;
    /// Whether links to folders are entered.
    virtual bool FollowReparsePoints() = 0;
    /// Whether shortcut (.lnk) files are resolved, and entered when they lead to a folder.
    virtual bool FollowShortcuts() = 0;
    /// Whether the content of a shortcut to a file is that of its target.
    virtual bool SearchShortcutTargets() = 0;
    /// For the host's own use.
    virtual bool GetTraverseFlag() = 0;
    /// Whether links to folders that are both hidden and system are left out.
    virtual bool SkipHiddenSystemReparsePoints() = 0;
    /// Copied into every file-progress notification, also on content threads.
    virtual uint64_t GetSecondProgressCount() = 0;
    /// Copied into every file-progress notification, also on content threads.
    virtual uint64_t GetFirstProgressCount() = 0;
    /// Asked between entries. A search asks its `IRunningStatus` in place of this.
    virtual bool ShouldStop() = 0;
    /// The source to attach to each found item. May be null.
    virtual Ptr<IResultSource> GetResultSource() = 0;
};

/// A folder, a shortcut, a composite file or a folder in one, a shell folder or a device. Each is
/// an `IContainerItem` too. Two containers are the same when their monikers are equal.
class IContainer {
public:
    virtual ~IContainer() = default;
    /// Hands the children that the manager wants to the sink.
    virtual HRESULT EnumerateItems(IContainerItemList* sink, ITraverseMgr* manager,
                                   const Ptr<IPathmoorLibData>& library) = 0;
    /// Makes the token of one of this container's items, and stores it on the item. `token` and
    /// `progress` may be null. Several threads may ask at once, each for its own item.
    virtual HRESULT GetAccessToken(const Ptr<IContainerItem>& item, Ptr<IAccessToken>* token,
                                   ITokenExtractParms* parms, IWorkProgress* progress) = 0;
    /// The attributes of the child with that key.
    virtual HRESULT GetItemAttributes(const std::wstring& key,
                                      Ptr<IContainerItemAttributes>& attributes) = 0;
    /// `GetAccessToken` for many items; a composite file extracts them in one pass.
    virtual HRESULT GetAccessTokens(const ItemVector& items, IItemTokenList* tokens,
                                    ITokenExtractParms* parms, IWorkProgress* progress) = 0;
    /// `kThroughContainer` inside a composite file that is not itself a file on disk.
    virtual AccessType GetAccessType() = 0;
    virtual Ptr<IMoniker> GetMoniker() const = 0;
    virtual std::wstring GetName() const = 0;
    /// The path under which the children are listed and opened.
    virtual HRESULT GetSearchPath(std::wstring& path) = 0;
    /// Whether the container can be listed now.
    virtual bool IsAvailable() = 0;
    /// The container that this one hangs from: for a folder, the shortcut through which it was
    /// reached. Null for a root.
    virtual Ptr<IContainer> GetParent() const = 0;
    virtual Ptr<IContainer> GetSelf() = 0;
};

/// A container that can rename its items.
class IContainerModifiable {
public:
    virtual ~IContainerModifiable() = default;
    virtual bool CanRename(const Ptr<IContainerItem>& item) const = 0;
    /// Renames the file within its folder, and the item with it. The shell may choose another name;
    /// `finalName`, which may be null, tells.
    virtual HRESULT RenameItem(const Ptr<IContainerItem>& item, const std::wstring& newName,
                               std::wstring* finalName) = 0;
};

/// The loop guard of folders and shortcuts.
class IContainerShell {
public:
    virtual ~IContainerShell() = default;
    /// Whether the path, ignoring case, is this container's or that of one it hangs from.
    virtual bool IsPathInChain(const std::wstring& path) = 0;
};

/// A composite file that a listing found, and that is opened only when its content is needed.
class IContainerBookmark {
public:
    virtual ~IContainerBookmark() = default;
    /// The file's root folder. The open is tried once, and its result kept.
    virtual HRESULT OpenBookmarkedComposite(Ptr<IContainer>& container) = 0;
    virtual Ptr<IContainerItemAttributes> GetBookmarkAttributes() const = 0;
    /// With true, a listing gives only the file itself and never opens it.
    virtual void SetBookmarksOnly(bool only) = 0;
};

}  // namespace INTERNAL_IFC
