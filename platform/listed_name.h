#pragma once

#include <string>

#include "platform/export.h"

namespace pathmoor {

/// The name that a listing of its folder gives the file at `path`, which may differ from the name
/// in the path: the system may keep a name otherwise than it was asked to. Empty when it cannot be
/// found.
PATHMOOR_PLATFORM_API std::wstring GetListedName(const std::wstring& path);

}  // namespace pathmoor
