/*
 * Translates statx results into Windows attributes, times and sizes, and changes the read-only
 * attribute through the file's mode. The Win32 functions at the end wrap the path in a
 * CNativePath; the two queries then go through Describe, which decides whether a link or its
 * target is described. ToAttributes is the one place where mode, link and name become attribute
 * bits.
 */
#include "platform/posix/file_status.h"

#include "platform/posix/name_codec.h"
#include "platform/posix/read_ahead.h"
#include "platform/posix/unix_time.h"

namespace pathmoor::posix {
namespace {

bool Statx(int folder, const char* path, int flags, struct statx& status)
{
    constexpr unsigned kWanted =
        STATX_TYPE | STATX_MODE | STATX_SIZE | STATX_ATIME | STATX_MTIME | STATX_BTIME;
    return SystemCall("statx", [&] {
               return statx(folder, path, flags | AT_NO_AUTOMOUNT, kWanted, &status);
           }) == 0;
}

FILETIME ToFileTime(const statx_timestamp& time)
{
    return UnixTimeToFileTime(time.tv_sec, time.tv_nsec);
}

WIN32_FILE_ATTRIBUTE_DATA ToAttributeData(const struct statx& status, bool isLink,
                                          std::string_view name)
{
    // Anything but a regular file reports size 0.
    const std::uint64_t size = S_ISREG(status.stx_mode) ? status.stx_size : 0;
    // Not every file system records a birth time; the modification time stands in for it then.
    const bool knowsBirth = (status.stx_mask & STATX_BTIME) != 0;
    return {
        .dwFileAttributes = ToAttributes(status.stx_mode, isLink, name),
        .ftCreationTime = ToFileTime(knowsBirth ? status.stx_btime : status.stx_mtime),
        .ftLastAccessTime = ToFileTime(status.stx_atime),
        .ftLastWriteTime = ToFileTime(status.stx_mtime),
        .nFileSizeHigh = static_cast<DWORD>(size >> 32),
        .nFileSizeLow = static_cast<DWORD>(size),
    };
}

DWORD ToKindAttribute(mode_t mode)
{
    if (S_ISDIR(mode)) {
        return FILE_ATTRIBUTE_DIRECTORY;
    }
    return S_ISREG(mode) || S_ISLNK(mode) ? FILE_ATTRIBUTE_ARCHIVE : FILE_ATTRIBUTE_DEVICE;
}

}  // namespace

bool IsReadOnly(mode_t mode)
{
    // Only the owner's write bit counts: 0444 and 0464 are read-only, 0644 is not. Folders never
    // are.
    return S_ISREG(mode) && (mode & S_IWUSR) == 0;
}

DWORD ToAttributes(mode_t mode, bool isLink, std::string_view name)
{
    // A regular file .x with mode 0444 thus becomes ARCHIVE, READONLY and HIDDEN, while the
    // entries . and .. are not hidden.
    const bool isHidden = name.starts_with('.') && !IsDotEntry(name);
    return ToKindAttribute(mode) | (IsReadOnly(mode) ? FILE_ATTRIBUTE_READONLY : 0) |
           (isHidden ? FILE_ATTRIBUTE_HIDDEN : 0) | (isLink ? FILE_ATTRIBUTE_REPARSE_POINT : 0);
}

bool Describe(int folder, const char* path, std::string_view name, bool isKnownLink,
              WIN32_FILE_ATTRIBUTE_DATA& data)
{
    struct statx status;
    // Follows the link, so the data is the target's with the reparse point added. If the target
    // cannot be reached, the code goes on to describe the link itself.
    if (isKnownLink && Statx(folder, path, 0, status)) {
        data = ToAttributeData(status, true, name);
        return true;
    }
    if (!Statx(folder, path, AT_SYMLINK_NOFOLLOW, status)) {
        return false;
    }
    const bool isLink = S_ISLNK(status.stx_mode);
    if (isLink && !isKnownLink) {
        // Recurses at most once, because the second call has isKnownLink set.
        return Describe(folder, path, name, true, data);
    }
    data = ToAttributeData(status, isLink, name);
    return true;
}

BOOL Describe(const CNativePath& path, WIN32_FILE_ATTRIBUTE_DATA& data)
{
    const bool described =
        path.IsReached() && Describe(path.Folder(), path.Rest(), path.LastName(), false, data);
    return described || path.Fail();
}

}  // namespace pathmoor::posix

using namespace pathmoor::posix;

BOOL GetFileAttributesExW(LPCWSTR path, GET_FILEEX_INFO_LEVELS /*level*/, void* attributeData)
{
    return Describe(CNativePath(path), *static_cast<WIN32_FILE_ATTRIBUTE_DATA*>(attributeData));
}

DWORD GetFileAttributesW(LPCWSTR path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    return Describe(CNativePath(path), data) ? data.dwFileAttributes : INVALID_FILE_ATTRIBUTES;
}

BOOL SetFileAttributesW(LPCWSTR path, DWORD attributes)
{
    const CNativePath native(path);
    const CChangeToFiles changing(native.Text());
    struct stat status;
    if (!native.Stat(status)) {
        return native.Fail();
    }
    const bool readOnly = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    // Other attributes are ignored. A folder, or a file already in the wanted state, succeeds
    // without a change.
    if (!S_ISREG(status.st_mode) || readOnly == IsReadOnly(status.st_mode)) {
        return TRUE;
    }
    // Read-only takes the write bit from everyone, but clearing it gives it back to the owner
    // alone: 0664 becomes 0444 and then 0644.
    const mode_t mode =
        readOnly ? status.st_mode & ~(S_IWUSR | S_IWGRP | S_IWOTH) : status.st_mode | S_IWUSR;
    const auto change = [&](int folder, const char* rest) {
        // The mask removes the file type bits, which are no part of the permissions to set.
        return fchmodat(folder, rest, mode & ALLPERMS, 0);
    };
    return native.At("fchmodat", change) == 0 || native.Fail();
}
