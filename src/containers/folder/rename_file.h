#pragma once

#include <string>

#include "platform/win32.h"

namespace pathmoor {

/// Renames a file within its folder: by a plain move or, failing that, through the shell, which may
/// ask the user and choose another name. On success `finalName` is the name that the file has.
/// Throws when `newPath` has no folder part.
HRESULT RenameFileWithShell(const std::wstring& oldPath, const std::wstring& newPath,
                            std::wstring& finalName);

}  // namespace pathmoor
