#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "extensions/archive/results.h"

namespace pathmoor::archives {

/// An open file, as every pass over it sees it.
struct Source {
    CDescriptor file;
    int64_t size = 0;
    CancelQuestion isCancelled;
};

/// The bytes of a source, block by block, from a position of its own.
class CInput {
public:
    /// The source must outlive the input.
    explicit CInput(const Source& source);

    /// The next block, which is empty at the end and lasts until the next call.
    HRESULT Read(std::span<const char>& block);

    /// Both stop at the end of the file, so that a member that is cut short is noticed. `Skip`
    /// returns the distance that it went, `Seek` the new position or -1.
    int64_t Skip(int64_t distance);
    int64_t Seek(int64_t offset, int origin);

    /// For formats that can unpack for seconds from one large block without coming back.
    void UseSmallBlocks();

private:
    const Source& m_source;
    std::unique_ptr<char[]> m_buffer;
    size_t m_blockSize;
    int64_t m_position = 0;
};

}  // namespace pathmoor::archives
