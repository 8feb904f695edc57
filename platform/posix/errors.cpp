/*
 * Keeps one last error for each thread and translates `errno` values to Windows' codes through a
 * table.
 */
#include "platform/posix/errors.h"

#include <algorithm>
#include <cerrno>

#include "platform/posix/names.h"

namespace {

// Each thread has its own, so a failure on one thread does not replace the code that another is
// about to read.
thread_local DWORD lastError = ERROR_SUCCESS;

struct ErrorPair {
    int native;
    DWORD windows;
};

// Several native errors may share one Windows code, so the table cannot be read backwards.
constexpr ErrorPair kErrors[] = {
    {0, ERROR_SUCCESS},
    {EACCES, ERROR_ACCESS_DENIED},
    {EAGAIN, ERROR_SHARING_VIOLATION},
    {EBADF, ERROR_ACCESS_DENIED},  // The handle is open, but not for this.
    {EBUSY, ERROR_BUSY},
    {EDQUOT, ERROR_DISK_FULL},
    {EEXIST, ERROR_ALREADY_EXISTS},
    {EFBIG, ERROR_FILE_TOO_LARGE},
    {EILSEQ, ERROR_INVALID_NAME},
    {EINVAL, ERROR_INVALID_PARAMETER},
    {EIO, ERROR_IO_DEVICE},
    {EISDIR, ERROR_ACCESS_DENIED},
    {ELOOP, ERROR_CANT_RESOLVE_FILENAME},
    {EMFILE, ERROR_TOO_MANY_OPEN_FILES},
    {ENAMETOOLONG, ERROR_FILENAME_EXCED_RANGE},
    {ENFILE, ERROR_TOO_MANY_OPEN_FILES},
    {ENODEV, ERROR_NOT_READY},
    {ENOENT, ERROR_FILE_NOT_FOUND},
    {ENOMEM, ERROR_NOT_ENOUGH_MEMORY},
    {ENOSPC, ERROR_DISK_FULL},
    {ENOSYS, ERROR_NOT_SUPPORTED},
    {ENOTDIR, ERROR_PATH_NOT_FOUND},
    {ENOTEMPTY, ERROR_DIR_NOT_EMPTY},
    {ENOTSUP, ERROR_NOT_SUPPORTED},
    {ENXIO, ERROR_ACCESS_DENIED},  // A socket, or a FIFO that nobody reads.
    {EPERM, ERROR_ACCESS_DENIED},
    {EROFS, ERROR_WRITE_PROTECT},
    {ETXTBSY, ERROR_SHARING_VIOLATION},
    {EXDEV, ERROR_NOT_SAME_DEVICE},
};

}  // namespace

// Reading does not reset the code, which stays until the thread's next `SetLastError`.
DWORD GetLastError()
{
    return lastError;
}

void SetLastError(DWORD error)
{
    lastError = error;
}

DWORD pathmoor::ToWindowsError(int nativeError)
{
    const auto* pair = std::ranges::find(kErrors, nativeError, &ErrorPair::native);
    // An error without an entry, such as `EPIPE`, becomes `ERROR_GEN_FAILURE`, so it cannot pass
    // for success.
    return pair == std::end(kErrors) ? ERROR_GEN_FAILURE : pair->windows;
}
