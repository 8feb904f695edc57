#pragma once

#include "platform/win32.h"

namespace pathmoor {

/// The result for a system call that has just failed. It is a failure even if no error was set.
inline HRESULT LastErrorResult()
{
    const DWORD error = GetLastError();
    return error == ERROR_SUCCESS ? E_FAIL : HRESULT_FROM_WIN32(error);
}

}  // namespace pathmoor
