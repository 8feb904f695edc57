/*
 * Provides a read-only IStream over a path. The object keeps just the path and a position; Read
 * and Stat go through WithFile, which opens the file for that one call and closes it again. Seek
 * does arithmetic on the position and needs the file only to learn its size.
 */
#include "platform/last_error.h"
#include "platform/posix/file_objects.h"
#include "platform/posix/open_file.h"
#include "platform/posix/results.h"

namespace pathmoor::posix {
namespace {

class CFileReader final : public CComObject<IStream> {
public:
    explicit CFileReader(std::wstring_view path) : m_path(path) {}

    HRESULT Read(void* buffer, ULONG size, ULONG* bytesRead) override
    {
        // Lives outside the lambda so that bytes read before a failure still move the position and
        // reach the caller.
        ULONG done = 0;
        const HRESULT hr = WithFile([&](const CDescriptor& file, const struct stat&) {
            return Fill(file, static_cast<char*>(buffer), size, done);
        });
        m_position += done;
        if (bytesRead) {
            *bytesRead = done;
        }
        return hr;
    }

    HRESULT Seek(LARGE_INTEGER distance, DWORD origin, ULARGE_INTEGER* position) override
    {
        // The size stays 0 unless the origin is the end, so a seek from the beginning can use it
        // as its start below.
        STATSTG status{};
        if (const HRESULT hr = origin == STREAM_SEEK_END ? Stat(&status, STATFLAG_NONAME) : S_OK;
            FAILED(hr)) {
            return hr;
        }
        const ULONGLONG start = origin == STREAM_SEEK_CUR ? m_position : status.cbSize.QuadPart;
        // The unsigned sum wraps, and the cast brings the sign back: from position 10, a distance
        // of -4 gives 6, while -20 gives -10 and is refused. A target beyond the end is accepted,
        // and a read there gets no bytes.
        const auto target = static_cast<off_t>(start + distance.QuadPart);
        if (origin > STREAM_SEEK_END || target < 0) {
            return STG_E_INVALIDFUNCTION;
        }
        m_position = target;
        if (position) {
            position->QuadPart = m_position;
        }
        return S_OK;
    }

    // Gives no name, whatever the flags say, so the caller has no string to free.
    HRESULT Stat(STATSTG* status, DWORD /*flags*/) override
    {
        *status = {};
        status->type = STGTY_STREAM;
        return WithFile([&](const CDescriptor&, const struct stat& native) {
            status->cbSize.QuadPart = native.st_size;
            return S_OK;
        });
    }

    HRESULT Write(const void*, ULONG, ULONG*) override { return STG_E_ACCESSDENIED; }
    HRESULT SetSize(ULARGE_INTEGER) override { return STG_E_ACCESSDENIED; }
    HRESULT CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) override
    {
        return STG_E_INVALIDFUNCTION;
    }
    HRESULT Commit(DWORD) override { return S_OK; }
    HRESULT Revert() override { return S_OK; }
    HRESULT LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override
    {
        return STG_E_INVALIDFUNCTION;
    }
    HRESULT UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override
    {
        return STG_E_INVALIDFUNCTION;
    }
    HRESULT Clone(IStream**) override { return STG_E_INVALIDFUNCTION; }

private:
    void* FindInterface(const IID& iid) override
    {
        // IStream extends ISequentialStream, so a request for the base is answered with the same
        // interface.
        return CComObject::FindInterface(iid == IID_ISequentialStream ? IID_IStream : iid);
    }

    // Opens the file, passes it to use together with the status found on opening, and closes it
    // when the descriptor goes out of scope.
    template <class Use>
    HRESULT WithFile(Use use) const
    {
        return ComBoundary([&] {
            struct stat status;
            const CDescriptor file = OpenChecked(CNativePath(m_path), O_RDONLY, false, status);
            return file ? use(file, status) : LastErrorResult();
        });
    }

    /// A stream's reader takes less than it asked for as the end.
    HRESULT Fill(const CDescriptor& file, char* buffer, ULONG size, ULONG& done) const
    {
        // One pread may return less than was asked for, so this goes on until the buffer is full
        // or the file ends.
        while (done < size) {
            const ssize_t count = SystemCall("pread", [&] {
                // The offset is passed explicitly, since a newly opened descriptor knows nothing
                // of the stream's position.
                return pread(file.Get(), buffer + done, size - done, m_position + done);
            });
            if (count <= 0) {
                return count == 0 || FailWithErrno() ? S_OK : LastErrorResult();
            }
            done += static_cast<ULONG>(count);
        }
        return S_OK;
    }

    std::wstring m_path;
    off_t m_position = 0;
};

}  // namespace

ComPtr<IStream> MakeFileReader(std::wstring_view path)
{
    return MakeCom<CFileReader>(path);
}

}  // namespace pathmoor::posix
