#pragma once

#include <string>

#include "platform/export.h"

namespace pathmoor {

/// The name that a listing of its folder gives the file that `MoveFileW` has just moved from `from`
/// to `to`, which may differ from the name in `to`: the system may keep a name otherwise than it
/// was asked to. Empty when the file cannot be found.
PATHMOOR_PLATFORM_API std::wstring GetMovedName(const std::wstring& from, const std::wstring& to);

}  // namespace pathmoor
