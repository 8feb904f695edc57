#pragma once

/// Conversions between wide text and code pages. The system's and the thread's are UTF-8.

#include "platform/export.h"
#include "platform/posix/types.h"

inline constexpr UINT CP_ACP = 0;
inline constexpr UINT CP_THREAD_ACP = 3;
inline constexpr UINT CP_UTF8 = 65001;

/// A character that the code page lacks becomes '?' (in UTF-8, U+FFFD). The flags and the two
/// last arguments are not used.
PATHMOOR_PLATFORM_API int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR text, int length,
                                              LPSTR buffer, int capacity, LPCSTR defaultChar,
                                              BOOL* usedDefaultChar);

/// An invalid byte becomes U+FFFD. The flags are not used.
PATHMOOR_PLATFORM_API int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR text, int length,
                                              LPWSTR buffer, int capacity);
