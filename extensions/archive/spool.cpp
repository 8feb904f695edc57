#include "extensions/archive/spool.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <cstdlib>

namespace pathmoor::archives {
namespace {

constexpr uint64_t kLargestSpool = uint64_t{2} << 30;

/// The extracted members need the same disk, so a spool takes only one part in so many of it.
constexpr uint64_t kFreeSpaceShare = 4;

int64_t CapacityOf(const CDescriptor& file)
{
    struct statvfs disk {};
    rlimit fileSize{};
    if (fstatvfs(file.Get(), &disk) != 0 || getrlimit(RLIMIT_FSIZE, &fileSize) != 0) {
        return 0;
    }
    const uint64_t share = disk.f_bavail / kFreeSpaceShare * disk.f_frsize;
    return std::min<uint64_t>({kLargestSpool, share, fileSize.rlim_cur});
}

}  // namespace

void CSpool::Open(const std::string& folder)
{
    if (m_file) {
        return;
    }
    std::string path = folder + "/spool-XXXXXX";
    m_file = CDescriptor(mkostemp(path.data(), O_CLOEXEC));
    if (m_file) {
        unlink(path.c_str());
        m_capacity = CapacityOf(m_file);
    }
}

const CSpool::Entry* CSpool::Find(size_t ordinal) const
{
    const auto found = m_entries.find(ordinal);
    return found == m_entries.end() ? nullptr : &found->second;
}

std::optional<Region> CSpool::MakeRoom(int64_t size)
{
    if (!m_file || size > m_capacity) {
        return std::nullopt;
    }
    const bool full = size > m_capacity - m_used;
    if (full) {
        m_entries.clear();
        m_used = 0;
    }

    // Old bytes must not show through the holes of a sparse member.
    const Region region{m_file.Get(), m_used};
    if ((full || m_writing) && FAILED(region.Resize(0))) {
        return std::nullopt;
    }
    m_writing = true;
    return region;
}

void CSpool::Add(size_t ordinal, int64_t size)
{
    m_entries[ordinal] = {{m_file.Get(), m_used}, size};
    m_used += size;
    m_writing = false;
}

}  // namespace pathmoor::archives
