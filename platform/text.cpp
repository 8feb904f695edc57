/*
 * Splits each character beyond the basic plane into a surrogate pair and copies every other one as
 * a single unit, lone surrogates included.
 */
#include "platform/text.h"

namespace pathmoor {

std::u16string ToUtf16(std::wstring_view text)
{
    constexpr char32_t kFirstSupplementary = 0x10000;
    constexpr char32_t kHighSurrogates = 0xD800;
    constexpr char32_t kLowSurrogates = 0xDC00;
    constexpr char32_t kSurrogateValues = 0x400;

    std::u16string units;
    units.reserve(text.size());
    for (const wchar_t c : text) {
        if (IsInBasicPlane(c)) {
            units += static_cast<char16_t>(c);
        } else {
            // For U+1F600 the offset is 0xF600: quotient 0x3D and remainder 0x200 give D83D DE00.
            const char32_t offset = static_cast<char32_t>(c) - kFirstSupplementary;
            units += static_cast<char16_t>(kHighSurrogates + offset / kSurrogateValues);
            units += static_cast<char16_t>(kLowSurrogates + offset % kSurrogateValues);
        }
    }
    return units;
}

}  // namespace pathmoor
