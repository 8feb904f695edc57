#include <mutex>
#include <random>
#include <string_view>

#include <fmt/xchar.h>

#include "pathmoor/tessary.h"
#include "platform/handle.h"
#include "platform/last_error.h"
#include "platform/private_folder.h"

namespace pathmoor {
namespace {

/// Removes as much as it can. A link is removed, and never followed.
void RemoveTree(const std::wstring& folder)
{
    WIN32_FIND_DATAW entry{};
    FindHandle find(FindFirstFileExW((folder + L"\\*").c_str(), FindExInfoBasic, &entry,
                                     FindExSearchNameMatch, nullptr, 0));
    for (bool more = static_cast<bool>(find); more; more = FindNextFileW(find.Get(), &entry)) {
        const std::wstring_view name = entry.cFileName;
        if (name == L"." || name == L"..") {
            continue;
        }
        const std::wstring path = fmt::format(L"{}\\{}", folder, name);
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
            if (!DeleteFileW(path.c_str())) {
                RemoveDirectoryW(path.c_str());
            }
        } else if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            RemoveTree(path);
        } else {
            SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            DeleteFileW(path.c_str());
        }
    }
    find.Reset();
    RemoveDirectoryW(folder.c_str());
}

/// Makes a folder, under a name that nobody can foresee, in the system's temporary folder.
HRESULT MakeFolder(std::wstring& folder)
{
    std::wstring parent(GetTempPathW(0, nullptr), L'\0');
    const DWORD length = GetTempPathW(static_cast<DWORD>(parent.size()), parent.data());
    if (length == 0 || length >= parent.size()) {
        return LastErrorResult();
    }
    parent.resize(length);

    std::random_device random;
    const std::wstring path = fmt::format(L"{}pathmoor-{:08x}{:08x}", parent, random(), random());
    const HRESULT hr = CreatePrivateFolder(path);
    if (SUCCEEDED(hr)) {
        folder = path;
    }
    return hr;
}

class CTemporaryFolder {
public:
    ~CTemporaryFolder()
    {
        if (!m_path.empty()) {
            RemoveTree(m_path);
        }
    }

    HRESULT GetPath(std::wstring& path)
    {
        const std::lock_guard lock(m_mutex);
        const HRESULT hr = m_path.empty() ? MakeFolder(m_path) : S_OK;
        path = m_path;
        return hr;
    }

private:
    std::mutex m_mutex;
    std::wstring m_path;  ///< Empty until the folder is made. Guarded by `m_mutex`.
};

/// Made at load, not on first use, so that it outlives the static objects of Tessary's users.
CTemporaryFolder temporaryFolder;

}  // namespace
}  // namespace pathmoor

namespace TESSARY {

HRESULT GetQVXTempPath(std::wstring& folder)
{
    return pathmoor::temporaryFolder.GetPath(folder);
}

}  // namespace TESSARY
