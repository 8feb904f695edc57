#pragma once

/// The Win32 calls that Pathmoor uses: the system's own on Windows, ours everywhere else.

#ifdef _WIN32

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef UNICODE
#define UNICODE
#endif
#ifndef _UNICODE
#define _UNICODE
#endif

#include <windows.h>

// These macros would rename our own operations. The system's calls are made by their W names.
#undef CopyFile
#undef CreateDirectory
#undef CreateFile
#undef DeleteFile
#undef GetClassName
#undef GetCurrentTime
#undef GetFileAttributes
#undef GetMessage
#undef GetObject
#undef GetTempPath
#undef LoadLibrary
#undef MoveFile
#undef RemoveDirectory
#undef SearchPath
#undef SetFileAttributes

#else

#include "platform/posix/code_pages.h"
#include "platform/posix/critical_section.h"
#include "platform/posix/errors.h"
#include "platform/posix/file_info.h"
#include "platform/posix/files.h"
#include "platform/posix/system.h"
#include "platform/posix/times.h"
#include "platform/posix/types.h"

#endif
