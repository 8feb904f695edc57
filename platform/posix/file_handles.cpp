/*
 * Opens, reads, writes, seeks, measures and closes files behind Windows' handles. A handle is a
 * pointer to an `OpenFile` on the heap, which `CreateFileW` makes and `CloseHandle` deletes; the
 * calls in between borrow its descriptor. Opening and closing hold a `CChangeToFiles` while they
 * may alter a folder's listing, and its destructor drops what was read ahead.
 */
#include <memory>
#include <optional>

#include "platform/posix/files.h"
#include "platform/posix/open_file.h"
#include "platform/posix/read_ahead.h"
#include "platform/posix/results.h"

using namespace pathmoor;
using namespace pathmoor::posix;

namespace {

// `SetFilePointerEx` hands its origin to `lseek` by a mere cast.
static_assert(FILE_BEGIN == SEEK_SET && FILE_CURRENT == SEEK_CUR && FILE_END == SEEK_END);

// Without `GENERIC_WRITE` the file is opened for reading, even when no access is asked for.
// `CREATE_ALWAYS` adds no `O_TRUNC`, since `CreateFileW` empties the file once it is open.
int ToOpenFlags(DWORD access, DWORD disposition)
{
    const int writeMode = (access & GENERIC_READ) != 0 ? O_RDWR : O_WRONLY;
    const int mode = (access & GENERIC_WRITE) != 0 ? writeMode : O_RDONLY;
    return mode | (disposition == OPEN_EXISTING ? 0 : O_CREAT) |
           (disposition == CREATE_NEW ? O_EXCL : 0);
}

BOOL CheckHandle(HANDLE file)
{
    return IsValid(file) || Fail(ERROR_INVALID_HANDLE);
}

// The handle must have passed `CheckHandle`, as the cast tests nothing.
CDescriptor& DescriptorOf(HANDLE file)
{
    return static_cast<OpenFile*>(file)->descriptor;
}

}  // namespace

HANDLE CreateFileW(LPCWSTR path, DWORD access, DWORD /*shareMode*/,
                   SECURITY_ATTRIBUTES* /*security*/, DWORD disposition, DWORD flagsAndAttributes,
                   HANDLE /*templateFile*/)
{
    // `OPEN_ALWAYS` and `TRUNCATE_EXISTING` come after `OPEN_EXISTING` in Windows' numbering, so
    // they are refused here.
    if (disposition < CREATE_NEW || disposition > OPEN_EXISTING) {
        Fail(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    const bool isWritable = (access & GENERIC_WRITE) != 0;
    // Any disposition but this may make the file, or empty it, whatever the access.
    CNativePath native(path);
    // Lives until the function returns, so listings are dropped after the file was made or
    // emptied.
    std::optional<CChangeToFiles> changing;
    if (isWritable || disposition != OPEN_EXISTING) {
        changing.emplace(native.Text());
    }
    const bool allowFolder = (flagsAndAttributes & FILE_FLAG_BACKUP_SEMANTICS) != 0;
    struct stat status;
    CDescriptor file = OpenChecked(native, ToOpenFlags(access, disposition), allowFolder, status);
    if (!file || (disposition == CREATE_ALWAYS && !Truncate(file, status))) {
        return INVALID_HANDLE_VALUE;
    }
    // The path names the file later too, whatever the current folder is by then.
    std::string opened = std::move(native).TakeText();
    // When no absolute path can be had, the path is kept as it was given.
    if (std::string absolute = ToAbsolutePath(opened); !absolute.empty()) {
        opened = std::move(absolute);
    }
    return new OpenFile{std::move(file), std::move(opened), isWritable};
}

BOOL CloseHandle(HANDLE file)
{
    if (!CheckHandle(file)) {
        return FALSE;
    }
    // Frees the record however the close ends, so the handle is gone even when this function
    // fails.
    const std::unique_ptr<OpenFile> owner(static_cast<OpenFile*>(file));
    // What was written shows in a listing of the folder once the file is closed.
    std::optional<CChangeToFiles> changing;
    // Set up before the close and destroyed after it, when the written data is in place.
    if (owner->isWritable) {
        changing.emplace(owner->path);
    }
    return Close(std::move(owner->descriptor));
}

BOOL ReadFile(HANDLE file, void* buffer, DWORD size, DWORD* bytesRead, OVERLAPPED* /*overlapped*/)
{
    *bytesRead = 0;
    return CheckHandle(file) && ReadSome(DescriptorOf(file), buffer, size, *bytesRead);
}

BOOL WriteFile(HANDLE file, const void* buffer, DWORD size, DWORD* bytesWritten,
               OVERLAPPED* /*overlapped*/)
{
    *bytesWritten = 0;
    return CheckHandle(file) && WriteAll(DescriptorOf(file), buffer, size, *bytesWritten);
}

BOOL SetFilePointerEx(HANDLE file, LARGE_INTEGER distance, LARGE_INTEGER* position, DWORD origin)
{
    if (!CheckHandle(file)) {
        return FALSE;
    }
    // An origin of 3 would mean `SEEK_DATA` to Linux.
    if (origin > FILE_END) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    const off_t reached = SystemCall("lseek", [&] {
        return lseek(DescriptorOf(file).Get(), distance.QuadPart, static_cast<int>(origin));
    });
    if (reached < 0) {
        // `lseek` gives `EINVAL` for a position before the start, as with -10 from `FILE_BEGIN`.
        // With a distance of zero or more, the error is reported as it came.
        return errno == EINVAL && distance.QuadPart < 0 ? Fail(ERROR_NEGATIVE_SEEK)
                                                        : FailWithErrno();
    }
    if (position) {
        position->QuadPart = reached;
    }
    return TRUE;
}

// Asks the descriptor, so the file position does not move.
BOOL GetFileSizeEx(HANDLE file, LARGE_INTEGER* size)
{
    if (!CheckHandle(file)) {
        return FALSE;
    }
    struct stat status;
    if (SystemCall("fstat", [&] { return fstat(DescriptorOf(file).Get(), &status); }) < 0) {
        return FailWithErrno();
    }
    size->QuadPart = status.st_size;
    return TRUE;
}
