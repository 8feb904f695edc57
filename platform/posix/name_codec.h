#pragma once

/// The pieces of the name mapping (names.h) that the listing works with directly.

#include <cstdint>
#include <string_view>

namespace pathmoor::posix {

/// Whether `name` is `.` or `..`, which are the same on both sides.
template <typename Char>
constexpr bool IsDotEntry(std::basic_string_view<Char> name)
{
    return !name.empty() && name.size() <= 2 && name.front() == '.' && name.back() == '.';
}

/// Writes at most one character for each byte, and no terminator. Returns the end.
wchar_t* WriteWindowsName(std::string_view nativeName, wchar_t* out);

inline constexpr std::size_t kLongestCasePrefix = sizeof(std::uint32_t);

/// Writes nothing for rank 0. Returns the end.
wchar_t* WriteCasePrefix(std::uint32_t rank, wchar_t* out);

}  // namespace pathmoor::posix
