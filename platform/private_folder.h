#pragma once

#include <string>

#include "platform/export.h"
#include "platform/win32.h"

namespace pathmoor {

/// Makes a folder that only the user can enter or read. Fails when the name is taken.
PATHMOOR_PLATFORM_API HRESULT CreatePrivateFolder(const std::wstring& path);

}  // namespace pathmoor
