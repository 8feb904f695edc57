#pragma once

/// Attributes and listings.
///
/// A symbolic link is a reparse point, and a folder too when it leads to one; a link to a file has
/// that file's size and times. A name that starts with a dot is hidden, a file that its owner may
/// not write is read-only, and FIFOs, sockets and devices carry `FILE_ATTRIBUTE_DEVICE`.

#include "platform/export.h"
#include "platform/posix/times.h"
#include "platform/posix/types.h"

inline constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x1;
inline constexpr DWORD FILE_ATTRIBUTE_HIDDEN = 0x2;
inline constexpr DWORD FILE_ATTRIBUTE_SYSTEM = 0x4;
inline constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
inline constexpr DWORD FILE_ATTRIBUTE_ARCHIVE = 0x20;
inline constexpr DWORD FILE_ATTRIBUTE_DEVICE = 0x40;
inline constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
inline constexpr DWORD FILE_ATTRIBUTE_REPARSE_POINT = 0x400;
inline constexpr DWORD FILE_ATTRIBUTE_COMPRESSED = 0x800;
inline constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;

inline constexpr DWORD IO_REPARSE_TAG_SYMLINK = 0xA000000C;
inline constexpr DWORD FIND_FIRST_EX_LARGE_FETCH = 0x2;

enum GET_FILEEX_INFO_LEVELS { GetFileExInfoStandard };
enum FINDEX_INFO_LEVELS { FindExInfoStandard, FindExInfoBasic };
enum FINDEX_SEARCH_OPS { FindExSearchNameMatch };

struct WIN32_FILE_ATTRIBUTE_DATA {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
};

struct WIN32_FIND_DATAW {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwReserved0;  ///< A reparse point's tag.
    DWORD dwReserved1;
    WCHAR cFileName[MAX_PATH];  ///< Holds the longest native name with its case prefix.
    WCHAR cAlternateFileName[14];
};

PATHMOOR_PLATFORM_API DWORD GetFileAttributesW(LPCWSTR path);
PATHMOOR_PLATFORM_API BOOL GetFileAttributesExW(LPCWSTR path, GET_FILEEX_INFO_LEVELS level,
                                                void* attributeData);

/// Only `FILE_ATTRIBUTE_READONLY` is kept, and only by regular files.
PATHMOOR_PLATFORM_API BOOL SetFileAttributesW(LPCWSTR path, DWORD attributes);

/// The pattern's last part is `*`, `*.*` or one exact name. No two names of a listing are equal
/// ignoring case (see names.h).
PATHMOOR_PLATFORM_API HANDLE FindFirstFileExW(LPCWSTR pattern, FINDEX_INFO_LEVELS level,
                                              void* findData, FINDEX_SEARCH_OPS search,
                                              void* filter, DWORD flags);

/// A listing that broke off gives what was read and then its error, not `ERROR_NO_MORE_FILES`.
PATHMOOR_PLATFORM_API BOOL FindNextFileW(HANDLE find, WIN32_FIND_DATAW* findData);
PATHMOOR_PLATFORM_API BOOL FindClose(HANDLE find);
