#pragma once

// Windows paths. Only the backslash separates; a forward slash is a character like any other.

#include <string>
#include <string_view>

namespace pathmoor {

constexpr wchar_t kSeparator = L'\\';

/// Appends a backslash to a path that is not empty and lacks one.
void EndWithSeparator(std::wstring& path);

/// The folder with a backslash at its end. An empty one, which `SplitPath` gives for `\name`, is
/// the root of the current drive, and must not pass for the current folder.
std::wstring AsFolderPath(std::wstring folder);

std::wstring_view WithoutTrailingSeparators(std::wstring_view path);

/// The drive or the network share, with a backslash at its end.
std::wstring GetPathRoot(std::wstring_view path);

/// Whether the path names a file or a folder.
bool FileExists(std::wstring_view path);

/// The path as a user knows it: without `\\?\`, and with `\\` for `\\?\UNC\`.
std::wstring StripLongPathPrefix(std::wstring_view path);

/// Appends what `StripLongPathPrefix` would give.
void AppendWithoutLongPathPrefix(std::wstring& text, std::wstring_view path);

/// Folder and name with one backslash between them and none at the end. White space around the
/// folder is dropped, so a folder whose name ends in a blank must come with its backslash.
std::wstring JoinPath(std::wstring_view folder, std::wstring_view name);

/// As `JoinPath`, for a folder whose path is exact: its white space belongs to its name, and stays.
std::wstring JoinExactPath(std::wstring folder, std::wstring_view name);

/// Splits at the last backslash, ignoring those at the end. A drive's root keeps its backslash.
/// Either output may be null. Without a backslash: false, and the outputs stay as they are.
bool SplitPath(std::wstring_view path, std::wstring* folder, std::wstring* name);

/// The extension in lower case without its dot, or `fallback` when the name has no dot.
std::wstring GetExtension(std::wstring_view path, std::wstring_view fallback = {});

}  // namespace pathmoor
