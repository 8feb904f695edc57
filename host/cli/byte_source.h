#pragma once

#include <span>
#include <string>

#include "pathmoor/stream.h"
#include "platform/posix/descriptor.h"

namespace pathmoor::cli {

/// The content of one file. Failures are thrown as `CFailure`.
class IByteSource {
public:
    virtual ~IByteSource() = default;

    /// Reads some bytes, and none only at the end. Reading on is cheap; going back may not be.
    virtual size_t ReadAt(uint64_t offset, std::span<char> buffer) = 0;

    /// Reads until the buffer is full or the content ends.
    size_t Fill(uint64_t offset, std::span<char> buffer);
};

class CFileSource final : public IByteSource {
public:
    /// A short read that ends at `expectedSize` is taken for the end, which saves a system call.
    CFileSource(const std::string& path, uint64_t expectedSize);

    int Descriptor() const { return m_file.Get(); }
    size_t ReadAt(uint64_t offset, std::span<char> buffer) override;

private:
    const CDescriptor m_file;
    const uint64_t m_expectedSize;
    bool m_endsAsExpected = false;
};

/// Reads a stream that stands at its start.
class CStreamSource final : public IByteSource {
public:
    explicit CStreamSource(IQVStream& stream) : m_stream(stream) {}

    size_t ReadAt(uint64_t offset, std::span<char> buffer) override;

private:
    IQVStream& m_stream;
    uint64_t m_position = 0;
};

}  // namespace pathmoor::cli
