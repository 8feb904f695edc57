#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <atomic>
#include <cerrno>

#include "platform/posix/read_ahead.h"

namespace pathmoor::posix {
namespace {

std::atomic<std::uint64_t> changes = 0;

/// The folder that holds what `path` names, whose separators at the end are gone.
std::string FolderOf(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos
               ? "."
               : std::string(path.substr(0, std::max<std::size_t>(slash, 1)));
}

/// Describes what `path` names, or a link there itself unless `follow`. False, with `errno` set,
/// when nothing is there.
bool Examine(const std::string& path, bool follow, struct statx& status)
{
    const auto describe = [&](int folder, const char* rest) {
        return statx(folder, rest, follow ? 0 : AT_SYMLINK_NOFOLLOW,
                     STATX_TYPE | STATX_INO | STATX_NLINK, &status);
    };
    return CNativePath(path).At("statx", describe) == 0;
}

/// Of the folder itself, not of what a link to it leads to, when `follow` is false. Null, with
/// `errno` set, when `path` names no folder.
std::optional<FolderIdentity> IdentityOf(const std::string& path, bool follow)
{
    struct statx status;
    if (!Examine(path, follow, status)) {
        return std::nullopt;
    }
    if (!S_ISDIR(status.stx_mode)) {
        errno = ENOTDIR;
        return std::nullopt;
    }
    return FolderIdentity{makedev(status.stx_dev_major, status.stx_dev_minor), status.stx_ino};
}

bool IsLink(const std::string& path)
{
    struct statx status;
    return Examine(path, false, status) && S_ISLNK(status.stx_mode);
}

/// Whether a change to what `path` names may show in the listings of other folders than its own: it
/// is a link, or a file that other folders hold too.
bool ShowsElsewhere(const std::string& path)
{
    struct statx status;
    return Examine(path, false, status) &&
           (S_ISLNK(status.stx_mode) || (!S_ISDIR(status.stx_mode) && status.stx_nlink > 1));
}

}  // namespace

CChangeToFiles::CChangeToFiles(std::string_view path, Kind kind) : m_folders{FolderOf(path)}
{
    // Readers may start while the change is made, so this is known whether they run now or not.
    if (kind == Kind::kFolderGoes) {
        m_gone = IdentityOf(std::string(path), false);
    }
    // A link changes what it leads to, or takes along the paths through it; a file with more than
    // one name changes under each of them.
    m_isEverything =
        kind != Kind::kFolderGoes && HasReadAheadScope() && ShowsElsewhere(std::string(path));
}

CChangeToFiles::CChangeToFiles(std::string_view from, std::string_view to)
    : m_folders{FolderOf(from), FolderOf(to)}
{
    const std::string moved(from);
    m_isEverything = IdentityOf(moved, false).has_value() || (HasReadAheadScope() && IsLink(moved));
}

CChangeToFiles::~CChangeToFiles()
{
    // A listing taken before may still be delivering its entries.
    changes.fetch_add(1, std::memory_order_relaxed);
    if (!IsReadingAhead()) {
        return;
    }
    if (m_isEverything) {
        ForgetReadAhead();
        return;
    }
    // A folder that changes has a new time of its own, which its parent's listing gives.
    std::vector<FolderIdentity> folders;
    for (const std::string& folder : m_folders) {
        for (const std::string& listed : {folder, folder + "/.."}) {
            const auto identity = IdentityOf(listed, true);
            if (identity) {
                folders.push_back(*identity);
            } else if (errno != ENOENT && errno != ENOTDIR) {
                // The folder that changed is not known, so any listing may be stale.
                ForgetReadAhead();
                return;
            }
        }
    }
    if (m_gone) {
        folders.push_back(*m_gone);
    }
    ForgetReadAheadOf(folders);
}

std::uint64_t CountChangesToFiles()
{
    return changes.load(std::memory_order_relaxed);
}

}  // namespace pathmoor::posix
