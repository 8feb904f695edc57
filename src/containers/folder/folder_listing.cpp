// No search is faster than this loop. A plain file costs its attributes and its item, and nothing
// else is allocated for it; only links and shortcuts get a path.

#include "containers/folder/folder_listing.h"

#include <string_view>
#include <utility>

#include "common/guard.h"
#include "common/paths.h"
#include "containers/container_file.h"
#include "containers/folder/container_dir.h"
#include "containers/folder/container_shortcut.h"
#include "containers/folder/dir_item_attributes.h"
#include "containers/folder/shell_link.h"
#include "pathmoor/library.h"
#include "platform/handle.h"
#include "platform/last_error.h"
#include "platform/recycled_blocks.h"

namespace pathmoor {
namespace {

bool IsWindows7OrLater()
{
    OSVERSIONINFOEXW version{};
    version.dwOSVersionInfoSize = sizeof(version);
    version.dwMajorVersion = 6;
    version.dwMinorVersion = 1;
    DWORD fields = 0;
    DWORDLONG conditions = 0;
    for (const DWORD field : {VER_MAJORVERSION, VER_MINORVERSION, VER_SERVICEPACKMAJOR}) {
        fields |= field;
        conditions = VerSetConditionMask(conditions, field, VER_GREATER_EQUAL);
    }
    return VerifyVersionInfoW(&version, fields, conditions) != FALSE;
}

FindHandle FindFirstEntry(const std::wstring& path, WIN32_FIND_DATAW& entry)
{
    static const bool hasFastListing = IsWindows7OrLater();
    return FindHandle(FindFirstFileExW(
        JoinExactPath(path, L"*.*").c_str(), hasFastListing ? FindExInfoBasic : FindExInfoStandard,
        &entry, FindExSearchNameMatch, nullptr, hasFastListing ? FIND_FIRST_EX_LARGE_FETCH : 0));
}

/// False at the end of the listing; throws when it breaks off before that.
bool FindNextEntry(const FindHandle& find, const std::wstring& path, WIN32_FIND_DATAW& entry)
{
    if (FindNextFileW(find.Get(), &entry)) {
        return true;
    }
    if (GetLastError() != ERROR_NO_MORE_FILES) {
        const HRESULT failure = LastErrorResult();
        ThrowFailure(failure, L"Listing folder: " + path);
    }
    return false;
}

// Measured once, and not for every entry.
constexpr std::wstring_view kThisFolder = L".";
constexpr std::wstring_view kParentFolder = L"..";

constexpr bool HasAll(DWORD attributes, DWORD bits)
{
    return (attributes & bits) == bits;
}

/// Turns the entries of one listing into what the sink gets.
class CEntryHandler {
public:
    CEntryHandler(IContainer& folder, const std::wstring& path, IContainerItemList& sink,
                  ITraverseMgr& manager, const Ptr<IPathmoorLibData>& library)
        : m_folder(folder), m_path(path), m_sink(sink), m_manager(manager), m_library(library)
    {}

    void Handle(const WIN32_FIND_DATAW& entry)
    {
        m_name = entry.cFileName;
        if (m_name == kThisFolder || m_name == kParentFolder) {
            return;
        }
        Ptr<IContainerItemAttributes> attributes = MakeRecycled<CDirItemAttributes>(entry);
        const bool accepted = m_manager.AcceptItem(&m_folder, attributes);
        if (HasAll(entry.dwFileAttributes, FILE_ATTRIBUTE_DIRECTORY)) {
            HandleFolder(std::move(attributes), entry.dwFileAttributes, accepted);
        } else {
            HandleFile(std::move(attributes), accepted);
        }
    }

private:
    /// Where a shortcut file leads. Unknown too when shortcuts are not followed.
    enum class TargetKind { kUnknown, kFile, kFolder };

    void HandleFolder(Ptr<IContainerItemAttributes> attributes, DWORD bits, bool accepted)
    {
        if (m_recursive) {
            if (!IsReparsePoint(bits)) {
                m_sink.AddContainerItem(&m_folder, CreateSubDirContainer(m_folder, m_name));
            } else if (MayFollowReparsePoint(m_manager, bits)) {
                AddShortcutUnlessLoop();
            }
        }
        if (accepted) {
            AddItem<CContainerDirResult>(std::move(attributes));
        }
    }

