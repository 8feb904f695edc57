/*
 * Creates one folder for its owner alone, and returns a failure as an HRESULT.
 */
#include "platform/private_folder.h"

#include <sys/stat.h>

#include <cerrno>

#include "platform/posix/names.h"
#include "platform/posix/read_ahead.h"

namespace pathmoor {

HRESULT CreatePrivateFolder(const std::wstring& path)
{
    const std::string nativePath = ToNativePath(path);
    const posix::CChangeToFiles changing(nativePath);
    // The rights go in with the creation, so the folder is at no moment open to others.
    if (mkdir(nativePath.c_str(), S_IRWXU) != 0) {
        return HRESULT_FROM_WIN32(ToWindowsError(errno));
    }
    return S_OK;
}

}  // namespace pathmoor
