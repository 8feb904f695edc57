/*
 * Copies and moves files by Windows' rules. A move is first tried as a rename, and it becomes a
 * copy and a delete only between file systems and when the flags allow it. The rename helpers
 * leave their reason in `errno`, which `MoveFileExW` must read before anything else can change it.
 * Both public paths hold a `CChangeToFiles` around the work, so listings are dropped once it is
 * done.
 */
#include <cstdio>
#include <memory>
#include <string_view>

#include "platform/posix/files.h"
#include "platform/posix/folder_names.h"
#include "platform/posix/open_file.h"
#include "platform/posix/read_ahead.h"
#include "platform/posix/results.h"

namespace pathmoor::posix {
namespace {

constexpr DWORD kCopyBufferSize = 128 * 1024;

// Copies up to 128 KiB at a time. A read that succeeds with zero bytes marks the end of the
// source.
BOOL CopyContent(const CDescriptor& source, const CDescriptor& target)
{
    const auto buffer = std::make_unique_for_overwrite<char[]>(kCopyBufferSize);
    DWORD size = 0;
    DWORD written = 0;
    do {
        if (!ReadSome(source, buffer.get(), kCopyBufferSize, size) ||
            !WriteAll(target, buffer.get(), size, written)) {
            return FALSE;
        }
    } while (size != 0);
    return TRUE;
}

/// Failures are ignored here and for the time, since some file systems keep neither.
void CopyPermissions(const struct stat& source, const CDescriptor& target)
{
    // Keeps the nine permission bits only: a mode of 04755 arrives as 0755, without its set-user
    // bit.
    SystemCall("fchmod", [&] { return fchmod(target.Get(), source.st_mode & ACCESSPERMS); });
}

void CopyModificationTime(const struct stat& source, const CDescriptor& target)
{
    // The access time is left alone. This has to follow the content, because writing sets a new
    // modification time.
    const timespec times[] = {{0, UTIME_OMIT}, source.st_mtim};
    SystemCall("futimens", [&] { return futimens(target.Get(), times); });
}

BOOL Copy(const CNativePath& from, const CNativePath& to, bool replace)
{
    struct stat sourceStatus;
    struct stat targetStatus;
    const CDescriptor source = OpenChecked(from, O_RDONLY, false, sourceStatus);
    if (!source) {
        return FALSE;
    }
    // Opened without `O_TRUNC`, because the target may turn out to be the source itself.
    CDescriptor target =
        OpenChecked(to, O_WRONLY | O_CREAT | (replace ? 0 : O_EXCL), false, targetStatus);
    if (!target) {
        return FALSE;
    }
    // Two paths may lead to one file, through a hard link for example. This must be found before
    // `Truncate`, which would empty the source, and it returns without the `Unlink` below.
    if (sourceStatus.st_dev == targetStatus.st_dev && sourceStatus.st_ino == targetStatus.st_ino) {
        return Fail(ERROR_SHARING_VIOLATION);
    }

    CopyPermissions(sourceStatus, target);
    if (Truncate(target, targetStatus) && CopyContent(source, target)) {
        CopyModificationTime(sourceStatus, target);
        // A write error may show up only at the close, so the copy has not succeeded before this.
        if (Close(std::move(target))) {
            return TRUE;
        }
    }
    to.Unlink();
    return FALSE;
}

// Gives false with the reason in `errno`. The target's folder must have been reached, since its
// descriptor goes straight into the call.
bool Rename(const CNativePath& from, const CNativePath& to, unsigned flags)
{
    const auto rename = [&](int folder, const char* rest) {
        return renameat2(folder, rest, to.Folder(), to.Rest(), flags);
    };
    return to.IsReached() && from.At("renameat2", rename) == 0;
}

// Lets the kernel refuse a taken name in the same step as the rename. When the flag is not
// supported (`EINVAL`), it looks first and renames only if the look ended in `ENOENT`; with any
// other error it cannot tell whether the name is free.
bool RenameWithoutReplacing(const CNativePath& from, const CNativePath& to)
{
    if (Rename(from, to, RENAME_NOREPLACE)) {
        return true;
    }
    if (errno != EINVAL) {
        return false;
    }
    // The file system cannot look and rename in one step.
    struct stat status;
    if (to.Stat(status)) {
        errno = EEXIST;
        return false;
    }
    return errno == ENOENT && Rename(from, to, 0);
}

// The dot keeps the result usable for a bare name: `/a/b.txt` gives `/a/.`, and `b.txt` gives `.`
// and not an empty path.
std::string FolderOf(const CNativePath& path)
{
    return path.Text().substr(0, path.Text().size() - path.LastName().size()) + '.';
}

bool IsSameFile(const struct stat& one, const struct stat& other)
{
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

/// Whether the target's folder holds a name that equals the target's ignoring case, other than the
/// source's own. The library ignores case, so to it that name is taken. False when the source is
/// missing, which the move itself reports.
bool IsTakenIgnoringCase(const CNativePath& from, const CNativePath& to)
{
    struct stat source;
    struct stat sourceFolder;
    struct stat targetFolder;
    const CDescriptor folder = CNativePath(FolderOf(to)).Open(O_RDONLY | O_DIRECTORY);
    if (!folder || !from.Stat(source) || !CNativePath(FolderOf(from)).Stat(sourceFolder) ||
        SystemCall("fstat", [&] { return fstat(folder.Get(), &targetFolder); }) != 0) {
        return false;
    }
    // Compares the folders by device and inode, as different texts may lead to the same one.
    const bool isSameFolder = IsSameFile(sourceFolder, targetFolder);
    const CCaseTwins isTwin(to.LastName());
    return HoldsName(folder.Get(), [&](std::string_view name) {
        // Skipping the source's own name allows a change of case alone: `Readme` may become
        // `README` in its folder, unless another name there, such as `readme`, matches too.
        return isTwin(name) && !(isSameFolder && name == from.LastName());
    });
}

// Handles regular files only; a folder gets `ERROR_NOT_SAME_DEVICE`.
BOOL MoveByCopying(const CNativePath& from, const CNativePath& to, bool replace)
{
    struct stat status;
    if (!from.Stat(status)) {
        return from.Fail();
    }
    if (!S_ISREG(status.st_mode)) {
        return Fail(ERROR_NOT_SAME_DEVICE);
    }
    if (!Copy(from, to, replace)) {
        // Gives a taken name the code that a refused rename gives; other errors stay as `Copy`
        // left them.
        return GetLastError() == ERROR_FILE_EXISTS ? Fail(ERROR_ALREADY_EXISTS) : FALSE;
    }
    // When the source cannot be deleted, the copy is taken back so that the file does not end up
    // in both places. The error is recorded first, since the second `Unlink` may change `errno`.
    if (!from.Unlink()) {
        from.Fail();
        to.Unlink();
        return FALSE;
    }
    return TRUE;
}

}  // namespace
}  // namespace pathmoor::posix

using namespace pathmoor::posix;

BOOL CopyFileW(LPCWSTR from, LPCWSTR to, BOOL failIfExists)
{
    const CNativePath target(to);
    // Destroyed after `Copy` returns, by which time the target is complete or removed.
    const CChangeToFiles changing(target.Text());
    return Copy(CNativePath(from), target, !failIfExists);
}

BOOL MoveFileExW(LPCWSTR from, LPCWSTR to, DWORD flags)
{
    const CNativePath source(from);
    const CNativePath target(to);
    const CChangeToFiles changing(source.Text(), target.Text());
    // Moving a path onto itself counts as replacing, since a rename to the same name succeeds and
    // does nothing, while the other way would find the name taken.
    const bool replace = (flags & MOVEFILE_REPLACE_EXISTING) != 0 || source.Text() == target.Text();
    if (!replace && IsTakenIgnoringCase(source, target)) {
        return Fail(ERROR_ALREADY_EXISTS);
    }
    if (replace ? Rename(source, target, 0) : RenameWithoutReplacing(source, target)) {
        return TRUE;
    }
    if (errno == EXDEV && (flags & MOVEFILE_COPY_ALLOWED) != 0) {
        return MoveByCopying(source, target, replace);
    }
    struct stat status;
    // `ENOENT` may concern either side. If the source is there, the target's folder is what is
    // missing.
    if (errno == ENOENT && source.Stat(status)) {
        return Fail(ERROR_PATH_NOT_FOUND);
    }
    return source.Fail();
}

// May cross file systems, but does not replace an existing target.
BOOL MoveFileW(LPCWSTR from, LPCWSTR to)
{
    return MoveFileExW(from, to, MOVEFILE_COPY_ALLOWED);
}
