#pragma once

// Archives for tests, written by libarchive where it can.

#include <archive_entry.h>
#include <sys/resource.h>

#include <csignal>
#include <string>
#include <string_view>
#include <vector>

namespace pathmoor::test {

inline constexpr time_t kPackedTime = 1'600'000'000;

struct PackedEntry {
    std::string path;
    std::string content{};  ///< For a link, its target.
    enum { kFile, kFolder, kSymbolicLink, kHardLink } kind = kFile;
};

/// The bytes of an archive in the format that the name's suffix stands for; for a plain `.gz`,
/// `.bz2`, `.xz` or `.zst`, of its one entry. `options` are libarchive's.
std::string Pack(std::string_view name, const std::vector<PackedEntry>& entries,
                 const std::string& options = "");

/// By hand and without compression, as libarchive only reads these. For files of 32 KiB in all,
/// with backslashes in their paths.
std::string StoreAsCab(const std::vector<PackedEntry>& files);
std::string StoreAsRar(const std::vector<PackedEntry>& files);

/// The number in `size` bytes, at most eight.
std::string LittleEndian(uint64_t number, size_t size);

/// Text that no two seeds share, and that packs to about half its size.
std::string Noise(size_t size, size_t seed);

/// Members `0.txt`, `1.txt`, ... of noise.
std::vector<PackedEntry> NoisyEntries(size_t count, size_t size);

/// While it lives, writing beyond that size fails, in this process and in those it starts.
class CFileSizeLimit {
public:
    explicit CFileSizeLimit(rlim_t size);
    CFileSizeLimit(const CFileSizeLimit&) = delete;
    CFileSizeLimit& operator=(const CFileSizeLimit&) = delete;
    ~CFileSizeLimit();

private:
    rlimit m_previous{};
    sighandler_t m_previousHandler;
};

}  // namespace pathmoor::test
