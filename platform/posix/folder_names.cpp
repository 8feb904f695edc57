#include "platform/posix/folder_names.h"

#include <dirent.h>
#include <sys/types.h>

#include <array>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <limits>

#include "platform/posix/system_call.h"

namespace pathmoor::posix {
namespace {

constexpr std::size_t kBlockSize = 32 * 1024;

/// No record can follow this position. ext4 gives it with a folder's last record, which spares the
/// read that would only find the end.
constexpr std::int64_t kLastPosition = std::numeric_limits<std::int64_t>::max();

/// The record of a name of up to four bytes.
constexpr std::size_t kSmallestRecord = 24;

template <typename Field>
Field ReadField(const char* address)
{
    Field field;
    std::memcpy(&field, address, sizeof field);
    return field;
}

}  // namespace

CFolderNames::CFolderNames(int folder, const ShouldStop& shouldStop)
{
    // Most folders fill little of a block, and a small copy is far cheaper to allocate.
    std::array<char, kBlockSize> block;
    for (;;) {
        const ssize_t size = SystemCall("getdents64", [&] {
            return m_next == kLastPosition ? 0 : getdents64(folder, block.data(), block.size());
        });
        if (size <= 0) {
            m_error = size < 0 ? errno : 0;
            break;
        }
        AddEntries(m_records.emplace_back(block.data(), block.data() + size).data(), size);
        if (shouldStop && shouldStop(MemorySize())) {
            m_error = ECANCELED;
            break;
        }
    }
    RankByCase(m_entries);
}

std::size_t CFolderNames::MemorySize() const
{
    std::size_t size = m_entries.capacity() * sizeof(FolderEntry);
    for (const std::vector<char>& records : m_records) {
        size += records.size();
    }
    return size;
}

void CFolderNames::AddEntries(const char* records, std::size_t size)
{
    if (m_entries.empty()) {
        m_entries.reserve(size / kSmallestRecord);
    }
    // A record is shorter than the declared `dirent64`, so it is not read through that type.
    for (const char* record = records; record < records + size;) {
        const auto type = ReadField<unsigned char>(record + offsetof(dirent64, d_type));
        m_entries.push_back({record + offsetof(dirent64, d_name), 0, type});
        m_next = ReadField<std::int64_t>(record + offsetof(dirent64, d_off));
        record += ReadField<decltype(dirent64::d_reclen)>(record + offsetof(dirent64, d_reclen));
    }
}

}  // namespace pathmoor::posix
