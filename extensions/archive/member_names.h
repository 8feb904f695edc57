#pragma once

#include <string>
#include <string_view>

namespace pathmoor::archives {

/// A member's path as the library takes it: each name mapped as a file's would be, with one
/// backslash between them. Empty names and `.` are dropped; a path of nothing else gets a name.
std::wstring ToMemberPath(std::string_view storedPath);

/// The name of what a plain compressed file holds: its own, without the last suffix.
std::string UnpackedName(std::wstring_view filePath);

/// From the last dot of the last name on; empty without one.
std::string_view SuffixOf(std::string_view storedPath);

}  // namespace pathmoor::archives
