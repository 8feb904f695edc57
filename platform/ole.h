#pragma once

/// The COM and automation calls that Pathmoor uses: the system's own on Windows, ours elsewhere.

#include <string>

#include "platform/export.h"
#include "platform/win32.h"

#ifdef _WIN32

#include <comdef.h>
#include <objbase.h>
#include <oleauto.h>
#include <propidl.h>
#include <propkeydef.h>

#else

#include "platform/posix/automation.h"
#include "platform/posix/com.h"
#include "platform/posix/com_error.h"
#include "platform/posix/properties.h"
#include "platform/posix/stream.h"

#endif

namespace pathmoor {

/// Makes `CLSIDFromProgID` answer `progId`, in any case, with `clsid`. On Windows this writes to
/// the registry and so outlives the process: pair it with `UnregisterProgId`.
PATHMOOR_PLATFORM_API HRESULT RegisterProgId(const std::wstring& progId, REFCLSID clsid);

/// Undoes `RegisterProgId`; fails when `progId` is not registered.
PATHMOOR_PLATFORM_API HRESULT UnregisterProgId(const std::wstring& progId);

}  // namespace pathmoor
