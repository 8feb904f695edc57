/*
 * Turns stored paths, split at slashes, into wide paths with backslashes, and cuts a file's own
 * name into stem and suffix.
 */
#include "extensions/archive/member_names.h"

#include <algorithm>

#include "platform/posix/names.h"

namespace pathmoor::archives {
namespace {

constexpr std::wstring_view kNoName = L"unnamed";

}  // namespace

std::wstring ToMemberPath(std::string_view storedPath)
{
    std::wstring path;
    path.reserve(storedPath.size());
    while (!storedPath.empty()) {
        const std::string_view name = storedPath.substr(0, storedPath.find('/'));
        // The last name has no slash after it, so without the `min` this would remove one
        // character too many.
        storedPath.remove_prefix(std::min(name.size() + 1, storedPath.size()));
        if (name.empty() || name == ".") {
            continue;
        }
        if (!path.empty()) {
            path += L'\\';
        }
        AppendWindowsName(name, path);
    }
    if (path.empty()) {
        path = kNoName;
    }
    return path;
}

std::string UnpackedName(std::wstring_view filePath)
{
    // Without a backslash `rfind` gives `npos`, and adding 1 wraps to 0: the whole path is the
    // name.
    std::string name = ToNativeName(filePath.substr(filePath.rfind(L'\\') + 1));
    name.resize(name.size() - SuffixOf(name).size());
    return name;
}

std::string_view SuffixOf(std::string_view storedPath)
{
    // Looking for the slash too keeps a folder's dot out: `v1.2/readme` has no suffix, `a.tar.gz`
    // has `.gz`.
    const size_t last = storedPath.find_last_of("./");
    return last != std::string_view::npos && storedPath[last] == '.' ? storedPath.substr(last) : "";
}

}  // namespace pathmoor::archives
