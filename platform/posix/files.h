#pragma once

/// Opening, reading, writing, moving and deleting files. Paths are mapped as names.h describes.

#include "platform/export.h"
#include "platform/posix/types.h"

inline constexpr DWORD GENERIC_READ = 0x80000000;
inline constexpr DWORD GENERIC_WRITE = 0x40000000;

inline constexpr DWORD FILE_SHARE_READ = 0x1;
inline constexpr DWORD FILE_SHARE_WRITE = 0x2;

inline constexpr DWORD CREATE_NEW = 1;
inline constexpr DWORD CREATE_ALWAYS = 2;
inline constexpr DWORD OPEN_EXISTING = 3;

inline constexpr DWORD FILE_FLAG_BACKUP_SEMANTICS = 0x02000000;

inline constexpr DWORD FILE_BEGIN = 0;
inline constexpr DWORD FILE_CURRENT = 1;
inline constexpr DWORD FILE_END = 2;

struct SECURITY_ATTRIBUTES;
struct OVERLAPPED;

/// Share modes are not enforced. A folder opens only with `FILE_FLAG_BACKUP_SEMANTICS`; a FIFO,
/// socket or device fails at once.
PATHMOOR_PLATFORM_API HANDLE CreateFileW(LPCWSTR path, DWORD access, DWORD shareMode,
                                         SECURITY_ATTRIBUTES* security, DWORD disposition,
                                         DWORD flagsAndAttributes, HANDLE templateFile);
PATHMOOR_PLATFORM_API BOOL CloseHandle(HANDLE file);

/// May read less than was asked for; the end of the file is a success with no bytes.
PATHMOOR_PLATFORM_API BOOL ReadFile(HANDLE file, void* buffer, DWORD size, DWORD* bytesRead,
                                    OVERLAPPED* overlapped);
PATHMOOR_PLATFORM_API BOOL WriteFile(HANDLE file, const void* buffer, DWORD size,
                                     DWORD* bytesWritten, OVERLAPPED* overlapped);
PATHMOOR_PLATFORM_API BOOL SetFilePointerEx(HANDLE file, LARGE_INTEGER distance,
                                            LARGE_INTEGER* position, DWORD origin);
PATHMOOR_PLATFORM_API BOOL GetFileSizeEx(HANDLE file, LARGE_INTEGER* size);

/// The path with every link resolved and with the `\\?\` prefix. `flags` must be 0.
PATHMOOR_PLATFORM_API DWORD GetFinalPathNameByHandleW(HANDLE file, LPWSTR buffer, DWORD capacity,
                                                      DWORD flags);

/// As on Windows, a read-only file is refused.
PATHMOOR_PLATFORM_API BOOL DeleteFileW(LPCWSTR path);

/// Never replaces `to`, and fails as for a name that is taken when another entry of its folder
/// holds it in another case. A file, but no folder, also moves to another file system.
PATHMOOR_PLATFORM_API BOOL MoveFileW(LPCWSTR from, LPCWSTR to);

/// The copy has the source's permissions and modification time. A failed copy is removed.
PATHMOOR_PLATFORM_API BOOL CopyFileW(LPCWSTR from, LPCWSTR to, BOOL failIfExists);

inline constexpr DWORD MOVEFILE_REPLACE_EXISTING = 0x1;
inline constexpr DWORD MOVEFILE_COPY_ALLOWED = 0x2;

PATHMOOR_PLATFORM_API BOOL MoveFileExW(LPCWSTR from, LPCWSTR to, DWORD flags);

PATHMOOR_PLATFORM_API BOOL CreateDirectoryW(LPCWSTR path, SECURITY_ATTRIBUTES* security);
PATHMOOR_PLATFORM_API BOOL RemoveDirectoryW(LPCWSTR path);

/// `TMPDIR`, or else `/tmp`, with a backslash at its end.
PATHMOOR_PLATFORM_API DWORD GetTempPathW(DWORD capacity, LPWSTR buffer);
