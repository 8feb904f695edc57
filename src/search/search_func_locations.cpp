// From the host's inclusion locations to root containers. Consecutive locations with the same path
// form a group, whose roots are collected first and then walked, each once.

#include <boost/make_shared.hpp>

#include "common/guard.h"
#include "common/paths.h"
#include "containers/device/container_portable_device.h"
#include "containers/folder/container_dir.h"
#include "containers/folder/container_single_file.h"
#include "containers/folder/shell_link.h"
#include "containers/shell/container_shell_folder.h"
#include "containers/shell/shell_func.h"
#include "search/search_func.h"
#include "search/traverse_mgrs.h"

namespace pathmoor {
namespace {

std::wstring WithoutTrailingBlanksAndSeparators(std::wstring_view path)
{
    return std::wstring(path.substr(0, path.find_last_not_of(L" \\") + 1));
}

Ptr<IContainerItem> ResolveDevice(const std::wstring& deviceId, std::wstring_view path,
                                  IRunningStatus* cancel)
{
    const std::wstring name(WithoutTrailingSeparators(path));
    Ptr<IContainer> root;
    ThrowIfFailed(CreateDeviceRootContainer(deviceId, name, root, cancel), L"Creating root device");
    return boost::dynamic_pointer_cast<IContainerItem>(root);
}

Ptr<IContainerItem> ResolveShellFolder(const std::wstring& name)
{
    ComPtr<IShellItem> item;
    ThrowIfFailed(GetShellItemUnderComputer(name, item), L"Getting shell folder item");
    Ptr<IContainer> root;
    ThrowIfFailed(CreateRootShellFolder(*item, root), L"Creating root shell folder");
    return boost::dynamic_pointer_cast<IContainerItem>(root);
}

}  // namespace

HRESULT CSearchFunc::TraverseInclusionEntries()
{
    return Guarded(kSource, [&] {
        ThrowIfFailed(m_scope.InitExclusionLists(*m_resultMgr, m_status),
                      L"Resolving exclusion lists");
        m_readAhead.emplace();
        CUniqueContainerList roots;
        std::wstring groupKey;
        LocationVector batch;
        while (!m_status->IsCancelled() &&
               m_resultMgr->GetInclusionBatch(batch, m_status) == S_OK) {
            for (size_t i = 0; i < batch.size() && !m_status->IsCancelled(); ++i) {
                const std::wstring key = batch[i]->GetPath();
                if (!groupKey.empty() && !EqualsNoCase(key, groupKey)) {
                    ThrowIfFailed(TraverseContainerList(roots), L"Traversing container list");
                    roots.Clear();
                    m_resultMgr->EndLocationGroup(groupKey);
                }
                groupKey = key;
                if (const HRESULT hr = ResolveInclusionEntry(*batch[i], roots); FAILED(hr)) {
                    SkipFailure(hr, L"Errors reported whilst resolving: ", key, L"Resolving path");
                }
            }
        }
        return ThrowIfFailed(TraverseContainerList(roots),
                             L"Traversing final unique container list");
    });
}

HRESULT CSearchFunc::TraverseContainerList(CUniqueContainerList& roots)
{
    return Guarded(kSource, [&] {
        for (int32_t i = 0; i < roots.GetCount() && !m_status->IsCancelled(); ++i) {
            const auto root = boost::dynamic_pointer_cast<IContainer>(roots.GetAt(i));
            if (const HRESULT hr = TraverseContainer(root, kRootDepth); FAILED(hr)) {
                SkipFailure(hr, L"Errors reported whilst searching: ",
                            root->GetMoniker()->GetDisplayPath(),
                            L"Building list for current location");
            }
            roots.ReleaseAt(i);
        }
        return S_OK;
    });
}

/// Reports a location or a root that failed. When there is no notifier to tell, `step` fails.
void CSearchFunc::SkipFailure(HRESULT hr, std::wstring_view prefix, const std::wstring& path,
                              std::wstring_view step)
{
    LogErrorMessage(hr, std::wstring(prefix) + path);
    if (!AddMessage(MessageKind::kError, path)) {
        ThrowFailure(hr, step);
    }
}

HRESULT CSearchFunc::ResolveInclusionEntry(const ISearchLocation& location,
                                           CUniqueContainerList& roots)
{
    return Guarded(kSource, [&] {
        const std::wstring path = location.GetPath();
        switch (location.GetLocationType()) {
        case LocationType::kPath:
            ResolvePath(location, path, roots);
            return S_OK;
        case LocationType::kPortableDevice:
            roots.AddItem(ResolveDevice(location.GetDeviceId(), path, m_status));
            return S_OK;
        case LocationType::kShellFolder:
            roots.AddItem(ResolveShellFolder(path));
            return S_OK;
        }
        ThrowFailure(Result::kInvalidPath, L"Checking path type");
    });
}

void CSearchFunc::ResolvePath(const ISearchLocation& location, const std::wstring& givenPath,
                              CUniqueContainerList& roots)
{
    // The system does not find a file whose path has a backslash at its end.
    const std::wstring trimmed = WithoutTrailingBlanksAndSeparators(givenPath);
    const std::wstring& path = FileExists(givenPath) ? givenPath : trimmed;
    const DWORD attributes = GetFileAttributesLogged(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        ThrowFailure(Result::kCannotOpenPath, L"Checking container path");
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        ResolveFile(location, trimmed, roots);
        return;
    }
    const Ptr<CContainerDir> root = CreateRootDirContainer(path);
    if (location.IsLastLevel(0)) {
        roots.AddItem(root);
    } else {
        ThrowIfFailed(FindSubContainerPath(root, location, 0, roots),
                      L"Searching sub container list for the container path");
    }
}

void CSearchFunc::ResolveFile(const ISearchLocation& location, std::wstring_view path,
                              CUniqueContainerList& roots)
{
    std::wstring folder;
    std::wstring name;
    if (!SplitPath(path, &folder, &name)) {
        ThrowFailure(Result::kNotFound, L"Separating paths");
    }
    ThrowIfFailed(CreateRootDirContainer(folder)->CreateFileSearchRoot(
                      name, m_library, &roots, location.IsLastLevel(0), m_traverseMgr.get()),
                  L"creating composite file");
}

HRESULT CSearchFunc::FindSubContainerPath(const Ptr<CContainerDir>& folder,
                                          const ISearchLocation& location, int32_t level,
                                          CUniqueContainerList& roots)
{
    return Guarded(kSource, [&] {
        CContainerItemList children;
        CContainerTraversalMgr manager(location.GetLevelName(level), *m_traverseMgr);
        ThrowIfFailed(folder->EnumerateItems(&children, &manager, m_library),
                      L"Trying to get container list");

        for (const Ptr<IContainerItem>& child : children.GetItems()) {
            const uint32_t kind = child->GetItemType() & ItemKind::kBasicMask;
            if (kind == ItemKind::kFile && location.IsLastLevel(level + 1)) {
                roots.AddItem(boost::make_shared<CContainerDirSingleFile>(folder, child));
            }
            if (kind != ItemKind::kContainer ||
                location.MatchLevelName(dynamic_cast<IContainer&>(*child).GetName(), level) !=
                    Result::kMatch) {
                continue;
            }
            const auto subFolder = boost::dynamic_pointer_cast<CContainerDir>(child);
            if (location.IsLastLevel(level + 1) || !subFolder) {
                roots.AddItem(child);
            } else {
                ThrowIfFailed(FindSubContainerPath(subFolder, location, level + 1, roots),
                              L"Searching sub container list");
            }
        }
        return S_OK;
    });
}

}  // namespace pathmoor
