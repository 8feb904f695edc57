#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "extensions/archive/reader.h"

namespace pathmoor::archives {

/// Compares what a gzip file holds with the CRC-32 and the length in its trailer, which libarchive
/// ignores. A reader can take its bytes from here, so that the file is unpacked once for both.
class CGzipCheck {
public:
    static bool AppliesTo(const Source& source);

    /// The source must outlive the check.
    explicit CGzipCheck(const Source& source);

    /// The next unpacked block, which is empty at the end and lasts until the next call.
    HRESULT Read(std::span<const char>& block);

    /// Reads the rest, and gives `kDamaged` only when that is certain. Of several gzip streams in a
    /// row, or one inside another, little can be told: libarchive hides where each one ends.
    HRESULT Finish();

    bool IsSound() const { return m_reader.IsSound(); }

    /// The time in the gzip header, once something is read.
    std::optional<int64_t> Modified() const { return m_header.modified; }

private:
    HRESULT CompareTrailer() const;

    const Source& m_source;
    CReader m_reader;
    Member m_header;
    uint32_t m_crc = 0;
    uint64_t m_length = 0;
};

}  // namespace pathmoor::archives
