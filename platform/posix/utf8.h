#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pathmoor::posix {

inline constexpr wchar_t kReplacementCharacter = 0xFFFD;

constexpr bool IsAscii(char byte)
{
    return static_cast<unsigned char>(byte) < 0x80;
}

struct Utf8Sequence {
    wchar_t character;
    std::size_t size;
    bool valid;  ///< When false, this is one byte that stands for U+FFFD.
};

/// The sequence that `text`, which is not empty, starts with.
Utf8Sequence DecodeUtf8(std::string_view text);

/// Appends U+FFFD for a surrogate and for a value beyond Unicode.
void AppendUtf8(wchar_t character, std::string& out);

}  // namespace pathmoor::posix
