#pragma once

#include <string_view>
#include <utility>

#include "pathmoor/lock.h"
#include "pathmoor/stream.h"
#include "platform/com_ptr.h"

namespace pathmoor {

/// A stream over a COM stream.
class CCOMStream final : public IQVStream {
public:
    explicit CCOMStream(ComPtr<IStream> stream) : m_stream(std::move(stream)) {}

    HRESULT Write(const void* buffer, uint32_t size, uint32_t* written) override;
    HRESULT Read(void* buffer, uint32_t size, uint32_t* read) override;
    HRESULT Seek(int64_t offset, SeekOrigin origin, uint64_t* position) override;

    const ComPtr<IStream>& GetComStream() const { return m_stream; }

private:
    ComPtr<IStream> m_stream;
};

/// A stream over one of Tessary's files.
class CFileStreamWrapper final : public IQVStream {
public:
    explicit CFileStreamWrapper(Ptr<IFileStream> file) : m_file(std::move(file)) {}

    HRESULT Write(const void* buffer, uint32_t size, uint32_t* written) override;
    HRESULT Read(void* buffer, uint32_t size, uint32_t* read) override;
    HRESULT Seek(int64_t offset, SeekOrigin origin, uint64_t* position) override;

private:
    Ptr<IFileStream> m_file;
};

/// A stream whose every use, its release included, runs under a section that it shares with
/// others. Lock that section to keep several operations together.
class CProtectedStream final : public IQVStream {
public:
    CProtectedStream(Ptr<IQVStream> inner, Ptr<CQVCriticalSection> section)
        : m_inner(std::move(inner)), m_section(std::move(section))
    {}
    ~CProtectedStream() override;

    HRESULT Write(const void* buffer, uint32_t size, uint32_t* written) override;
    HRESULT Read(void* buffer, uint32_t size, uint32_t* read) override;
    HRESULT Seek(int64_t offset, SeekOrigin origin, uint64_t* position) override;

    const Ptr<IQVStream>& GetInner() const { return m_inner; }
    const Ptr<CQVCriticalSection>& GetSection() const { return m_section; }

private:
    Ptr<IQVStream> m_inner;
    Ptr<CQVCriticalSection> m_section;
};

/// `Write`, for which anything less than all the bytes is a failure.
HRESULT WriteAll(IQVStream& stream, const void* buffer, size_t size);

/// Copies all of a file, wherever it stands.
HRESULT CopyStream(IFileStream& source, IFileStream& destination);

/// Writes a byte-order mark and the text as UTF-16.
HRESULT WriteUnicodeText(IQVStream& stream, std::wstring_view text);

}  // namespace pathmoor
