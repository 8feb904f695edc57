/*
 * Turns UTF-8 into single characters and back, with the same two helpers deciding in both
 * directions which values are allowed and how long their encoding is.
 */
#include "platform/posix/utf8.h"

#include <bit>

namespace pathmoor::posix {
namespace {

constexpr std::size_t kLongestSequence = 4;
constexpr unsigned kTrailBits = 6;
constexpr unsigned kTrailMask = 0x3F;
constexpr unsigned kTrailMark = 0x80;

bool IsScalarValue(char32_t value)
{
    return value < 0xD800 || (value > 0xDFFF && value <= 0x10FFFF);
}

std::size_t EncodedSize(char32_t value)
{
    return 1 + (value >= 0x80) + (value >= 0x800) + (value >= 0x10000);
}

}  // namespace

Utf8Sequence DecodeUtf8(std::string_view text)
{
    constexpr Utf8Sequence kInvalid{kReplacementCharacter, 1, false};

    const auto lead = static_cast<unsigned char>(text.front());
    // The leading one bits of the first byte give the length: 0xE2 is 1110 0010, so 3. A count of
    // 1 marks a trail byte, which cannot start a sequence.
    const std::size_t size = std::countl_one(lead);
    if (size == 0) {
        return {lead, 1, true};
    }
    if (size == 1 || size > kLongestSequence || size > text.size()) {
        return kInvalid;
    }

    // Keeps the payload bits of the lead. For E2 82 AC the value goes 0x2, 0x82, 0x20AC.
    char32_t value = lead & (0xFFU >> size);
    for (const unsigned char trail : text.substr(1, size - 1)) {
        if ((trail & ~kTrailMask) != kTrailMark) {
            return kInvalid;
        }
        value = value << kTrailBits | (trail & kTrailMask);
    }
    // The size check refuses overlong forms: C0 80 decodes to 0, which needs one byte and not two.
    const bool valid = IsScalarValue(value) && EncodedSize(value) == size;
    return valid ? Utf8Sequence{static_cast<wchar_t>(value), size, true} : kInvalid;
}

void AppendUtf8(wchar_t character, std::string& out)
{
    const char32_t value = IsScalarValue(character) ? character : kReplacementCharacter;
    const std::size_t size = EncodedSize(value);
    // The cast below keeps the low byte: for size 3, 0xFF00 >> 3 is 0x1FE0, which leaves the mark
    // 0xE0.
    const unsigned leadMark = size == 1 ? 0 : 0xFF00U >> size;

    std::size_t shift = (size - 1) * kTrailBits;
    out += static_cast<char>(leadMark | value >> shift);
    while (shift != 0) {
        shift -= kTrailBits;
        out += static_cast<char>(kTrailMark | (value >> shift & kTrailMask));
    }
}

}  // namespace pathmoor::posix
