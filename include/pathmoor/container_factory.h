#pragma once

#include "pathmoor/container.h"
#include "pathmoor/file_item.h"

namespace INTERNAL_IFC {

/// Turns monikers and paths into containers and items, and keeps the last 100 containers for the
/// monikers that follow. Any thread may call it; resolutions run one at a time. Every `progress`
/// may be null.
class IContainerFactory {
public:
    virtual ~IContainerFactory() = default;
    /// A file item or a found-folder item, by `kind`. `lines` may be null.
    virtual HRESULT CreateItem(const Ptr<IMoniker>& moniker, uint32_t kind,
                               const Ptr<IContainerItemAttributes>& attributes,
                               const Ptr<ILineList>& lines, Ptr<IContainerItem>& item) = 0;
    /// Rebuilds an item from what the host stored of it. `lines` and `source` may be null.
    virtual HRESULT CreateItemFromData(const Ptr<IMoniker>& moniker, uint32_t kind,
                                       const std::wstring& name, const std::wstring& key,
                                       uint64_t size, FILETIME modified, FILETIME accessed,
                                       FILETIME created, DWORD fileAttributes,
                                       const std::wstring& extraInfo, const Ptr<ILineList>& lines,
                                       const Ptr<IResultSource>& source,
                                       Ptr<IContainerItem>& item) = 0;
    /// The child with that key of the moniker's container, and the container.
    virtual HRESULT GetItem(const Ptr<IMoniker>& moniker, const std::wstring& key,
                            Ptr<IContainer>& container, Ptr<IContainerItem>& item,
                            IWorkProgress* progress) = 0;
    /// The item of a file or folder on disk. Its result source has no result manager.
    virtual HRESULT GetItemForPath(const std::wstring& path, Ptr<IContainerItem>& item) = 0;
    /// The container of a folder on disk, whether or not the folder exists.
    virtual HRESULT GetContainerForPath(const std::wstring& path, Ptr<IContainer>& container) = 0;
    /// Null for an empty moniker.
    virtual HRESULT GetContainer(const Ptr<IMoniker>& moniker, Ptr<IContainer>& container,
                                 IWorkProgress* progress) = 0;
};

}  // namespace INTERNAL_IFC
