/*
 * Judges a file in two steps. The first bytes decide whether a compression filter is needed, and
 * then a trial `CReader` looks for a first entry under that assumption. What the trial meets
 * confirms the archive, turns it into a single compressed file, or rules it out.
 */
#include "extensions/archive/packing.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace pathmoor::archives {
namespace {

using namespace std::string_view_literals;

/// gzip; bzip2, empty or not; xz; zstd, and its parallel form. A dot stands for any byte.
constexpr std::array kCompressedStarts = {
    "\x1F\x8B\x08"sv,  "BZh.1AY&SY"sv,       "BZh.\x17\x72\x45\x38\x50\x90"sv,
    "\xFD\x37zXZ\0"sv, "\x28\xB5\x2F\xFD"sv, "\x50\x2A\x4D\x18"sv,
};

bool IsCompressed(std::span<const char> start)
{
    return std::ranges::any_of(kCompressedStarts, [&](std::string_view pattern) {
        return start.size() >= pattern.size() &&
               std::equal(pattern.begin(), pattern.end(), start.begin(),
                          [](char wanted, char byte) { return wanted == '.' || wanted == byte; });
    });
}

/// Anything that starts with zeros passes for an empty tar, and a few digits pass for cpio.
bool IsSureWithoutEntry(int format, HRESULT firstResult)
{
    // A cpio without an entry counts when its end was reached cleanly (`S_FALSE`), not when
    // reading failed. A tar needs a real entry, and other recognised formats pass as they are.
    return format == ARCHIVE_FORMAT_CPIO ? firstResult == S_FALSE
                                         : format != 0 && format != ARCHIVE_FORMAT_TAR;
}

bool IsAllZeros(const Source& source, std::span<const char> start)
{
    // The first block must be the whole file, so zeros beyond one block of 128 KiB don't pass.
    return std::ssize(start) == source.size && std::ranges::count(start, '\0') == source.size;
}

}  // namespace

HRESULT DetectPacking(const Source& source, Packing& packing)
{
    CInput input(source);
    std::span<const char> start;
    if (const HRESULT hr = input.Read(start); FAILED(hr)) {
        return hr;
    }
    const bool compressed = IsCompressed(start);
    packing = compressed ? Packing::kCompressedArchive : Packing::kArchive;

    CReader reader(source, packing);
    Member first;
    const HRESULT hr = reader.Next(first);
    // Damage and encryption still tell something about the format, so they are judged below. A
    // cancel or a read error tells nothing and is passed on.
    if (FAILED(hr) && !IsLasting(hr)) {
        return hr;
    }
    if (reader.HasMetEntry() || IsSureWithoutEntry(reader.Format(), hr)) {
        return S_OK;
    }
    // Neither tar nor cpio was found inside, so the unpacked stream itself is the one member.
    if (compressed) {
        packing = Packing::kCompressedFile;
        return S_OK;
    }
    return hr == S_FALSE && IsAllZeros(source, start) ? S_OK : kNoArchive;
}

}  // namespace pathmoor::archives
