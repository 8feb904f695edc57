// Resolves links name by name, since neither realpath(3) nor /proc gives a path beyond PATH_MAX.

#include <algorithm>
#include <climits>
#include <filesystem>
#include <optional>

#include "platform/posix/files.h"
#include "platform/posix/names.h"
#include "platform/posix/open_file.h"
#include "platform/posix/results.h"

namespace pathmoor::posix {
namespace {

/// The kernel's own limit.
constexpr int kMostLinks = 40;

/// Nothing, with `errno` at `EINVAL`, for a file that is not a link.
std::optional<std::string> ReadLink(const std::string& path)
{
    char target[PATH_MAX];
    const ssize_t size = CNativePath(path).At("readlinkat", [&](int folder, const char* rest) {
        return readlinkat(folder, rest, target, sizeof target);
    });
    // readlinkat adds no terminating null, so the length has to come from its result.
    return size < 0 ? std::nullopt : std::optional(std::string(target, size));
}

// Cuts the name and its slash off path: a/b leaves b, and /a gives an empty name and leaves a. For
// a last name without a slash, erase stops at the end of the text.
std::string TakeFirstName(std::string& path)
{
    std::string name = path.substr(0, path.find('/'));
    path.erase(0, name.size() + 1);
    return name;
}

/// `pending` is absolute. Sets `errno` when it fails.
std::optional<std::string> ResolveLinks(std::string pending)
{
    // Holds no links and no slash at its end; empty means the root.
    std::string resolved;
    for (int links = 0; !pending.empty();) {
        const std::string name = TakeFirstName(pending);
        if (name.empty() || name == ".") {
            continue;
        }
        if (name == "..") {
            // Dropping the last name is right only because links before it are already resolved.
            // At the root, rfind gives npos, which erase would reject by throwing, so min turns it
            // into 0.
            resolved.erase(std::min(resolved.rfind('/'), resolved.size()));
        } else if (const auto target = ReadLink(resolved + '/' + name)) {
            if (++links > kMostLinks) {
                errno = ELOOP;
                return std::nullopt;
            }
            resolved.resize(target->starts_with('/') ? 0 : resolved.size());
            // The target's names are resolved in turn, before the rest. With /a/l/x and l pointing
            // to ../b, resolved is /a and pending becomes ../b/x, which ends as /b/x.
            pending.insert(0, *target + '/');
        } else if (errno == EINVAL) {
            resolved += '/' + name;
        } else {
            return std::nullopt;
        }
    }
    return resolved.empty() ? "/" : resolved;
}

}  // namespace
}  // namespace pathmoor::posix

using namespace pathmoor;
using namespace pathmoor::posix;

DWORD GetFinalPathNameByHandleW(HANDLE file, LPWSTR buffer, DWORD capacity, DWORD /*flags*/)
{
    if (!IsValid(file)) {
        return Fail(ERROR_INVALID_HANDLE);
    }
    std::error_code error;
    // ResolveLinks needs an absolute path, and the file may have been opened by a relative one.
    // This step resolves no links.
    const auto absolute = std::filesystem::absolute(static_cast<OpenFile*>(file)->path, error);
    if (error) {
        return Fail(ToWindowsError(error.value()));
    }
    const auto resolved = ResolveLinks(absolute.native());
    if (!resolved) {
        return FailWithErrno();
    }
    return DeliverText(std::wstring(kLongPathPrefix) + ToListedWindowsPath(*resolved), buffer,
                       capacity);
}
