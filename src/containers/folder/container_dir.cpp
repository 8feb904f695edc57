#include "containers/folder/container_dir.h"

#include <utility>

#include <boost/make_shared.hpp>

#include "common/guard.h"
#include "common/paths.h"
#include "containers/composite_bookmark.h"
#include "containers/container_file.h"
#include "containers/folder/container_shortcut.h"
#include "containers/folder/container_single_file.h"
#include "containers/folder/dir_item_attributes.h"
#include "containers/folder/folder_listing.h"
#include "containers/folder/shell_link.h"
#include "containers/moniker.h"
#include "pathmoor/library.h"
#include "platform/text.h"

namespace pathmoor {
namespace {

Ptr<IMoniker> MakeRootMoniker(const std::wstring& path)
{
    Ptr<IMoniker> moniker = boost::make_shared<CMoniker>();
    moniker->AddPathEntry(MonikerEntryType::kFolder, AsFolderPath(path));
    return moniker;
}

Ptr<IMoniker> MakeSubFolderMoniker(const IMoniker& parent, const std::wstring& name)
{
    Ptr<IMoniker> moniker = parent.Clone();
    if (moniker->GetLastEntry()->GetType() == MonikerEntryType::kFolder) {
        moniker->AppendToLastEntry(name);
    } else {
        moniker->AddPathEntry(MonikerEntryType::kFolder, name);
    }
    return moniker;
}

/// Empty for a drive's root.
std::wstring GetLastName(const std::wstring& path)
{
    std::wstring name;
    SplitPath(path, nullptr, &name);
    return name;
}

}  // namespace

CContainerDir::CContainerDir(const std::wstring& path)
    : CContainerBase(MakeRootMoniker(path)), m_name(GetLastName(path))
{}

CContainerDir::CContainerDir(const IMoniker& parentMoniker, std::wstring name,
                             Ptr<IContainer> anchor)
    : CContainerBase(MakeSubFolderMoniker(parentMoniker, name), std::move(anchor)),
      m_name(std::move(name))
{}

HRESULT CContainerDir::EnumerateItems(IContainerItemList* sink, ITraverseMgr* manager,
                                      const Ptr<IPathmoorLibData>& library)
{
    return Guarded(kSource, [&] {
        std::wstring path;
        ThrowIfFailed(GetSearchPath(path), L"Getting search path");
        ListFolderItems(*this, path, *sink, *manager, library);
        return S_OK;
    });
}

HRESULT CContainerDir::GetItemAttributes(const std::wstring& key,
                                         Ptr<IContainerItemAttributes>& attributes)
{
    return Guarded(kSource, [&] {
        std::wstring folder;
        ThrowIfFailed(GetSearchPath(folder), L"Getting shell path");
        const std::wstring path = JoinExactPath(std::move(folder), key);
        WIN32_FILE_ATTRIBUTE_DATA data{};
        if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) {
            ThrowErrorMessage(E_FAIL, L"Unable to load file attributes for: " + path);
        }
        attributes = boost::make_shared<CDirItemAttributes>(key, data);
        return S_OK;
    });
}

HRESULT CContainerDir::GetSearchPath(std::wstring& path)
{
    return Guarded(kSource, [&] {
        if (!m_parent) {
            path = m_moniker->GetPath();
            return S_OK;
        }
        std::wstring target;
        ThrowIfFailed(m_parent->GetSearchPath(target), L"Getting parent search path");
        path = JoinExactPath(std::move(target), m_moniker->GetLastEntry()->GetText());
        return S_OK;
    });
}

bool CContainerDir::IsAvailable()
{
    std::wstring path;
    return SUCCEEDED(GetSearchPath(path)) && IsExistingFolder(path);
}

bool CContainerDir::IsPathInChain(const std::wstring& path)
{
    const HRESULT found = Guarded(kSource, [&] {
        std::wstring own;
        ThrowIfFailed(GetSearchPath(own), L"Getting shell path");
        return EqualsNoCase(path, own) || IsPathInChainOf(m_parent, path) ? S_OK : S_FALSE;
    });
    return found == S_OK;
}

HRESULT CContainerDir::CreateFileSearchRoot(const std::wstring& fileName,
                                            const Ptr<IPathmoorLibData>& library,
                                            IContainerItemList* sink, bool includeFile,
                                            ITraverseMgr* manager)
{
    return Guarded(kSource, [&] {
        const std::wstring path = m_moniker->GetEntry(0)->GetText() + fileName;
        WIN32_FILE_ATTRIBUTE_DATA data{};
        if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) {
            ThrowFailure(Result::kNotFound, L"Getting file attributes");
        }
        const auto attributes = boost::make_shared<CDirItemAttributes>(fileName, data);
        const bool isComposite = library->IsComposite(fileName, m_moniker->GetLocation());
        const bool followShortcuts = manager->FollowShortcuts();

        Ptr<IContainerItem> root;
        if (isComposite) {
            root = CreateFileBookmark(*this, attributes, library, includeFile);
        } else if (followShortcuts && IsShortcutPath(fileName)) {
            const auto shortcut = CreateShortCutContainer(GetSelf(), fileName);
            if (shortcut->IsTargetFolder() && !shortcut->IsTargetInChain()) {
                root = shortcut;
            }
        }
        if (!root && includeFile) {
            attributes->SetResultSource(manager->GetResultSource());
            root = boost::make_shared<CContainerDirSingleFile>(
                GetSelf(), boost::make_shared<CContainerFile>(m_moniker, attributes));
        }
        if (root) {
            sink->AddContainerItem(this, root);
        }
        return S_OK;
    });
}

Ptr<CContainerDir> CreateRootDirContainer(const std::wstring& path)
{
    return boost::make_shared<CContainerDir>(path);
}

Ptr<CContainerDir> CreateDirContainer(const IMoniker& parentMoniker, std::wstring name,
                                      Ptr<IContainer> anchor)
{
    return boost::make_shared<CContainerDir>(parentMoniker, std::move(name), std::move(anchor));
}

Ptr<CContainerDir> CreateSubDirContainer(const IContainer& folder, std::wstring name)
{
    return CreateDirContainer(*folder.GetMoniker(), std::move(name), folder.GetParent());
}

Ptr<CContainerDir> CreateTargetDirContainer(IContainer& shortcut, std::wstring name)
{
    return CreateDirContainer(*shortcut.GetMoniker(), std::move(name), shortcut.GetSelf());
}

Ptr<IContainerItem> CreateFileBookmark(IContainer& folder,
                                       const Ptr<IContainerItemAttributes>& attributes,
                                       const Ptr<IPathmoorLibData>& library,
                                       bool listFileOnlyWhenText)
{
    return boost::make_shared<CContainerCompositeBookmark>(folder.GetSelf(), attributes, library,
                                                           listFileOnlyWhenText);
}

}  // namespace pathmoor
