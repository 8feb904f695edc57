#include "common/deletion.h"

#include "common/guard.h"
#include "common/host_services.h"
#include "common/paths.h"

namespace pathmoor {

// After a deletion that worked, a file of that name is somebody else's, which a retry would delete.
HRESULT TryDeleteFile(const std::wstring& path)
{
    return DeleteFileW(path.c_str()) || !FileExists(path) ? S_OK : Result::kFileStillExists;
}

bool WaitForDeletion(const std::wstring& path, Milliseconds timeout)
{
    constexpr Milliseconds kPause(200);
    if (!FileExists(path)) {
        return true;
    }
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    const Milliseconds deadline = Clock::Now() + timeout;
    do {
        if (SUCCEEDED(TryDeleteFile(path))) {
            return true;
        }
        Clock::Sleep(kPause);
    } while (Clock::Now() <= deadline);
    return false;
}

HRESULT RequestTempFileDeletion(const std::wstring& path)
{
    return Guarded(L"DeleteFileMgr", [&] {
        const auto service = GetHostDeleteFileMgr();
        return service ? service->RequestDelete(path) : TryDeleteFile(path);
    });
}

}  // namespace pathmoor
