#pragma once

/// Win32's ways of answering.

#include <string_view>

#include "platform/posix/errors.h"

namespace pathmoor::posix {

inline bool IsValid(HANDLE handle)
{
    return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

/// Sets the last error and returns `FALSE`.
BOOL Fail(DWORD error);

/// As `Fail`, with the error that stands for `errno`.
BOOL FailWithErrno();

/// Copies `text` with a terminator and returns its length. When it does not fit, returns the
/// capacity that it needs.
DWORD DeliverText(std::wstring_view text, LPWSTR buffer, DWORD capacity);

/// Copies as much of `text` as fits, with a terminator. False when it was cut.
bool CopyCutText(std::wstring_view text, LPWSTR buffer, std::size_t capacity);

}  // namespace pathmoor::posix
