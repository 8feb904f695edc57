/*
 * Opens, reads, writes and closes files by descriptor, and reports failures as Windows does,
 * through the last error. `OpenChecked` fills in the status from which `Truncate` takes the size,
 * so that an empty file costs no further call.
 */
#include "platform/posix/open_file.h"

#include "platform/posix/file_status.h"
#include "platform/posix/results.h"

namespace pathmoor::posix {

CDescriptor OpenChecked(const CNativePath& path, int flags, bool allowFolder, struct stat& status)
{
    // O_NONBLOCK keeps a FIFO from waiting for its other end, and means nothing to a regular file.
    CDescriptor file = path.Open(flags | O_NONBLOCK | O_NOCTTY, DEFFILEMODE);
    // The open descriptor is described, not the path, which could name another file by now.
    if (!file || SystemCall("fstat", [&] { return fstat(file.Get(), &status); }) < 0) {
        errno == EEXIST ? Fail(ERROR_FILE_EXISTS) : path.Fail();
        return {};
    }
    const bool isAllowedKind = S_ISREG(status.st_mode) || (allowFolder && S_ISDIR(status.st_mode));
    const bool writes = (flags & O_ACCMODE) != O_RDONLY;
    // The kernel lets root write to a file whose mode forbids it, so the mode is checked here too.
    if (!isAllowedKind || (writes && IsReadOnly(status.st_mode))) {
        Fail(ERROR_ACCESS_DENIED);
        return {};
    }
    return file;
}

BOOL Truncate(const CDescriptor& file, const struct stat& status)
{
    const auto truncate = [&] { return ftruncate(file.Get(), 0); };
    return status.st_size == 0 || SystemCall("ftruncate", truncate) == 0 || FailWithErrno();
}

BOOL ReadSome(const CDescriptor& file, void* buffer, DWORD size, DWORD& bytesRead)
{
    const ssize_t count = SystemCall("read", [&] { return read(file.Get(), buffer, size); });
    // A count of 0 is the end of the file: `TRUE`, with `bytesRead` 0.
    bytesRead = count < 0 ? 0 : static_cast<DWORD>(count);
    return count >= 0 || FailWithErrno();
}

BOOL WriteAll(const CDescriptor& file, const void* buffer, DWORD size, DWORD& bytesWritten)
{
    // `write` may take only a part: of 10 bytes perhaps 6, and the next call offers the 4 from
    // offset 6. After a failure, `bytesWritten` still tells how many were taken.
    for (bytesWritten = 0; bytesWritten < size;) {
        const ssize_t count = SystemCall("write", [&] {
            return write(file.Get(), static_cast<const char*>(buffer) + bytesWritten,
                         size - bytesWritten);
        });
        // A count of 0 counts as a failure, or the loop might never end.
        if (count <= 0) {
            return count < 0 ? FailWithErrno() : Fail(ERROR_WRITE_FAULT);
        }
        bytesWritten += static_cast<DWORD>(count);
    }
    return TRUE;
}

BOOL Close(CDescriptor file)
{
    // The descriptor is gone even after an interruption, so the call must not be repeated.
    const auto closeOnce = [&] { return close(file.Detach()) == 0 || errno == EINTR ? 0 : -1; };
    return SystemCall("close", closeOnce) == 0 || FailWithErrno();
}

}  // namespace pathmoor::posix
