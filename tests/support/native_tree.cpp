#include "support/native_tree.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <optional>
#include <system_error>
#include <vector>

namespace pathmoor::test {
namespace {

/// Of a path in a message, at each end.
constexpr std::size_t kShownAtEachEnd = 100;
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

[[noreturn]] void ThrowFor(const std::string& path, int error)
{
    throw std::system_error(error, std::generic_category(), "cannot remove " + ShortPath(path));
}

struct CloseFolder {
    void operator()(DIR* folder) const { closedir(folder); }
};
using Folder = std::unique_ptr<DIR, CloseFolder>;

/// Walks down from a root and back up with one folder open, and keeps of the levels above only the
/// names on the way and those of the folders that are still to be removed.
class CRemoval {
public:
    explicit CRemoval(const std::filesystem::path& root) : m_root(root.native()) {}

    void Run()
    {
        Folder folder = Open(AT_FDCWD, m_root.c_str(), "");
        m_left.push_back(RemoveAllButFolders(folder.get()));
        for (;;) {
            if (!m_left.back().empty()) {
                std::string sub = std::move(m_left.back().back());
                m_left.back().pop_back();
                folder = Open(dirfd(folder.get()), sub.c_str(), sub);
                m_below.push_back(std::move(sub));
                m_left.push_back(RemoveAllButFolders(folder.get()));
                continue;
            }
            m_left.pop_back();
            if (m_below.empty()) {
                break;
            }
            folder = Open(dirfd(folder.get()), "..", "..");
            const std::string emptied = std::move(m_below.back());
            m_below.pop_back();
            Check(unlinkat(dirfd(folder.get()), emptied.c_str(), AT_REMOVEDIR), emptied);
        }
        folder.reset();
        Check(rmdir(m_root.c_str()), "");
    }

private:
    /// Removes each entry of `folder` but the folders, and gives their names.
    std::vector<std::string> RemoveAllButFolders(DIR* folder) const
    {
        std::vector<std::string> folders;
        errno = 0;
        while (const dirent* entry = readdir(folder)) {
            const std::string_view name = entry->d_name;
            if (name == "." || name == "..") {
                continue;
            }
            if (IsFolder(dirfd(folder), *entry)) {
                folders.emplace_back(name);
            } else {
                Check(unlinkat(dirfd(folder), entry->d_name, 0), name);
            }
            errno = 0;
        }
        Check(errno == 0 ? 0 : -1, "");
        return folders;
    }

    bool IsFolder(int at, const dirent& entry) const
    {
        if (entry.d_type != DT_UNKNOWN) {
            return entry.d_type == DT_DIR;
        }
        struct stat status {};
        Check(fstatat(at, entry.d_name, &status, AT_SYMLINK_NOFOLLOW), entry.d_name);
        return S_ISDIR(status.st_mode);
    }

    /// The folder `name` in `at`, which is `path` from the open folder.
    Folder Open(int at, const char* name, std::string_view path) const
    {
        const int descriptor = openat(at, name, kFolderFlags);
        Check(descriptor, path);
        Folder folder(fdopendir(descriptor));
        if (!folder) {
            close(descriptor);
            Check(-1, path);
        }
        return folder;
    }

    /// Throws for a failed call, naming the entry at `name` below the open folder.
    void Check(int result, std::string_view name) const
    {
        if (result != -1) {
            return;
        }
        const int error = errno;
        std::string path = m_root;
        for (const std::string& below : m_below) {
            path.append("/").append(below);
        }
        if (!name.empty()) {
            path.append("/").append(name);
        }
        ThrowFor(path, error);
    }

    const std::string m_root;
    /// From the root to the open folder, which is the last.
    std::vector<std::string> m_below;
    /// For the root and each folder below it, the sub-folders that are still to be removed.
    std::vector<std::vector<std::string>> m_left;
};

}  // namespace

void RemoveNativeTree(const std::filesystem::path& path)
{
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0) {
        if (errno != ENOENT) {
            ThrowFor(path.native(), errno);
        }
    } else if (!S_ISDIR(status.st_mode)) {
        if (unlink(path.c_str()) != 0) {
            ThrowFor(path.native(), errno);
        }
    } else {
        CRemoval(path).Run();
    }
}

std::string ShortPath(const std::string& path)
{
    if (path.size() <= 2 * kShownAtEachEnd) {
        return path;
    }
    const std::size_t left = path.size() - 2 * kShownAtEachEnd;
    return path.substr(0, kShownAtEachEnd) + "[" + std::to_string(left) + " more characters]" +
           path.substr(path.size() - kShownAtEachEnd);
}

}  // namespace pathmoor::test
