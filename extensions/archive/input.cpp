/*
 * Reads with `pread` at a position kept in the object, not in the descriptor, so several inputs
 * over one source don't move each other.
 */
#include "extensions/archive/input.h"

#include <unistd.h>

#include <algorithm>

namespace pathmoor::archives {
namespace {

constexpr size_t kLargeBlock = size_t{128} << 10;
constexpr size_t kSmallBlock = size_t{8} << 10;

}  // namespace

CInput::CInput(const Source& source)
    : m_source(source),
      m_buffer(std::make_unique_for_overwrite<char[]>(kLargeBlock)),
      m_blockSize(kLargeBlock)
{}

HRESULT CInput::Read(std::span<const char>& block)
{
    if (m_source.isCancelled()) {
        return kCancelled;
    }
    const ssize_t count =
        TEMP_FAILURE_RETRY(pread(m_source.file.Get(), m_buffer.get(), m_blockSize, m_position));
    if (count < 0) {
        return ErrnoResult();
    }
    m_position += count;
    block = {m_buffer.get(), static_cast<size_t>(count)};
    return S_OK;
}

int64_t CInput::Skip(int64_t distance)
{
    // With 100 bytes left, a skip of 300 goes 100 and returns 100. The outer `max` turns a
    // negative distance into 0.
    const int64_t skipped = std::max<int64_t>(std::min(distance, m_source.size - m_position), 0);
    m_position += skipped;
    return skipped;
}

int64_t CInput::Seek(int64_t offset, int origin)
{
    const int64_t base = origin == SEEK_SET ? 0 : origin == SEEK_CUR ? m_position : m_source.size;
    // Compared and clamped before anything is added, so a huge offset from a damaged header can't
    // overflow. In a file of 100 bytes, -22 from the end gives 78, and -101 gives -1.
    if (offset < -base) {
        return -1;
    }
    m_position = base + std::min(offset, m_source.size - base);
    return m_position;
}

void CInput::UseSmallBlocks()
{
    m_blockSize = kSmallBlock;
}

}  // namespace pathmoor::archives
