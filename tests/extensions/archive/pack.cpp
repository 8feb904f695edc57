/*
 * Builds archives in memory from a list of entries. `Pack` lets libarchive write them: the name's
 * suffix picks format and filter, and the output gathers in one string. The CAB and RAR writers
 * lay out each field themselves through `LittleEndian` and store the content as it is. Noise
 * content depends on its seed alone, so archives made from it can be repeated. `CFileSizeLimit`
 * stands apart: it changes settings of the whole process and puts them back.
 */
#include "extensions/archive/pack.h"

#include <archive.h>

#include <clocale>
#include <memory>
#include <random>
#include <stdexcept>

#include <boost/crc.hpp>

namespace pathmoor::test {
namespace {

struct Format {
    std::string_view suffix;
    const char* format;
    const char* filter = nullptr;
};

// The first suffix that fits wins, so longer ones must precede their own endings: `a.tar.gz` also
// ends in `.gz` and would otherwise be packed as a raw stream.
constexpr Format kFormats[] = {
    {".zip", "zip"},
    {".7z", "7zip"},
    {".iso", "iso9660"},
    {".cpio", "newc"},
    {".cpio.gz", "newc", "gzip"},
    {".tar", "gnutar"},
    {".tgz", "pax", "gzip"},
    {".tar.gz", "gnutar", "gzip"},
    {".tar.bz2", "gnutar", "bzip2"},
    {".tar.xz", "gnutar", "xz"},
    {".tar.zst", "gnutar", "zstd"},
    {".gz", "raw", "gzip"},
    {".bz2", "raw", "bzip2"},
    {".xz", "raw", "xz"},
    {".zst", "raw", "zstd"},
};

void Check(archive* writer, la_ssize_t status)
{
    // Warnings pass, and so do the positive byte counts that `archive_write_data` returns; only
    // statuses worse than a warning throw.
    if (status < ARCHIVE_WARN) {
        throw std::runtime_error(archive_error_string(writer));
    }
}

void SetFormat(archive* writer, std::string_view name)
{
    for (const Format& format : kFormats) {
        if (name.ends_with(format.suffix)) {
            Check(writer, archive_write_set_format_by_name(writer, format.format));
            if (format.filter) {
                Check(writer, archive_write_add_filter_by_name(writer, format.filter));
            }
            return;
        }
    }
    throw std::invalid_argument("no format for that name");
}

void WriteEntry(archive* writer, const PackedEntry& packed)
{
    const std::unique_ptr<archive_entry, decltype(&archive_entry_free)> entry(archive_entry_new(),
                                                                              archive_entry_free);
    // A link's content is its target and goes into the header, so only files have a size and data.
    const size_t size = packed.kind == PackedEntry::kFile ? packed.content.size() : 0;
    archive_entry_set_pathname(entry.get(), packed.path.c_str());
    // Starts as a regular file. The branches below replace just the type and keep the permissions;
    // a hard link stays a regular file.
    archive_entry_set_mode(entry.get(), AE_IFREG | 0755);
    archive_entry_set_mtime(entry.get(), kPackedTime, 0);
    archive_entry_set_nlink(entry.get(), 1);
    archive_entry_set_size(entry.get(), size);
    if (packed.kind == PackedEntry::kFolder) {
        archive_entry_set_filetype(entry.get(), AE_IFDIR);
    } else if (packed.kind == PackedEntry::kSymbolicLink) {
        archive_entry_set_filetype(entry.get(), AE_IFLNK);
        archive_entry_set_symlink(entry.get(), packed.content.c_str());
    } else if (packed.kind == PackedEntry::kHardLink) {
        archive_entry_set_hardlink(entry.get(), packed.content.c_str());
    }
    Check(writer, archive_write_header(writer, entry.get()));
    if (size != 0) {
        Check(writer, archive_write_data(writer, packed.content.data(), size));
    }
}

la_ssize_t Append(archive*, void* bytes, const void* block, size_t size)
{
    // `bytes` is the string that `Pack` gave to `archive_write_open`. Returning the full size
    // reports the whole block as taken.
    static_cast<std::string*>(bytes)->append(static_cast<const char*>(block), size);
    return size;
}

/// 2020-09-13, 00:00.
constexpr unsigned kDosDate = 40 << 9 | 9 << 5 | 13;

uint32_t Crc32(std::string_view bytes)
{
    boost::crc_32_type crc;
    crc.process_bytes(bytes.data(), bytes.size());
    return crc.checksum();
}

std::string RarBlock(char type, unsigned flags, const std::string& fields)
{
    // The 7 counts the sum, type, flags and size itself (2 + 1 + 2 + 2), so a block without fields
    // has size 7. The sum covers all that follows it and keeps only the low 16 bits of the CRC.
    const std::string block =
        type + LittleEndian(flags, 2) + LittleEndian(7 + fields.size(), 2) + fields;
    return LittleEndian(Crc32(block), 2) + block;
}

}  // namespace

std::string Pack(std::string_view name, const std::vector<PackedEntry>& entries,
                 const std::string& options)
{
    // libarchive converts entry names by the current locale. `uselocale` switches this thread
    // only, and as the deleter it restores the previous locale on every way out, also when `Check`
    // throws.
    static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
    const std::unique_ptr<__locale_struct, decltype(&uselocale)> previous(uselocale(utf8),
                                                                          uselocale);
    // Declared before the writer, so that it outlives it: freeing a writer that is still open can
    // call `Append` once more.
    std::string bytes;
    const std::unique_ptr<archive, decltype(&archive_write_free)> owner(archive_write_new(),
                                                                        archive_write_free);
    archive* writer = owner.get();
    SetFormat(writer, name);
    // Options address the chosen format and filter, so this must follow `SetFormat`.
    Check(writer, archive_write_set_options(writer, options.c_str()));
    Check(writer, archive_write_set_passphrase(writer, "secret"));
    // Stops libarchive from padding the last block to its full size.
    Check(writer, archive_write_set_bytes_in_last_block(writer, 1));
    Check(writer, archive_write_open(writer, &bytes, nullptr, Append, nullptr));
    for (const PackedEntry& entry : entries) {
        WriteEntry(writer, entry);
    }
    // Closing writes the rest of the archive, so it must come before `bytes` is returned; here its
    // failure is noticed too.
    Check(writer, archive_write_close(writer));
    return bytes;
}

std::string StoreAsCab(const std::vector<PackedEntry>& files)
{
    // The header's 36 bytes and the 8 of the one folder record. With one file `a` of 3 bytes, the
    // list takes 18, the block starts at 62 and the archive is 73 bytes long.
    constexpr size_t kListOffset = 44;
    const auto n = LittleEndian;
    std::string list;
    std::string data;
    for (const PackedEntry& file : files) {
        // Size, offset, folder, date, time and attributes, name.
        list += n(file.content.size(), 4) + n(data.size(), 4) + n(0, 2) + n(kDosDate, 2) + n(0, 4) +
                file.path + '\0';
        // Comes after the list entry, which needs the size so far as this file's offset: files of
        // 5 and 3 bytes start at 0 and 5.
        data += file.content;
    }
    // One folder of one block, which has no sum.
    const std::string folder = n(kListOffset + list.size(), 4) + n(1, 2) + n(0, 2);
    // Both sizes are equal as nothing is compressed. They have 16 bits, which bounds the content
    // of all files together.
    const std::string block = n(0, 4) + n(data.size(), 2) + n(data.size(), 2) + data;

    // Size, the list's offset, version, folders, files, no flags and no set.
    return "MSCF" + n(0, 4) + n(kListOffset + list.size() + block.size(), 8) + n(kListOffset, 8) +
           "\3\1" + n(1, 2) + n(files.size(), 2) + n(0, 6) + folder + list + block;
}

std::string StoreAsRar(const std::vector<PackedEntry>& files)
{
    constexpr unsigned kDataFollows = 0x8000;
    const auto n = LittleEndian;
    // The zero byte is added on its own, because a string made from a literal ends at the first
    // one.
    std::string bytes = std::string("Rar!\x1A\7") + '\0' + RarBlock('s', 0, n(0, 6));
    for (const PackedEntry& file : files) {
        // Both sizes, system, sum, time, date, version, method, the name's size, attributes, name.
        const std::string size = n(file.content.size(), 4);
        // Fixed fields take 25 bytes, so a path of 5 characters gives a block size of 7 + 25 + 5 =
        // 37. The method is the character `0`, not a zero byte.
        const std::string fields = size + size + n(0, 1) + n(Crc32(file.content), 4) + n(0, 2) +
                                   n(kDosDate, 2) + n(20, 1) + '0' + n(file.path.size(), 2) +
                                   n(0, 4) + file.path;
        // The content follows outside the block, whose size and sum leave it out.
        bytes += RarBlock('t', kDataFollows, fields) + file.content;
    }
    return bytes + RarBlock('{', 0, "");
}

std::string LittleEndian(uint64_t number, size_t size)
{
    std::string bytes;
    // Lowest byte first, and higher bytes that don't fit are dropped: 0x1234 in one byte is 0x34.
    // `RarBlock` shortens its sum that way.
    for (; bytes.size() < size; number >>= 8) {
        bytes += static_cast<char>(number);
    }
    return bytes;
}

std::string Noise(size_t size, size_t seed)
{
    std::mt19937 random(seed);
    std::string text(size, '\0');
    for (char& c : text) {
        // Sixteen symbols carry 4 bits in each 8-bit character, hence the packing to about half.
        // The standard fixes the output of `mt19937`, so a seed gives the same text everywhere.
        c = "0123456789ABCDE\n"[random() % 16];
    }
    return text;
}

std::vector<PackedEntry> NoisyEntries(size_t count, size_t size)
{
    std::vector<PackedEntry> entries;
    for (size_t i = 0; i < count; ++i) {
        entries.push_back({std::to_string(i) + ".txt", Noise(size, i)});
    }
    return entries;
}

// The signal is ignored before the limit drops, as its default action ends the process. Once
// ignored, an oversized write fails with an error instead.
CFileSizeLimit::CFileSizeLimit(rlim_t size) : m_previousHandler(std::signal(SIGXFSZ, SIG_IGN))
{
    getrlimit(RLIMIT_FSIZE, &m_previous);
    // The hard limit stays as it was; an unprivileged process could not raise it again in the
    // destructor.
    const rlimit limit{size, m_previous.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limit);
}

CFileSizeLimit::~CFileSizeLimit()
{
    setrlimit(RLIMIT_FSIZE, &m_previous);
    std::signal(SIGXFSZ, m_previousHandler);
}

}  // namespace pathmoor::test
