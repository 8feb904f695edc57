#include <algorithm>
#include <vector>

#include <boost/make_shared.hpp>

#include "pathmoor/tessary.h"
#include "platform/handle.h"
#include "platform/last_error.h"

namespace pathmoor {
namespace {

constexpr uint64_t kCopyBlockSize = 64 * 1024;

static_assert(static_cast<DWORD>(SeekOrigin::kStart) == FILE_BEGIN &&
              static_cast<DWORD>(SeekOrigin::kCurrent) == FILE_CURRENT &&
              static_cast<DWORD>(SeekOrigin::kEnd) == FILE_END);

HRESULT ToResult(BOOL succeeded)
{
    return succeeded ? S_OK : LastErrorResult();
}

template <class Count, class Value>
void SetIfWanted(Count* count, Value value)
{
    if (count) {
        *count = static_cast<Count>(value);
    }
}

/// While it is not open, its handle is one that the system refuses.
class CFileStream final : public IFileStream {
public:
    HRESULT Close() override { return ToResult(m_file.Close()); }

    HRESULT Open(const std::wstring& path, BOOL create, BOOL write, BOOL append, BOOL read,
                 BOOL shareRead, BOOL shareWrite) override
    {
        if (const HRESULT hr = Close(); FAILED(hr)) {
            return hr;
        }
        const DWORD access = (read ? GENERIC_READ : 0) | (write ? GENERIC_WRITE : 0);
        const DWORD share = (shareRead ? FILE_SHARE_READ : 0) | (shareWrite ? FILE_SHARE_WRITE : 0);
        m_file.Reset(CreateFileW(path.c_str(), access, share, nullptr,
                                 create ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                 nullptr));
        if (!m_file) {
            return LastErrorResult();
        }
        return append ? Seek(0, SeekOrigin::kEnd, nullptr) : S_OK;
    }

    bool IsOpen() const override { return static_cast<bool>(m_file); }

    HRESULT Read(void* buffer, uint32_t size, uint32_t* read) override
    {
        DWORD count = 0;
        const HRESULT hr = ToResult(ReadFile(m_file.Get(), buffer, size, &count, nullptr));
        SetIfWanted(read, count);
        return hr;
    }

    HRESULT Write(const void* buffer, uint32_t size, uint32_t* written) override
    {
        DWORD count = 0;
        const HRESULT hr = ToResult(WriteFile(m_file.Get(), buffer, size, &count, nullptr));
        SetIfWanted(written, count);
        return SUCCEEDED(hr) && count < size ? STG_E_MEDIUMFULL : hr;
    }

    HRESULT Seek(int64_t offset, SeekOrigin origin, uint64_t* position) override
    {
        LARGE_INTEGER distance{};
        distance.QuadPart = offset;
        LARGE_INTEGER reached{};
        const HRESULT hr = ToResult(
            SetFilePointerEx(m_file.Get(), distance, &reached, static_cast<DWORD>(origin)));
        SetIfWanted(position, reached.QuadPart);
        return hr;
    }

    HRESULT GetPosition(uint64_t& position) override
    {
        return Seek(0, SeekOrigin::kCurrent, &position);
    }

    HRESULT CopyTo(IFileStream* destination, uint64_t size, uint64_t* read,
                   uint64_t* written) override
    {
        uint64_t totalRead = 0;
        uint64_t totalWritten = 0;
        const HRESULT hr = Copy(*destination, size, totalRead, totalWritten);
        SetIfWanted(read, totalRead);
        SetIfWanted(written, totalWritten);
        return hr;
    }

    HRESULT Stat(STATSTG& statistics, DWORD /*flags*/) override
    {
        LARGE_INTEGER size{};
        const HRESULT hr = ToResult(GetFileSizeEx(m_file.Get(), &size));
        statistics = {};
        statistics.type = STGTY_STREAM;
        statistics.cbSize.QuadPart = size.QuadPart;
        return hr;
    }

private:
    HRESULT Copy(IFileStream& destination, uint64_t size, uint64_t& read, uint64_t& written)
    {
        std::vector<char> block(std::min(size, kCopyBlockSize));
        while (read < size) {
            const auto wanted = static_cast<uint32_t>(std::min(size - read, kCopyBlockSize));
            uint32_t got = 0;
            if (const HRESULT hr = Read(block.data(), wanted, &got); FAILED(hr) || got == 0) {
                return hr;
            }
            read += got;

            uint32_t put = 0;
            const HRESULT hr = destination.Write(block.data(), got, &put);
            written += put;
            if (FAILED(hr) || put < got) {
                return FAILED(hr) ? hr : STG_E_MEDIUMFULL;
            }
        }
        return S_OK;
    }

    FileHandle m_file;
};

/// Leaves `stream` null when the file does not open.
HRESULT OpenNew(const std::wstring& path, BOOL create, BOOL write, BOOL append, BOOL read,
                BOOL shareRead, BOOL shareWrite, Ptr<IFileStream>& stream)
{
    const auto file = boost::make_shared<CFileStream>();
    const HRESULT hr = file->Open(path, create, write, append, read, shareRead, shareWrite);
    stream = SUCCEEDED(hr) ? file : nullptr;
    return hr;
}

}  // namespace
}  // namespace pathmoor

namespace TESSARY {

HRESULT CreateNewFileStream(Ptr<IFileStream>& stream)
{
    stream = boost::make_shared<pathmoor::CFileStream>();
    return S_OK;
}

HRESULT OpenFileStream(const std::wstring& path, BOOL create, BOOL write, BOOL append, BOOL read,
                       BOOL shareRead, Ptr<IFileStream>& stream)
{
    return pathmoor::OpenNew(path, create, write, append, read, shareRead, /*shareWrite=*/FALSE,
                             stream);
}

HRESULT OpenRead(const std::wstring& path, BOOL shareWrite, Ptr<IFileStream>& stream)
{
    return pathmoor::OpenNew(path, /*create=*/FALSE, /*write=*/FALSE, /*append=*/FALSE,
                             /*read=*/TRUE, /*shareRead=*/TRUE, shareWrite, stream);
}

}  // namespace TESSARY
