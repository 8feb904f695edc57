#pragma once

#include <bit>
#include <optional>
#include <string_view>
#include <vector>

#include "cli/byte_source.h"

namespace pathmoor::cli {

/// The byte order of a content that starts with UTF-16's byte-order mark.
std::optional<std::endian> FindByteOrderMark(std::string_view start);

/// Gives UTF-16 with a byte-order mark as UTF-8 without one. What is not valid becomes U+FFFD.
class CUtf16Source final : public IByteSource {
public:
    CUtf16Source(IByteSource& encoded, std::endian order);

    /// Going back costs the way from the place to which the reader last went back.
    size_t ReadAt(uint64_t offset, std::span<char> buffer) override;

private:
    /// The same place in both forms.
    struct Place {
        uint64_t encoded;
        uint64_t decoded;
    };

    void DecodeBlock(Place start);
    char32_t UnitAt(size_t index) const;

    IByteSource& m_source;
    const std::endian m_order;
    std::vector<char> m_encoded;
    std::string m_decoded;  ///< The text from `m_blockStart` to `m_blockEnd`.
    Place m_blockStart;
    Place m_blockEnd;
    Place m_checkpoint;
};

}  // namespace pathmoor::cli
