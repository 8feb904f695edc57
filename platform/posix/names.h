#pragma once

/// How native names and paths look to the library, and back. Every name survives the round trip.
///
/// - `Z:\` is `/`, with or without `\\?\`. No other drive and no network path exists.
/// - A byte that a Windows name cannot hold travels as U+F000 plus the byte: `\ : * ? " < > |`, a
///   control character, a last blank or dot, and invalid UTF-8. So do the bytes of U+FFFE, of
///   U+FFFF and of the characters that this mapping uses itself.
/// - Names of one folder that are equal ignoring case are ranked: the one in lower case first, the
///   others by their code points. All but the first get a case prefix: their rank, in digits from
///   U+F100 to U+F1FF. The way back drops it.

#include <string>
#include <string_view>

#include "platform/export.h"
#include "platform/posix/descriptor.h"
#include "platform/posix/types.h"

namespace pathmoor {

/// One name, without a case prefix.
PATHMOOR_PLATFORM_API std::wstring ToWindowsName(std::string_view nativeName);
PATHMOOR_PLATFORM_API void AppendWindowsName(std::string_view nativeName, std::wstring& out);

/// One name. Escapes become their bytes and a case prefix is dropped; the rest becomes UTF-8. No
/// forged escape yields a slash, a zero, `.` or `..`, so a name cannot lead out of its folder.
PATHMOOR_PLATFORM_API std::string ToNativeName(std::wstring_view name);
PATHMOOR_PLATFORM_API void AppendNativeName(std::wstring_view name, std::string& out);

/// Names with separators between them, which become slashes.
PATHMOOR_PLATFORM_API void AppendNativeNames(std::wstring_view names, std::string& out);

/// `/a/b` becomes `Z:\a\b`, and a relative path stays relative. The file system is not asked, so
/// no name gets a case prefix.
PATHMOOR_PLATFORM_API std::wstring ToWindowsPath(std::string_view nativePath);

/// As `ToWindowsPath`, but each name has the case prefix that a listing of its folder gives it, so
/// paths that differ only in case stay apart. This reads the folder of each name with a capital.
PATHMOOR_PLATFORM_API std::wstring ToListedWindowsPath(std::string_view nativePath);

/// `Z:\a\b` becomes `/a/b`, and a relative path stays relative. Empty for a path that cannot exist
/// here: one on another drive or on the network.
PATHMOOR_PLATFORM_API std::string ToNativePath(std::wstring_view path);

inline constexpr wchar_t kFirstCaseDigit = 0xF100;
inline constexpr wchar_t kCaseDigitCount = 0x100;

/// Whether `character` is a digit of a case prefix.
constexpr bool IsCasePrefix(wchar_t character)
{
    return character >= kFirstCaseDigit && character < kFirstCaseDigit + kCaseDigitCount;
}

/// The Windows error that stands for an `errno` value.
PATHMOOR_PLATFORM_API DWORD ToWindowsError(int nativeError);

/// As open(2) with `O_CLOEXEC`, but also for a path longer than `PATH_MAX`. Sets `errno` when it
/// fails.
PATHMOOR_PLATFORM_API CDescriptor OpenNativePath(const std::string& nativePath, int flags,
                                                 unsigned mode = 0);

}  // namespace pathmoor
