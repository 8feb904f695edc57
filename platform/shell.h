#pragma once

/// The shell objects that Pathmoor uses: the system's own on Windows, ours everywhere else.

#include "platform/com_ptr.h"
#include "platform/ole.h"

#ifdef _WIN32

#include <shlobj.h>

#else

#include "platform/posix/shell_link.h"

#endif

PATHMOOR_INTERFACE_ID(IPersistFile)
PATHMOOR_INTERFACE_ID(IShellLinkW)
