#include "common/streams.h"

#include <algorithm>

#include "common/guard.h"
#include "platform/text.h"

namespace pathmoor {
namespace {

/// Runs `call` with a counter that starts at 0, and hands its value on whatever the result.
template <class Counter, class Out, class Call>
HRESULT Counted(Out* out, Call call)
{
    Counter counter = 0;
    const HRESULT hr = call(&counter);
    if (out) {
        *out = counter;
    }
    return hr;
}

}  // namespace

HRESULT CCOMStream::Write(const void* buffer, uint32_t size, uint32_t* written)
{
    return Counted<ULONG>(written, [&](auto* n) { return m_stream->Write(buffer, size, n); });
}

HRESULT CCOMStream::Read(void* buffer, uint32_t size, uint32_t* read)
{
    return Counted<ULONG>(read, [&](auto* n) { return m_stream->Read(buffer, size, n); });
}

HRESULT CCOMStream::Seek(int64_t offset, SeekOrigin origin, uint64_t* position)
{
    LARGE_INTEGER distance{};
    distance.QuadPart = offset;
    ULARGE_INTEGER reached{};
    const HRESULT hr = m_stream->Seek(distance, static_cast<DWORD>(origin), &reached);
    if (position) {
        *position = reached.QuadPart;
    }
    return hr;
}

HRESULT CFileStreamWrapper::Write(const void* buffer, uint32_t size, uint32_t* written)
{
    return Counted<uint32_t>(written, [&](auto* n) { return m_file->Write(buffer, size, n); });
}

HRESULT CFileStreamWrapper::Read(void* buffer, uint32_t size, uint32_t* read)
{
    return Counted<uint32_t>(read, [&](auto* n) { return m_file->Read(buffer, size, n); });
}

HRESULT CFileStreamWrapper::Seek(int64_t offset, SeekOrigin origin, uint64_t* position)
{
    return Counted<uint64_t>(position, [&](auto* n) { return m_file->Seek(offset, origin, n); });
}

CProtectedStream::~CProtectedStream()
{
    const CAutoLock lock(*m_section);
    m_inner.reset();
}

HRESULT CProtectedStream::Write(const void* buffer, uint32_t size, uint32_t* written)
{
    const CAutoLock lock(*m_section);
    return m_inner->Write(buffer, size, written);
}

HRESULT CProtectedStream::Read(void* buffer, uint32_t size, uint32_t* read)
{
    const CAutoLock lock(*m_section);
    return m_inner->Read(buffer, size, read);
}

HRESULT CProtectedStream::Seek(int64_t offset, SeekOrigin origin, uint64_t* position)
{
    const CAutoLock lock(*m_section);
    return m_inner->Seek(offset, origin, position);
}

HRESULT WriteAll(IQVStream& stream, const void* buffer, size_t size)
{
    uint32_t written = 0;
    const HRESULT hr = stream.Write(buffer, static_cast<uint32_t>(size), &written);
    return FAILED(hr) || written == size ? hr : STG_E_MEDIUMFULL;
}

HRESULT CopyStream(IFileStream& source, IFileStream& destination)
{
    return Guarded(L"FileStreamFunc", [&] {
        ThrowIfFailed(source.Seek(0, SeekOrigin::kStart, nullptr), L"Seeking to start");
        STATSTG stats{};
        ThrowIfFailed(source.Stat(stats, STATFLAG_NONAME), L"Getting stream stats");
        return ThrowIfFailed(source.CopyTo(&destination, stats.cbSize.QuadPart, nullptr, nullptr),
                             L"Copying stream to output stream");
    });
}

HRESULT WriteUnicodeText(IQVStream& stream, std::wstring_view text)
{
    return Guarded(L"BaseAccessToken", [&] {
        constexpr char16_t kByteOrderMark = 0xFEFF;
        ThrowIfFailed(WriteAll(stream, &kByteOrderMark, sizeof kByteOrderMark), L"Writing LE BOM");
        const std::u16string units = ToUtf16(text);
        return ThrowIfFailed(WriteAll(stream, units.data(), units.size() * sizeof(char16_t)),
                             L"Writing message text");
    });
}

}  // namespace pathmoor
