#include "extensions/archive/gzip_check.h"

#include <endian.h>
#include <unistd.h>

#include <array>
#include <cstring>

#include <boost/crc.hpp>

namespace pathmoor::archives {
namespace {

/// Little-endian. The length is taken modulo 4 GiB.
struct Trailer {
    uint32_t crc;
    uint32_t length;
};

constexpr size_t kCrcStep = sizeof(uint64_t);

/// At `[n][byte]`, the remainder of that byte with `n` zeros behind it.
auto MakeCrcTables()
{
    std::array<std::array<uint32_t, 256>, kCrcStep> tables{};
    for (size_t byte = 0; byte < tables[0].size(); ++byte) {
        boost::crc_32_type crc(0);
        crc.process_byte(static_cast<uint8_t>(byte));
        for (auto& table : tables) {
            table[byte] = ~crc.checksum();
            crc.process_byte(0);
        }
    }
    return tables;
}

/// Boost goes byte by byte, which takes almost as long as the unpacking.
uint32_t ExtendCrc(uint32_t crc, std::span<const char> bytes)
{
    static const auto tables = MakeCrcTables();
    uint32_t remainder = ~crc;
    for (; bytes.size() >= kCrcStep; bytes = bytes.subspan(kCrcStep)) {
        uint64_t word = 0;
        std::memcpy(&word, bytes.data(), kCrcStep);
        word = le64toh(word) ^ remainder;
        remainder = 0;
        for (size_t behind = kCrcStep; behind-- != 0; word >>= 8) {
            remainder ^= tables[behind][static_cast<uint8_t>(word)];
        }
    }
    for (const char byte : bytes) {
        remainder = tables[0][static_cast<uint8_t>(remainder ^ byte)] ^ remainder >> 8;
    }
    return ~remainder;
}

/// Whether four bytes, the first one highest, can start a stream: all but the flags are fixed.
bool IsStreamStart(uint32_t bytes)
{
    constexpr uint32_t kStart = 0x1F8B0800;
    constexpr uint32_t kFlags = 0x1F;
    return (bytes & ~kFlags) == kStart;
}

template <class Value>
bool ReadAt(const Source& source, int64_t offset, Value& value)
{
    return TEMP_FAILURE_RETRY(pread(source.file.Get(), &value, sizeof value, offset)) ==
           sizeof value;
}

/// S_FALSE when the file cannot hold a second stream. Packed bytes may look like one by chance.
HRESULT FindSecondStream(const Source& source)
{
    CInput input(source);
    input.Skip(1);
    uint32_t lastFour = 0;
    for (std::span<const char> block;;) {
        if (const HRESULT hr = input.Read(block); FAILED(hr) || block.empty()) {
            return FAILED(hr) ? hr : S_FALSE;
        }
        for (const char byte : block) {
            lastFour = lastFour << 8 | static_cast<unsigned char>(byte);
            if (IsStreamStart(lastFour)) {
                return S_OK;
            }
        }
    }
}

}  // namespace

bool CGzipCheck::AppliesTo(const Source& source)
{
    uint32_t start = 0;
    return ReadAt(source, 0, start) && IsStreamStart(be32toh(start));
}

CGzipCheck::CGzipCheck(const Source& source)
    : m_source(source), m_reader(source, Packing::kCompressedFile)
{}

HRESULT CGzipCheck::Read(std::span<const char>& block)
{
    HRESULT hr = m_reader.HasMetEntry() ? S_OK : m_reader.Next(m_header);
    if (SUCCEEDED(hr)) {
        hr = m_reader.ReadBlock(block);
    }
    if (SUCCEEDED(hr)) {
        m_crc = ExtendCrc(m_crc, block);
        m_length += block.size();
    }
    return hr;
}

HRESULT CGzipCheck::Finish()
{
    std::span<const char> block;
    do {
        if (const HRESULT hr = Read(block); FAILED(hr)) {
            return hr;
        }
    } while (!block.empty());
    return m_reader.IsCompressedOnce() ? CompareTrailer() : S_OK;
}

HRESULT CGzipCheck::CompareTrailer() const
{
    // The reader stops behind the last stream, before any padding or garbage.
    Trailer trailer{};
    if (!ReadAt(m_source, m_reader.Place() - int64_t{sizeof trailer}, trailer)) {
        return HRESULT_FROM_WIN32(ERROR_HANDLE_EOF);
    }
    const uint32_t length = le32toh(trailer.length);
    if (le32toh(trailer.crc) == m_crc && length == static_cast<uint32_t>(m_length)) {
        return S_OK;
    }

    // A trailer speaks for its own stream only, so a shorter length may be that of the last of
    // many.
    const HRESULT hr = length < m_length ? FindSecondStream(m_source) : S_FALSE;
    return hr == S_FALSE ? kDamaged : hr;
}

}  // namespace pathmoor::archives
