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

/// Hands `take(records, size)` each block of records that the kernel gives, until no record can
/// follow the position that `take` returns. Returns the `errno` with which reading broke off, or 0.
template <typename Take>
int ReadBlocks(int folder, Take take)
{
    // Most folders fill little of a block, and a small copy is far cheaper to allocate.
    std::array<char, kBlockSize> block;
    for (std::int64_t next = 0;;) {
        const ssize_t size = SystemCall("getdents64", [&] {
            return next == kLastPosition ? 0 : getdents64(folder, block.data(), block.size());
        });
        if (size <= 0) {
            return size < 0 ? errno : 0;
        }
        next = take(block.data(), static_cast<std::size_t>(size));
    }
}

/// Calls `visit(name, type)` for each record, and returns the position after the last.
template <typename Visit>
std::int64_t VisitRecords(const char* records, std::size_t size, Visit visit)
{
    std::int64_t next = 0;
    // A record is shorter than the declared `dirent64`, so it is not read through that type.
    for (const char* record = records; record < records + size;) {
        visit(record + offsetof(dirent64, d_name),
              ReadField<unsigned char>(record + offsetof(dirent64, d_type)));
        next = ReadField<std::int64_t>(record + offsetof(dirent64, d_off));
        record += ReadField<decltype(dirent64::d_reclen)>(record + offsetof(dirent64, d_reclen));
    }
    return next;
}

}  // namespace

CFolderNames::CFolderNames(int folder, const ShouldStop& shouldStop)
{
    bool isStopped = false;
    m_error = ReadBlocks(folder, [&](const char* block, std::size_t size) {
        const std::int64_t next =
            AddEntries(m_records.emplace_back(block, block + size).data(), size);
        isStopped = shouldStop && shouldStop(MemorySize());
        return isStopped ? kLastPosition : next;
    });
    if (isStopped) {
        m_error = ECANCELED;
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

std::int64_t CFolderNames::AddEntries(const char* records, std::size_t size)
{
    if (m_entries.empty()) {
        m_entries.reserve(size / kSmallestRecord);
    }
    return VisitRecords(records, size, [&](const char* name, unsigned char type) {
        m_entries.push_back({name, 0, type});
    });
}

bool HoldsName(int folder, const std::function<bool(std::string_view)>& isWanted)
{
    bool found = false;
    ReadBlocks(folder, [&](const char* records, std::size_t size) {
        const std::int64_t next = VisitRecords(records, size, [&](const char* name, unsigned char) {
            found = found || isWanted(name);
        });
        // Once a name is found, no further record is wanted.
        return found ? kLastPosition : next;
    });
    return found;
}

}  // namespace pathmoor::posix
