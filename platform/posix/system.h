#pragma once

/// Thread ids, ticks, the system's version and shared libraries.

#include "platform/export.h"
#include "platform/posix/types.h"

PATHMOOR_PLATFORM_API DWORD GetCurrentThreadId();

/// Milliseconds since boot. As on Windows, it is cheap to read and moves only with the timer tick.
PATHMOOR_PLATFORM_API ULONGLONG GetTickCount64();

struct OSVERSIONINFOEXW {
    DWORD dwOSVersionInfoSize;
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    WCHAR szCSDVersion[128];
    WORD wServicePackMajor;
    WORD wServicePackMinor;
    WORD wSuiteMask;
    BYTE wProductType;
    BYTE wReserved;
};

inline constexpr DWORD VER_MINORVERSION = 0x1;
inline constexpr DWORD VER_MAJORVERSION = 0x2;
inline constexpr DWORD VER_SERVICEPACKMAJOR = 0x20;
inline constexpr BYTE VER_GREATER_EQUAL = 3;

PATHMOOR_PLATFORM_API ULONGLONG VerSetConditionMask(ULONGLONG conditions, DWORD field,
                                                    BYTE condition);

/// The layer answers as version 10.0. `VER_GREATER_EQUAL` is the only condition it knows.
PATHMOOR_PLATFORM_API BOOL VerifyVersionInfoW(OSVERSIONINFOEXW* version, DWORD fields,
                                              DWORDLONG conditions);

using HMODULE = struct ModuleTag*;
using HINSTANCE = HMODULE;
using FARPROC = void (*)();

inline constexpr DWORD LOAD_LIBRARY_SEARCH_APPLICATION_DIR = 0x200;
inline constexpr DWORD LOAD_LIBRARY_SEARCH_DEFAULT_DIRS = 0x1000;

/// A path that is not absolute is taken from the program's folder, whatever the flags. Where
/// `Name.dll` or `Name` is asked for and missing, `libName.so` is loaded, so one name serves both
/// targets.
PATHMOOR_PLATFORM_API HMODULE LoadLibraryExW(LPCWSTR path, HANDLE reserved, DWORD flags);
PATHMOOR_PLATFORM_API FARPROC GetProcAddress(HMODULE module, LPCSTR name);
PATHMOOR_PLATFORM_API BOOL FreeLibrary(HMODULE module);

/// A null `module` stands for the program.
PATHMOOR_PLATFORM_API DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD capacity);
