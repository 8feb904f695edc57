#include "common/format.h"

#include <bit>
#include <string_view>

#include <boost/crc.hpp>

namespace pathmoor {

static_assert(std::endian::native == std::endian::little, "stored forms rely on memory order");

std::wstring BytesToHex(std::span<const std::byte> bytes)
{
    constexpr std::wstring_view kDigits = L"0123456789abcdef";
    std::wstring hex;
    hex.reserve(2 * bytes.size());
    for (const std::byte byte : bytes) {
        hex += kDigits[std::to_integer<size_t>(byte) / kDigits.size()];
        hex += kDigits[std::to_integer<size_t>(byte) % kDigits.size()];
    }
    return hex;
}

std::wstring Crc32Hex(std::span<const std::byte> bytes)
{
    boost::crc_32_type crc;
    crc.process_bytes(bytes.data(), bytes.size());
    const uint32_t checksum = crc.checksum();
    return BytesToHex(std::as_bytes(std::span(&checksum, 1)));
}

}  // namespace pathmoor
