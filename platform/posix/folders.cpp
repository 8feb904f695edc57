// Making and removing the entries of folders.

#include <cstdlib>
#include <filesystem>

#include "platform/posix/file_status.h"
#include "platform/posix/files.h"
#include "platform/posix/names.h"
#include "platform/posix/read_ahead.h"
#include "platform/posix/results.h"

using namespace pathmoor;
using namespace pathmoor::posix;

BOOL DeleteFileW(LPCWSTR path)
{
    const CNativePath native(path);
    // Stays alive until the function returns, so it spans the checks as well as the removal.
    const CChangeToFiles changing(native.Text());
    struct stat status;
    if (!native.Stat(status)) {
        return native.Fail();
    }
    // `unlink` asks for write permission on the folder, not on the file, so the Windows rule that
    // a read-only file cannot be deleted has to be applied here.
    if (IsReadOnly(status.st_mode)) {
        return Fail(ERROR_ACCESS_DENIED);
    }
    return native.Unlink() || native.Fail();
}

BOOL CreateDirectoryW(LPCWSTR path, SECURITY_ATTRIBUTES* /*security*/)
{
    const CNativePath native(path);
    const CChangeToFiles changing(native.Text());
    const auto make = [](int folder, const char* rest) {
        // Asks for all permissions; the process's umask takes away what new folders should not
        // have.
        return mkdirat(folder, rest, ACCESSPERMS);
    };
    return native.At("mkdirat", make) == 0 || native.Fail();
}

BOOL RemoveDirectoryW(LPCWSTR path)
{
    const CNativePath native(path);
    const CChangeToFiles changing(native.Text(), CChangeToFiles::Kind::kFolderGoes);
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!Describe(native, data)) {
        return FALSE;
    }
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        return Fail(ERROR_DIRECTORY);
    }
    // A link to a folder has both attributes. It is itself no directory, so `AT_REMOVEDIR` would
    // fail on it; without the flag the link goes and its target stays.
    const bool isLink = (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    return native.Unlink(isLink ? 0 : AT_REMOVEDIR) || native.Fail();
}

DWORD GetTempPathW(DWORD capacity, LPWSTR buffer)
{
    const char* chosen = std::getenv("TMPDIR");
    std::error_code error;
    // An empty `TMPDIR` counts as unset. `absolute` does not check that the folder exists.
    const auto folder = std::filesystem::absolute(chosen && *chosen ? chosen : "/tmp", error);
    if (error) {
        return Fail(ToWindowsError(error.value()));
    }
    return DeliverText(ToWindowsPath(folder.native() + '/'), buffer, capacity);
}
