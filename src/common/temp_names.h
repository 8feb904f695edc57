#pragma once

// Names for temporary files. They are unique by their GUID; nothing is created here.

#include <string>
#include <string_view>

#include "platform/win32.h"

namespace pathmoor {

/// The host's temporary folder with its backslash and, when `file` is not null, a new path in it.
HRESULT MakeTempPath(std::wstring* file, std::wstring& folder);

/// A new temporary path that ends in the item's extension, as far as a file name can hold it.
/// `plainPath`, which may be null, is the same path without that extension.
HRESULT MakeTempFileName(std::wstring_view itemName, std::wstring* plainPath, std::wstring& path);

}  // namespace pathmoor
