#include "containers/folder/shell_link.h"

#include "common/format.h"
#include "common/guard.h"
#include "common/paths.h"
#include "platform/com_ptr.h"
#include "platform/com_values.h"
#include "platform/handle.h"
#include "platform/shell.h"
#include "platform/text.h"

namespace pathmoor {
namespace {

constexpr std::wstring_view kSource = L"shellfunc";
constexpr std::wstring_view kShortcutEnding = L".lnk";
/// Room for the longest path that Windows allows.
constexpr DWORD kPathCapacity = 32768;

}  // namespace

bool IsShortcutPath(std::wstring_view path)
{
    path = WithoutTrailingSeparators(path);
    return path.size() > kShortcutEnding.size() &&
           EqualsNoCase(path.substr(path.size() - kShortcutEnding.size()), kShortcutEnding);
}

HRESULT ResolveLink(const std::wstring& link, std::wstring& target, WIN32_FIND_DATAW& targetData)
{
    return Guarded(kSource, [&] {
        ComPtr<IShellLinkW> shortcut;
        ThrowIfFailed(shortcut.CreateInstance(CLSID_ShellLink), L"Creating link object");
        ComPtr<IPersistFile> file;
        ThrowIfFailed(shortcut.Query(file), L"Getting persist file");
        ThrowIfFailed(file->Load(Bstr(link).Get(), STGM_READ), L"Loading link");
        ThrowIfFailed(shortcut->Resolve(nullptr, SLR_NO_UI), L"Resolving");

        std::wstring buffer(kPathCapacity, L'\0');
        const HRESULT result = ThrowIfFailed(
            shortcut->GetPath(buffer.data(), kPathCapacity, &targetData, 0), L"Getting path");
        target.assign(buffer, 0, buffer.find(L'\0'));
        return result;
    });
}

bool ResolveExistingTarget(const std::wstring& link, std::wstring& target,
                           WIN32_FIND_DATAW& targetData)
{
    return SUCCEEDED(ResolveLink(link, target, targetData)) && !target.empty() &&
           FileExists(target);
}

HRESULT GetFinalPath(const std::wstring& path, std::wstring& finalPath)
{
    return Guarded(kSource, [&] {
        const FileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                          OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        if (!file) {
            ThrowFailure(Result::kCannotOpenPath, L"Opening path: " + path);
        }
        std::wstring buffer(kPathCapacity, L'\0');
        const DWORD length = GetFinalPathNameByHandleW(file.Get(), buffer.data(), kPathCapacity, 0);
        // A length that does not fit is the room that the path would need; nothing was written.
        if (length == 0 || length >= kPathCapacity) {
            ThrowFailure(Result::kNotFound, L"Getting path from handle");
        }
        finalPath.assign(buffer, 0, length);
        return S_OK;
    });
}

DWORD GetFileAttributesLogged(const std::wstring& path)
{
    DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES && path.ends_with(kSeparator)) {
        attributes = GetFileAttributesW(path.substr(0, path.size() - 1).c_str());
    }
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        LogErrorMessage(E_FAIL,
                        FormatString(L"Unable to read attributes for: {}. Err: {}", path, error),
                        error);
    }
    return attributes;
}

bool IsExistingFolder(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesLogged(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace pathmoor
