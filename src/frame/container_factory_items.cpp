// The items that the factory makes for the host and the search.

#include <boost/make_shared.hpp>

#include "common/paths.h"
#include "composite/composite_item_attributes.h"
#include "containers/container_file.h"
#include "containers/folder/dir_item_attributes.h"
#include "frame/container_factory.h"

namespace pathmoor {
namespace {

/// The source of an item that was made from a bare path, which no search found.
class CNullResultSource final : public IResultSource {
public:
    HRESULT GetResultMgr(Ptr<IResultMgr>& manager) override
    {
        manager.reset();
        return Result::kNotSupported;
    }

    std::wstring GetName() const override { return L"NullSource"; }
    uint32_t GetSourceId() const override { return UINT32_MAX; }
    bool QueryFlagA() const override { return true; }
    bool QueryFlagB() const override { return true; }
};

// Gives just the two kinds that CreateItem builds. Flags may be added to the result, because
// CreateItem looks at the kBasicMask bits alone.
uint32_t GetBasicKind(const IContainerItemAttributes& attributes)
{
    return attributes.IsFolder() ? ItemKind::kFoundFolder : ItemKind::kFile;
}

/// Whether the moniker is that of a shell or device container, which finds its items by their keys.
bool IsKeyedContainer(const Ptr<IMoniker>& moniker)
{
    // CreateItemFromData passes on the moniker it was given, which may be null or empty, so
    // GetLastEntry is asked only when there is an entry.
    if (!moniker || moniker->GetCount() == 0) {
        return false;
    }
    // The last entry alone decides, because the item lies in that container, whatever the entries
    // before it are.
    const MonikerEntryType type = moniker->GetLastEntry()->GetType();
    return type == MonikerEntryType::kShellFolder || type == MonikerEntryType::kPortableDevice;
}

Ptr<IContainerItem> CreateFileItem(const Ptr<IMoniker>& moniker,
                                   const Ptr<IContainerItemAttributes>& attributes,
                                   const Ptr<ILineList>& lines)
{
    const auto file = boost::make_shared<CContainerFile>(moniker, attributes);
    // A null list leaves the file with neither lines nor statistics; an empty one still gets both.
    if (lines) {
        const auto stats = boost::make_shared<CSearchContentStats>();
        stats->SetContentFlag(true);
        file->SetLineList(lines, stats);
    }
    return file;
}

}  // namespace

HRESULT CContainerFactory::CreateItem(const Ptr<IMoniker>& moniker, uint32_t kind,
                                      const Ptr<IContainerItemAttributes>& attributes,
                                      const Ptr<ILineList>& lines, Ptr<IContainerItem>& item)
{
    return Guarded(kSource, [&] {
        // Flags such as kLookedUp and kInComposite are masked out. `lines` is used for files only.
        // Other kinds throw, and `item` keeps what it held.
        switch (kind & ItemKind::kBasicMask) {
        case ItemKind::kFile:
            item = CreateFileItem(moniker, attributes, lines);
            return S_OK;
        case ItemKind::kFoundFolder:
            item = boost::make_shared<CContainerDirResult>(moniker, attributes);
            return S_OK;
        default:
            ThrowFailure(E_NOTIMPL, L"Checking container item is valid");
        }
    });
}

HRESULT CContainerFactory::CreateItemFromData(
    const Ptr<IMoniker>& moniker, uint32_t kind, const std::wstring& name, const std::wstring& key,
    uint64_t size, FILETIME modified, FILETIME accessed, FILETIME created, DWORD fileAttributes,
    const std::wstring& extraInfo, const Ptr<ILineList>& lines, const Ptr<IResultSource>& source,
    Ptr<IContainerItem>& item)
{
    return Guarded(kSource, [&] {
        Ptr<IContainerItemAttributes> attributes;
        // The caller's flag decides here, not the moniker. Composite attributes take the key but
        // no file attributes, and the size becomes a double, which is exact up to 2^53 bytes.
        if ((kind & ItemKind::kInComposite) != 0) {
            attributes = boost::make_shared<CCompositeItemAttributes>(
                name, key, static_cast<double>(size), modified, accessed, created, extraInfo);
        } else {
            const CDirItemAttributes stored(name, size, modified, accessed, created, fileAttributes,
                                            extraInfo);
            // `stored` is gone at the end of this block, so a clone is handed on. For a moniker
            // that ends in a kPortableDevice entry the clone carries `key` too; for one that ends
            // in kFolder the key is dropped.
            attributes = IsKeyedContainer(moniker) ? CKeyedDirItemAttributes(stored, key).Clone()
                                                   : stored.Clone();
        }
        // CSearchContentThread picks the result manager by this source, and falls back on its own
        // when an item has none.
        if (source) {
            attributes->SetResultSource(source);
        }
        return ThrowIfFailed(CreateItem(moniker, kind, attributes, lines, item),
                             L"Creating container item");
    });
}

HRESULT CContainerFactory::GetItem(const Ptr<IMoniker>& moniker, const std::wstring& key,
                                   Ptr<IContainer>& container, Ptr<IContainerItem>& item,
                                   IWorkProgress* progress)
{
    return Guarded(kSource, [&] {
        // Held in a local until the end: `container` is set only after the item has been made, so
        // a failed step leaves it as it was.
        Ptr<IContainer> found;
        ThrowIfFailed(GetContainer(moniker, found, progress), L"Getting container");
        Ptr<IContainerItemAttributes> attributes;
        // An empty moniker resolves to null without an error and is stopped here, which is why
        // GetLastEntry can be called below.
        ThrowIfFailed(RequireContainer(found).GetItemAttributes(key, attributes),
                      L"Getting item attributes");

        uint32_t kind = GetBasicKind(*attributes) | ItemKind::kLookedUp;
        if (moniker->GetLastEntry()->IsComposite()) {
            kind |= ItemKind::kInComposite;
        }
        ThrowIfFailed(CreateItem(moniker, kind, attributes, nullptr, item),
                      L"Creating container item");
        container = std::move(found);
        return S_OK;
    });
}

HRESULT CContainerFactory::GetItemForPath(const std::wstring& path, Ptr<IContainerItem>& item)
{
    return Guarded(kSource, [&] {
        WIN32_FILE_ATTRIBUTE_DATA data{};
        // Fails for a path that doesn't exist, before its folder is added to the cache.
        if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) {
            ThrowFailure(E_FAIL, L"Attempting to load file data");
        }
        std::wstring folder;
        std::wstring name;
        if (!SplitPath(path, &folder, &name)) {
            ThrowFailure(E_FAIL, L"Separating path");
        }
        const auto attributes = boost::make_shared<CDirItemAttributes>(name, data);
        attributes->SetResultSource(boost::make_shared<CNullResultSource>());

        Ptr<IContainer> container;
        // For C:\Work\a.txt this asks for the folder alone, and so shares it with other requests.
        // The item then takes its moniker from the container and not from `path`, as the two may
        // be spelled differently.
        ThrowIfFailed(GetContainerForPath(folder, container), L"Getting parent container for item");
        return CreateItem(container->GetMoniker(), GetBasicKind(*attributes), attributes, nullptr,
                          item);
    });
}

}  // namespace pathmoor
