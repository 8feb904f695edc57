#pragma once

// Case and encoding. The library and the Linux layer fold case with the same functions, so they
// agree on which names are equal.

#include <algorithm>
#include <cwctype>
#include <string>
#include <string_view>

#include "platform/export.h"

namespace pathmoor {

constexpr wchar_t kLastAscii = 0x7F;

/// Characters beyond the basic plane keep their case, as their two UTF-16 halves do on Windows.
constexpr bool IsInBasicPlane(wchar_t c)
{
    return static_cast<char32_t>(c) >> 16 == 0;
}

inline wchar_t ToLower(wchar_t c)
{
    if (c <= kLastAscii) {
        return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c;
    }
    return IsInBasicPlane(c) ? static_cast<wchar_t>(std::towlower(c)) : c;
}

inline wchar_t ToUpper(wchar_t c)
{
    if (c <= kLastAscii) {
        return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c;
    }
    return IsInBasicPlane(c) ? static_cast<wchar_t>(std::towupper(c)) : c;
}

inline std::wstring ToLower(std::wstring text)
{
    std::ranges::transform(text, text.begin(), [](wchar_t c) { return ToLower(c); });
    return text;
}

inline std::wstring ToUpper(std::wstring text)
{
    std::ranges::transform(text, text.begin(), [](wchar_t c) { return ToUpper(c); });
    return text;
}

/// The place of a character in the order of UTF-16 code units, where a character beyond the basic
/// plane (a surrogate pair) comes before U+E000 to U+FFFF. Without it, texts would sort otherwise
/// where `wchar_t` holds 32 bits.
constexpr char32_t Utf16Rank(wchar_t c)
{
    constexpr char32_t kFirstAfterSurrogates = 0xE000;
    constexpr char32_t kBeyondAllCharacters = 0x110000;
    const auto unit = static_cast<char32_t>(c);
    return unit >= kFirstAfterSurrogates && IsInBasicPlane(c) ? unit + kBeyondAllCharacters : unit;
}

/// Negative, zero or positive as `a` orders before, with or after `b`, ignoring case. Texts are
/// ordered by their UTF-16 code units, so that they sort alike on every target.
inline int CompareNoCase(std::wstring_view a, std::wstring_view b)
{
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        if (a[i] != b[i] && ToLower(a[i]) != ToLower(b[i])) {
            return Utf16Rank(ToLower(a[i])) < Utf16Rank(ToLower(b[i])) ? -1 : 1;
        }
    }
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

inline bool EqualsNoCase(std::wstring_view a, std::wstring_view b)
{
    return a.size() == b.size() && CompareNoCase(a, b) == 0;
}

/// The text without the white space at both its ends.
constexpr std::wstring_view Trim(std::wstring_view text)
{
    constexpr std::wstring_view kWhiteSpace = L" \t\n\v\f\r";
    text.remove_prefix(std::min(text.find_first_not_of(kWhiteSpace), text.size()));
    return text.substr(0, text.find_last_not_of(kWhiteSpace) + 1);
}

/// The number of code units that Windows would hold for the text.
constexpr size_t CountUtf16Units(std::wstring_view text)
{
    const auto pairs = std::ranges::count_if(text, [](wchar_t c) { return !IsInBasicPlane(c); });
    return text.size() + static_cast<size_t>(pairs);
}

/// The code units that Windows would hold for the text: what is stored, hashed or written.
PATHMOOR_PLATFORM_API std::u16string ToUtf16(std::wstring_view text);

}  // namespace pathmoor
