/*
 * Reads content by offset, from a file or from a library stream, behind one interface. Fill
 * repeats ReadAt until the buffer is full or a read yields nothing. Each source remembers a little
 * about its last read to save a call on the next.
 */
#include "cli/byte_source.h"

#include <fcntl.h>

#include <algorithm>

#include "cli/failure.h"
#include "platform/posix/names.h"

namespace pathmoor::cli {

size_t IByteSource::Fill(uint64_t offset, std::span<char> buffer)
{
    size_t filled = 0;
    // `read` starts at 1 only to enter the loop.
    for (size_t read = 1; read != 0 && filled < buffer.size(); filled += read) {
        read = ReadAt(offset + filled, buffer.subspan(filled));
    }
    return filled;
}

// The flags matter when a FIFO or a terminal has taken the file's place since it was listed.
CFileSource::CFileSource(const std::string& path, uint64_t expectedSize)
    : m_file(OpenNativePath(path, O_RDONLY | O_NONBLOCK | O_NOCTTY)), m_expectedSize(expectedSize)
{
    if (!m_file) {
        throw CFailure(DescribeErrno(errno));
    }
}

size_t CFileSource::ReadAt(uint64_t offset, std::span<char> buffer)
{
    if (m_endsAsExpected && offset == m_expectedSize) {
        return 0;
    }
    const ssize_t result = TEMP_FAILURE_RETRY(
        pread(m_file.Get(), buffer.data(), buffer.size(), static_cast<off_t>(offset)));
    if (result < 0) {
        throw CFailure(DescribeErrno(errno));
    }
    const auto read = static_cast<size_t>(result);
    // With 10 bytes expected and a buffer of 64, a read of 10 sets this, and the next call at
    // offset 10 returns 0 without pread. A full buffer proves no end.
    m_endsAsExpected = read < buffer.size() && offset + read == m_expectedSize;
    return read;
}

size_t CStreamSource::ReadAt(uint64_t offset, std::span<char> buffer)
{
    // Reading on in order never seeks, so a stream that cannot seek still works.
    if (offset != m_position) {
        Check(m_stream.Seek(static_cast<int64_t>(offset), SeekOrigin::kStart, nullptr));
    }
    uint32_t read = 0;
    // The count is 32 bits wide; a larger buffer just gets a shorter read.
    const auto size = static_cast<uint32_t>(std::min<size_t>(buffer.size(), INT32_MAX));
    Check(m_stream.Read(buffer.data(), size, &read));
    m_position = offset + read;
    return read;
}

}  // namespace pathmoor::cli
