#pragma once

#include <fcntl.h>
#include <sys/stat.h>

#include <string>
#include <string_view>

#include "platform/posix/descriptor.h"
#include "platform/posix/system_call.h"
#include "platform/posix/types.h"

namespace pathmoor::posix {

inline constexpr std::wstring_view kLongPathPrefix = LR"(\\?\)";

/// A path in the form that the kernel's `...at` calls take: a folder and the rest. The folder is
/// the current one unless the path is too long for one call; then its start is opened in steps.
class CNativePath {
public:
    explicit CNativePath(std::string nativePath);

    /// Drops separators at the end, which would make the kernel follow a link.
    explicit CNativePath(std::wstring_view windowsPath);

    const std::string& Text() const { return m_text; }
    std::string TakeText() && { return std::move(m_text); }
    std::string_view LastName() const;

    /// Whether `Folder` and `Rest` can be used. Sets `errno` when they cannot.
    bool IsReached() const;
    int Folder() const { return m_folder ? m_folder.Get() : AT_FDCWD; }
    const char* Rest() const { return m_text.c_str() + m_rest; }

    /// Makes the system call `call(folder, rest)`, or fails as the way to the folder did.
    template <typename Call>
    auto At(std::string_view name, Call call) const -> decltype(call(0, ""))
    {
        return IsReached() ? SystemCall(name, [&] { return call(Folder(), Rest()); }) : -1;
    }

    CDescriptor Open(int flags, mode_t mode = 0) const;

    /// Describes a link itself, not its target.
    bool Stat(struct stat& status) const;
    bool Unlink(int flags = 0) const;

    /// Sets the last error from `errno`, telling a missing folder from a missing file as Windows
    /// does, and returns `FALSE`.
    BOOL Fail() const;

private:
    void OpenSteps();
    bool HasParent() const;

    std::string m_text;
    CDescriptor m_folder;
    std::size_t m_rest = 0;  ///< Where in `m_text` the part below `m_folder` starts.
    int m_error = 0;
};

/// The same path from the root, by the current folder as it is now; empty when the path is, or when
/// the current folder has no path that this can tell.
std::string ToAbsolutePath(const std::string& nativePath);

}  // namespace pathmoor::posix
