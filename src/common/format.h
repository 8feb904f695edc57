#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <utility>

#include <fmt/xchar.h>

namespace pathmoor {

/// Formats as {fmt} does, which, unlike wide printf, is the same in every C runtime.
template <class... Args>
std::wstring FormatString(fmt::wformat_string<Args...> format, Args&&... args)
{
    return fmt::format(format, std::forward<Args>(args)...);
}

/// Each byte as two lower-case hexadecimal digits.
std::wstring BytesToHex(std::span<const std::byte> bytes);

/// The CRC-32 of the bytes as eight hexadecimal digits, least significant byte first.
std::wstring Crc32Hex(std::span<const std::byte> bytes);

}  // namespace pathmoor
