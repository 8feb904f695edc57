#pragma once

/// The shell objects that Pathmoor uses: the system's own on Windows, ours everywhere else.

#include "platform/com_ptr.h"
#include "platform/ole.h"

#ifdef _WIN32

#include <propkey.h>
#include <shlobj.h>

#else

#include "platform/posix/file_operation.h"
#include "platform/posix/shell_items.h"
#include "platform/posix/shell_link.h"

#endif

PATHMOOR_INTERFACE_ID(IBindCtx)
PATHMOOR_INTERFACE_ID(IEnumShellItems)
PATHMOOR_INTERFACE_ID(IFileOperation)
PATHMOOR_INTERFACE_ID(IFileOperationProgressSink)
PATHMOOR_INTERFACE_ID(IOperationsProgressDialog)
PATHMOOR_INTERFACE_ID(IPersistFile)
PATHMOOR_INTERFACE_ID(IProgressDialog)
PATHMOOR_INTERFACE_ID(IShellItem)
PATHMOOR_INTERFACE_ID(IShellItem2)
PATHMOOR_INTERFACE_ID(IShellLinkW)
