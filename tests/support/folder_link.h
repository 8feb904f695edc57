#pragma once

#include <string>

namespace pathmoor::test {

/// Makes a symbolic link to the absolute `target`, which a listing shows as a reparse point. False
/// where the system does not let the test make one.
[[nodiscard]] bool MakeFolderLink(const std::wstring& link, const std::wstring& target);

/// The reason to give for skipping a test after that.
constexpr const char* kNoFolderLinks = "This system does not let the test make a symbolic link";

/// Wine cannot remove such a link. This removes a temporary tree that has stayed for that reason.
void RemoveLeftoverLinks(const std::wstring& tree);

}  // namespace pathmoor::test
