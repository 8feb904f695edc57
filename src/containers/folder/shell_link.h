#pragma once

// Where shortcut files and links lead.

#include <string>
#include <string_view>

#include "platform/win32.h"

namespace pathmoor {

/// Whether the name has the extension "lnk". The file is not looked at.
bool IsShortcutPath(std::wstring_view path);

/// The path that a shortcut file points to, and what the shortcut remembers of that target. S_FALSE
/// with an empty target when it points outside the file system. The thread must be in a COM
/// apartment.
HRESULT ResolveLink(const std::wstring& link, std::wstring& target, WIN32_FIND_DATAW& targetData);

/// `ResolveLink`, for callers that can use only a target that is there.
bool ResolveExistingTarget(const std::wstring& link, std::wstring& target,
                           WIN32_FIND_DATAW& targetData);

/// The path of an existing file or folder with every link resolved, and with the `\\?\` prefix.
HRESULT GetFinalPath(const std::wstring& path, std::wstring& finalPath);

/// The FILE_ATTRIBUTE bits; INVALID_FILE_ATTRIBUTES, and a line in the log, when there are none.
DWORD GetFileAttributesLogged(const std::wstring& path);

/// Whether the path names a folder. One that cannot be read is logged.
bool IsExistingFolder(const std::wstring& path);

}  // namespace pathmoor
