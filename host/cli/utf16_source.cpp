/*
 * Decodes UTF-16 block by block and serves reads at offsets counted in the resulting UTF-8. Such
 * an offset cannot be turned into a UTF-16 position by arithmetic, so a read decodes forward until
 * it reaches its block. Going back restarts at a checkpoint or at the beginning.
 */
#include "cli/utf16_source.h"

namespace pathmoor::cli {
namespace {

constexpr size_t kUnitSize = 2;
constexpr size_t kPairSize = 2 * kUnitSize;
constexpr size_t kBlockSize = 32 << 10;

constexpr char32_t kFirstHigh = 0xD800;
constexpr char32_t kFirstLow = 0xDC00;
constexpr char32_t kSurrogatesOfAKind = 0x400;
constexpr char32_t kFirstPaired = 0x10000;
constexpr char32_t kReplacement = 0xFFFD;

bool IsSurrogate(char32_t unit, char32_t firstOfKind)
{
    // A unit below the range wraps to a huge value, so one comparison tests both ends.
    return unit - firstOfKind < kSurrogatesOfAKind;
}

void AppendUtf8(char32_t character, std::string& out)
{
    constexpr unsigned char kLeadMarks[] = {0x00, 0xC0, 0xE0, 0xF0};
    // Counts the bytes after the lead byte. U+20AC has two and becomes E2 82 AC.
    int following = (character >= 0x80) + (character >= 0x800) + (character >= kFirstPaired);
    out += static_cast<char>(kLeadMarks[following] | character >> 6 * following);
    while (following-- > 0) {
        out += static_cast<char>(0x80 | (character >> 6 * following & 0x3F));
    }
}

}  // namespace

std::optional<std::endian> FindByteOrderMark(std::string_view start)
{
    if (start.starts_with("\xFF\xFE")) {
        return std::endian::little;
    }
    return start.starts_with("\xFE\xFF") ? std::optional(std::endian::big) : std::nullopt;
}

// All places start just past the byte-order mark with no text decoded, so the first read decodes a
// block.
CUtf16Source::CUtf16Source(IByteSource& encoded, std::endian order)
    : m_source(encoded),
      m_order(order),
      m_encoded(kBlockSize),
      m_blockStart{kUnitSize, 0},
      m_blockEnd(m_blockStart),
      m_checkpoint(m_blockStart)
{}

size_t CUtf16Source::ReadAt(uint64_t offset, std::span<char> buffer)
{
    const bool goesBack = offset < m_blockStart.decoded;
    if (goesBack) {
        DecodeBlock(offset < m_checkpoint.decoded ? Place{kUnitSize, 0} : m_checkpoint);
    }
    while (offset >= m_blockEnd.decoded) {
        DecodeBlock(m_blockEnd);
        // An empty block means the end of the content.
        if (m_decoded.empty()) {
            return 0;
        }
    }
    // Only a step back moves the checkpoint, so repeated returns to the same region need not
    // decode from the beginning.
    if (goesBack) {
        m_checkpoint = m_blockStart;
    }
    return m_decoded.copy(buffer.data(), buffer.size(), offset - m_blockStart.decoded);
}

void CUtf16Source::DecodeBlock(Place start)
{
    const size_t size = m_source.Fill(start.encoded, m_encoded);
    // The last unit of a full block may be half of a pair.
    const size_t end = size == m_encoded.size() ? size - kUnitSize : size;
    m_decoded.clear();
    size_t index = 0;
    for (; index < end; index += kUnitSize) {
        // An odd byte at the end of the content becomes one replacement character.
        char32_t character = index + kUnitSize <= size ? UnitAt(index) : kReplacement;
        if (IsSurrogate(character, kFirstHigh) && index + kPairSize <= size &&
            IsSurrogate(UnitAt(index + kUnitSize), kFirstLow)) {
            index += kUnitSize;
            // D83D DE00 gives 0x10000 + 0x3D * 0x400 + 0x200, which is U+1F600.
            character = kFirstPaired + (character - kFirstHigh) * kSurrogatesOfAKind +
                        (UnitAt(index) - kFirstLow);
        } else if (IsSurrogate(character, kFirstHigh) || IsSurrogate(character, kFirstLow)) {
            // Only the lone surrogate is replaced; the unit after it is decoded in its own right.
            character = kReplacement;
        }
        AppendUtf8(character, m_decoded);
    }
    m_blockStart = start;
    m_blockEnd = {start.encoded + index, start.decoded + m_decoded.size()};
}

char32_t CUtf16Source::UnitAt(size_t index) const
{
    // The cast keeps bytes from 0x80 up from being sign-extended where `char` is signed.
    const char32_t first = static_cast<unsigned char>(m_encoded[index]);
    const char32_t second = static_cast<unsigned char>(m_encoded[index + 1]);
    return m_order == std::endian::little ? second << 8 | first : first << 8 | second;
}

}  // namespace pathmoor::cli