    void HandleFile(Ptr<IContainerItemAttributes> attributes, bool accepted)
    {
        const bool isShortcut = IsShortcutPath(m_name);
        std::wstring target;
        const TargetKind kind =
            isShortcut && m_followShortcuts ? ResolveShortcut(target) : TargetKind::kUnknown;

        if (m_library->IsComposite(m_name, m_path)) {
            m_sink.AddContainerItem(&m_folder,
                                    CreateFileBookmark(m_folder, attributes, m_library, false));
            return;
        }
        if (m_recursive && kind == TargetKind::kFolder) {
            AddShortcutUnlessLoop();
        }
        if (!accepted) {
            return;
        }
        if (isShortcut && m_searchShortcutTargets && kind != TargetKind::kFolder) {
            static_cast<CDirItemAttributes&>(*attributes)
                .SetShortcutTarget(kind == TargetKind::kFile ? target : kUnresolvedTarget);
        }
        AddItem<CContainerFile>(std::move(attributes));
    }

    /// A listing may hold stale attributes, so the folder itself is asked too. One that does not
    /// answer stays a reparse point.
    bool IsReparsePoint(DWORD bits) const
    {
        return HasAll(bits, FILE_ATTRIBUTE_REPARSE_POINT) &&
               HasAll(GetFileAttributesW(GetEntryPath().c_str()), FILE_ATTRIBUTE_REPARSE_POINT);
    }

    TargetKind ResolveShortcut(std::wstring& target) const
    {
        WIN32_FIND_DATAW data{};
        if (!ResolveExistingTarget(GetEntryPath(), target, data)) {
            return TargetKind::kUnknown;
        }
        return HasAll(data.dwFileAttributes, FILE_ATTRIBUTE_DIRECTORY) ? TargetKind::kFolder
                                                                       : TargetKind::kFile;
    }

    void AddShortcutUnlessLoop()
    {
        const auto shortcut = CreateShortCutContainer(m_folder.GetSelf(), m_name);
        if (!shortcut->IsTargetInChain()) {
            m_sink.AddContainerItem(&m_folder, shortcut);
        }
    }

    template <class Item>
    void AddItem(Ptr<IContainerItemAttributes> attributes)
    {
        attributes->SetResultSource(m_manager.GetResultSource());
        m_sink.AddContainerItem(&m_folder, MakeRecycled<Item>(m_moniker, std::move(attributes)));
    }

    std::wstring GetEntryPath() const { return JoinExactPath(m_path, m_name); }

    IContainer& m_folder;
    const std::wstring& m_path;
    IContainerItemList& m_sink;
    ITraverseMgr& m_manager;
    const Ptr<IPathmoorLibData>& m_library;
    const Ptr<IMoniker> m_moniker = m_folder.GetMoniker();
    // The manager is asked these once, in this order.
    const bool m_followShortcuts = m_manager.FollowShortcuts();
    const bool m_searchShortcutTargets = m_manager.SearchShortcutTargets();
    const bool m_recursive = m_manager.IsRecursive();
    std::wstring m_name;  ///< The current entry's. One buffer serves them all.
};

}  // namespace

bool MayFollowReparsePoint(ITraverseMgr& manager, DWORD attributes)
{
    return manager.FollowReparsePoints() &&
           !(HasAll(attributes, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM) &&
             manager.SkipHiddenSystemReparsePoints());
}

void ListFolderItems(IContainer& folder, const std::wstring& path, IContainerItemList& sink,
                     ITraverseMgr& manager, const Ptr<IPathmoorLibData>& library)
{
    WIN32_FIND_DATAW entry{};
    FindHandle find = FindFirstEntry(path, entry);
    CEntryHandler handler(folder, path, sink, manager, library);
    if (!find) {
        return;
    }
    do {
        handler.Handle(entry);
    } while (!manager.ShouldStop() && FindNextEntry(find, path, entry));
    if (!find.Close()) {
        ThrowFailure(E_FAIL, L"Could not close the Find handle");
    }
}

}  // namespace pathmoor
