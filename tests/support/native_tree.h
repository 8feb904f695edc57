#pragma once

#include <filesystem>
#include <string>

namespace pathmoor::test {

/// Removes `path` and all below it, as `std::filesystem::remove_all` does, but at any depth with
/// two descriptors at most: that keeps one for each level, which a deep tree runs out of under a
/// login's limit. Throws `std::system_error`, whose message names the path shortened.
void RemoveNativeTree(const std::filesystem::path& path);

/// `path`, or its start and its end where it is too long to be read in a message.
std::string ShortPath(const std::string& path);

}  // namespace pathmoor::test
