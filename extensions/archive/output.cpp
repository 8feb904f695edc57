/*
 * Writes members through `Region`, which adds its `start` to each offset, so the same code can
 * fill a file of its own or a stretch of a shared one. `CTargetFile` owns a new file, whose
 * descriptor doubles as the mark that it is still to be deleted.
 */
#include "extensions/archive/output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace pathmoor::archives {
namespace {

constexpr int64_t kCopyBlock = 256 << 10;

}  // namespace

HRESULT Region::Write(int64_t offset, std::span<const char> bytes) const
{
    // `pwrite` may take fewer bytes than it was given, so the rest is offered again.
    while (!bytes.empty()) {
        const ssize_t count =
            TEMP_FAILURE_RETRY(pwrite(file, bytes.data(), bytes.size(), start + offset));
        if (count < 0) {
            return ErrnoResult();
        }
        offset += count;
        bytes = bytes.subspan(count);
    }
    return S_OK;
}

HRESULT Region::Resize(int64_t size) const
{
    return TEMP_FAILURE_RETRY(ftruncate(file, start + size)) == 0 ? S_OK : ErrnoResult();
}

HRESULT Region::CopyFrom(const Region& other, int64_t size, const CancelQuestion& isCancelled) const
{
    std::vector<char> buffer(std::min(size, kCopyBlock));
    for (int64_t done = 0; done < size;) {
        if (isCancelled()) {
            return kCancelled;
        }
        const ssize_t count = TEMP_FAILURE_RETRY(pread(
            other.file, buffer.data(), std::min(size - done, kCopyBlock), other.start + done));
        // Zero means that the other file ends before `size` bytes; going on would loop for ever.
        if (count <= 0) {
            return count < 0 ? ErrnoResult() : HRESULT_FROM_WIN32(ERROR_HANDLE_EOF);
        }
        if (const HRESULT hr = Write(done, std::span(buffer).first(count)); FAILED(hr)) {
            return hr;
        }
        done += count;
    }
    return S_OK;
}

CTargetFile::~CTargetFile()
{
    // Empty after `Keep`, and after a failed `Create`, where the path may name somebody else's
    // file.
    if (m_file) {
        unlink(m_path.c_str());
    }
}

HRESULT CTargetFile::Create(std::string path)
{
    m_path = std::move(path);
    m_file = OpenNativePath(m_path, O_RDWR | O_CREAT | O_EXCL, S_IRUSR | S_IWUSR);
    return m_file ? S_OK : ErrnoResult();
}

HRESULT CTargetFile::CheckRoom(int64_t size) const
{
    const bool refused = fallocate(m_file.Get(), 0, 0, size) != 0;
    // Other errors, such as a file system that can't preallocate or a size of 0, say nothing about
    // room and pass.
    if (refused && (errno == ENOSPC || errno == EDQUOT || errno == EFBIG)) {
        return ErrnoResult();
    }
    // Gives the space back, so this is a test and not a reservation: a later write can still fail.
    return Content().Resize(0);
}

}  // namespace pathmoor::archives
