#pragma once

// The container of one folder on disk.
//
// Its moniker ends in a folder entry, to which the names of sub-folders are appended. Behind a
// shortcut or a link that entry is relative to the target, and the shortcut is the folder's anchor,
// which it shares with its sub-folders and gives as its parent:
//
//     moniker                                 anchor     search path
//     [C:\data\sub\]                          none       C:\data\sub\ (with its backslash)
//     [C:\data\] [shortcut a.lnk] []          a.lnk      \\?\D:\target
//     [C:\data\] [shortcut a.lnk] [sub\]      a.lnk      \\?\D:\target\sub
//
// A folder container never changes, so any thread may use it.

#include <string>
#include <string_view>

#include "containers/container_base.h"

namespace pathmoor {

class CContainerDir final : public CContainerBase,
                            public IContainerModifiable,
                            public IContainerShell {
public:
    /// Use `CreateRootDirContainer`.
    explicit CContainerDir(const std::wstring& path);
    /// Use `CreateDirContainer`.
    CContainerDir(const IMoniker& parentMoniker, std::wstring name, Ptr<IContainer> anchor);

    HRESULT EnumerateItems(IContainerItemList* sink, ITraverseMgr* manager,
                           const Ptr<IPathmoorLibData>& library) override;
    HRESULT GetAccessToken(const Ptr<IContainerItem>& item, Ptr<IAccessToken>* token,
                           ITokenExtractParms* parms, IWorkProgress* progress) override;
    HRESULT GetItemAttributes(const std::wstring& key,
                              Ptr<IContainerItemAttributes>& attributes) override;
    HRESULT GetAccessTokens(const ItemVector& items, IItemTokenList* tokens,
                            ITokenExtractParms* parms, IWorkProgress* progress) override;
    std::wstring GetName() const override { return m_name; }
    HRESULT GetSearchPath(std::wstring& path) override;
    bool IsAvailable() override;

    bool CanRename(const Ptr<IContainerItem>& item) const override;
    HRESULT RenameItem(const Ptr<IContainerItem>& item, const std::wstring& newName,
                       std::wstring* finalName) override;

    bool IsPathInChain(const std::wstring& path) override;

    /// Gives the sink the search root that stands for one file of this root folder: its bookmark,
    /// the container of a shortcut to a folder or, with `includeFile`, a single-file root.
    HRESULT CreateFileSearchRoot(const std::wstring& fileName, const Ptr<IPathmoorLibData>& library,
                                 IContainerItemList* sink, bool includeFile, ITraverseMgr* manager);

private:
    static constexpr std::wstring_view kSource = L"ContainerDir";

    const std::wstring m_name;
};

/// Whether or not the folder exists.
Ptr<CContainerDir> CreateRootDirContainer(const std::wstring& path);

/// The folder `name` below `parentMoniker`. `anchor` may be null.
Ptr<CContainerDir> CreateDirContainer(const IMoniker& parentMoniker, std::wstring name,
                                      Ptr<IContainer> anchor);

Ptr<CContainerDir> CreateSubDirContainer(const IContainer& folder, std::wstring name);

/// The folder `name` below the shortcut's target; with an empty name, the target itself.
Ptr<CContainerDir> CreateTargetDirContainer(IContainer& shortcut, std::wstring name);

/// The bookmark of one of the folder's files that an interpreter can open.
Ptr<IContainerItem> CreateFileBookmark(IContainer& folder,
                                       const Ptr<IContainerItemAttributes>& attributes,
                                       const Ptr<IPathmoorLibData>& library,
                                       bool listFileOnlyWhenText);

/// A token over the file at `path`.
HRESULT CreateDirAccessToken(std::wstring path, Ptr<IAccessToken>& token);

}  // namespace pathmoor
