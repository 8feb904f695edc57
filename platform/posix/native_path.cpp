/*
 * Carries out file calls on a native path of any length, by splitting it into an open folder and a
 * rest short enough for one call. Both constructors end in `OpenSteps`, which opens that folder or
 * records why it could not. Later calls go through `At`, which fails with the recorded error
 * without reaching the kernel. `Fail` reads `errno`, so it must directly follow the call that
 * failed.
 */
#include "platform/posix/native_path.h"

#include <algorithm>
#include <array>
#include <climits>

#include "platform/posix/names.h"
#include "platform/posix/results.h"

namespace pathmoor::posix {

CNativePath::CNativePath(std::string nativePath) : m_text(std::move(nativePath))
{
    OpenSteps();
}

CNativePath::CNativePath(std::wstring_view windowsPath) : m_text(ToNativePath(windowsPath))
{
    while (m_text.size() > 1 && m_text.back() == '/') {
        m_text.pop_back();
    }
    // An empty text, as `C:\a` gives, has no native path: with the error set, no step is opened
    // and `At` fails.
    m_error = m_text.empty() ? ENOTDIR : 0;
    OpenSteps();
}

void CNativePath::OpenSteps()
{
    while (m_error == 0 && m_text.size() - m_rest >= PATH_MAX) {
        // The step ends at a slash that has a name after it.
        const std::size_t limit = std::min(m_rest + PATH_MAX - 1, m_text.find_last_not_of('/'));
        const std::size_t end = m_text.rfind('/', limit);
        // Without a slash to end it, a step could not be made short enough.
        if (end == std::string::npos || end <= m_rest) {
            m_error = ENAMETOOLONG;
            return;
        }
        const std::string step = m_text.substr(m_rest, end - m_rest);
        m_folder = CDescriptor(At("openat", [&](int folder, const char*) {
            return openat(folder, step.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        }));
        m_error = m_folder ? 0 : errno;
        // The slashes are skipped, for a rest that began with one would be looked up from the
        // root, not from `m_folder`.
        m_rest = std::min(m_text.find_first_not_of('/', end), m_text.size());
    }
}

bool CNativePath::IsReached() const
{
    if (m_error != 0) {
        errno = m_error;
    }
    return m_error == 0;
}

std::string_view CNativePath::LastName() const
{
    return std::string_view(m_text).substr(m_text.rfind('/') + 1);
}

CDescriptor CNativePath::Open(int flags, mode_t mode) const
{
    return CDescriptor(At("openat", [&](int folder, const char* rest) {
        return openat(folder, rest, flags | O_CLOEXEC, mode);
    }));
}

bool CNativePath::Stat(struct stat& status) const
{
    return At("fstatat", [&](int folder, const char* rest) {
               return fstatat(folder, rest, &status, AT_SYMLINK_NOFOLLOW);
           }) == 0;
}

bool CNativePath::Unlink(int flags) const
{
    const auto remove = [&](int folder, const char* rest) { return unlinkat(folder, rest, flags); };
    return At("unlinkat", remove) == 0;
}

bool CNativePath::HasParent() const
{
    struct stat status;
    // `a/b` asks for `a/.` and `b` for `.`: the dot makes the kernel follow a link to the parent
    // and insist on a folder.
    return CNativePath(m_text.substr(0, m_text.size() - LastName().size()) + '.').Stat(status);
}

BOOL CNativePath::Fail() const
{
    // Saved first, for `HasParent` makes calls that may overwrite it.
    const int error = errno;
    return posix::Fail(error == ENOENT && !HasParent() ? ERROR_PATH_NOT_FOUND
                                                       : ToWindowsError(error));
}

std::string ToAbsolutePath(const std::string& nativePath)
{
    if (nativePath.starts_with('/') || nativePath.empty()) {
        return nativePath;
    }
    std::array<char, PATH_MAX> folder;
    // Linux may report a current folder outside the process's root with `(unreachable)` in front,
    // which is no path.
    if (getcwd(folder.data(), folder.size()) == nullptr || folder[0] != '/') {
        return {};
    }
    std::string path = folder.data();
    if (!path.ends_with('/')) {
        path += '/';
    }
    return path.append(nativePath);
}

}  // namespace pathmoor::posix

pathmoor::CDescriptor pathmoor::OpenNativePath(const std::string& nativePath, int flags,
                                               unsigned mode)
{
    return posix::CNativePath(nativePath).Open(flags, mode);
}
