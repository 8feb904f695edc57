#pragma once

#include <cerrno>
#include <functional>

#include "platform/posix/names.h"
#include "platform/win32.h"

namespace pathmoor::archives {

inline constexpr HRESULT kNoArchive = HRESULT_FROM_WIN32(ERROR_BAD_FORMAT);
inline constexpr HRESULT kNoSuchMember = HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
inline constexpr HRESULT kDamaged = HRESULT_FROM_WIN32(ERROR_INVALID_DATA);
inline constexpr HRESULT kEncrypted = HRESULT_FROM_WIN32(ERROR_FILE_ENCRYPTED);
inline constexpr HRESULT kCancelled = E_ABORT;

/// Whether the failure lies in the archive's bytes, so that another try would meet it again.
constexpr bool IsLasting(HRESULT hr)
{
    return hr == kDamaged || hr == kEncrypted;
}

/// The result for a system call that has just failed.
inline HRESULT ErrnoResult()
{
    return HRESULT_FROM_WIN32(ToWindowsError(errno));
}

/// Answers true when the work in hand is to stop.
using CancelQuestion = std::function<bool()>;

}  // namespace pathmoor::archives
