/*
 * Implements an `IStream` over a growing string in memory. Clones share the string but each has
 * its own position, so a write or a resize through one shows in all of them, while seeking in one
 * leaves the others where they are. Reading and copying both draw from the position through
 * `Take`; writing and `SetSize` both go through `Resize`, which enforces the size limit. Nothing
 * here locks, so clones used on several threads need outside synchronization.
 */
#include <algorithm>
#include <limits>
#include <memory>
#include <string>

#include "platform/com_object.h"

namespace pathmoor::posix {
namespace {

/// As on Windows, sizes and positions have 32 bits.
constexpr ULONGLONG kLargestSize = std::numeric_limits<ULONG>::max();

template <typename Out, typename Value>
void Report(Out* out, Value value)
{
    // Callers may pass null for a count that they do not want.
    if (out) {
        *out = static_cast<Out>(value);
    }
}

void Report(ULARGE_INTEGER* out, ULONGLONG value)
{
    if (out) {
        out->QuadPart = value;
    }
}

class CMemoryStream final : public CComObject<IStream> {
public:
    CMemoryStream(std::shared_ptr<std::string> bytes, ULONGLONG position)
        : m_bytes(std::move(bytes)), m_position(position)
    {}

    // Reaching the end is no error: the result is `S_OK` with fewer bytes than asked for, or 0, so
    // a caller must look at `bytesRead`.
    HRESULT Read(void* buffer, ULONG size, ULONG* bytesRead) override
    {
        Report(bytesRead, Take(size).copy(static_cast<char*>(buffer), size));
        return S_OK;
    }

    HRESULT Write(const void* buffer, ULONG size, ULONG* bytesWritten) override
    {
        // Set first, so that the count is right when growing the stream fails.
        Report(bytesWritten, 0);
        // Without this, an empty write at a position beyond the end would grow the stream.
        if (size == 0) {
            return S_OK;
        }
        // The maximum keeps a write in the middle from cutting off the rest. A gap is filled with
        // zeros: with 4 bytes held, writing 3 at position 6 resizes to 9, and bytes 4 and 5 are
        // zero.
        if (const HRESULT hr = Resize(std::max(m_bytes->size(), m_position + size)); FAILED(hr)) {
            return hr;
        }
        std::copy_n(static_cast<const char*>(buffer), size, m_bytes->data() + m_position);
        m_position += size;
        Report(bytesWritten, size);
        return S_OK;
    }

    HRESULT Seek(LARGE_INTEGER distance, DWORD origin, ULARGE_INTEGER* position) override
    {
        const ULONGLONG starts[] = {0, m_position, m_bytes->size()};
        // The origin is tested before it is used as an index. The sum is unsigned, so going back
        // past the start wraps to a huge number and fails the same test as going too far: from 3,
        // a distance of -5 gives 2^64 - 2. The position then stays as it was.
        const bool isValid =
            origin <= STREAM_SEEK_END && starts[origin] + distance.QuadPart <= kLargestSize;
        if (isValid) {
            m_position = starts[origin] + distance.QuadPart;
        }
        Report(position, m_position);
        return isValid ? S_OK : STG_E_SEEKERROR;
    }

    HRESULT SetSize(ULARGE_INTEGER size) override { return Resize(size.QuadPart); }

    HRESULT CopyTo(IStream* target, ULARGE_INTEGER size, ULARGE_INTEGER* bytesRead,
                   ULARGE_INTEGER* bytesWritten) override
    {
        if (!target) {
            return STG_E_INVALIDPOINTER;
        }
        return ComBoundary([&] {
            // A copy, because the target may be a clone that grows these very bytes.
            const std::string bytes(Take(size.QuadPart));
            ULONG written = 0;
            const HRESULT hr =
                target->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written);
            Report(bytesRead, bytes.size());
            // The conversion selects the overload for `ULARGE_INTEGER`; a plain `ULONG` would
            // match the template better.
            Report(bytesWritten, ULONGLONG{written});
            return hr;
        });
    }

    HRESULT Commit(DWORD) override { return S_OK; }
    HRESULT Revert() override { return S_OK; }
    HRESULT LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override
    {
        return STG_E_INVALIDFUNCTION;
    }
    HRESULT UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return S_OK; }

    HRESULT Stat(STATSTG* status, DWORD /*flags*/) override
    {
        *status = {};
        status->type = STGTY_STREAM;
        status->cbSize.QuadPart = m_bytes->size();
        return S_OK;
    }

    HRESULT Clone(IStream** clone) override
    {
        return ComBoundary([&] {
            *clone = MakeCom<CMemoryStream>(m_bytes, m_position).Detach();
            return S_OK;
        });
    }

private:
    void* FindInterface(const IID& iid) override
    {
        return CComObject::FindInterface(iid == IID_ISequentialStream ? IID_IStream : iid);
    }

    /// Moves past up to `size` bytes and gives them.
    std::string_view Take(ULONGLONG size)
    {
        // A position beyond the end, as after a clone has shrunk the bytes, is clamped for
        // `substr`, which would throw. The result is then empty and the position does not move.
        const auto bytes =
            std::string_view(*m_bytes).substr(std::min(m_position, m_bytes->size()), size);
        m_position += bytes.size();
        return bytes;
    }

    HRESULT Resize(ULONGLONG size)
    {
        return size > kLargestSize ? E_OUTOFMEMORY : ComBoundary([&] {
            m_bytes->resize(size);
            return S_OK;
        });
    }

    std::shared_ptr<std::string> m_bytes;  ///< Shared with clones.
    ULONGLONG m_position;                  ///< May lie beyond the end.
};

}  // namespace
}  // namespace pathmoor::posix

HRESULT CreateStreamOnHGlobal(HGLOBAL memory, BOOL /*deleteOnRelease*/, IStream** stream)
{
    using namespace pathmoor;

    // The stream keeps its bytes in a string of its own, so it accepts no memory block from the
    // caller.
    if (memory || !stream) {
        return E_INVALIDARG;
    }
    return ComBoundary([&] {
        *stream = MakeCom<posix::CMemoryStream>(std::make_shared<std::string>(), 0).Detach();
        return S_OK;
    });
}
