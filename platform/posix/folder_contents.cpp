#include "platform/posix/folder_contents.h"

#include <dirent.h>
#include <time.h>

#include <cerrno>

#include "platform/posix/file_status.h"
#include "platform/posix/name_codec.h"
#include "platform/posix/read_ahead.h"

namespace pathmoor::posix {
namespace {

/// Marks an entry of a listing read ahead that is described only when it is delivered.
constexpr DWORD kDescribedOnDelivery = INVALID_FILE_ATTRIBUTES - 1;

WIN32_FILE_ATTRIBUTE_DATA DescribeByType(const FolderEntry& entry)
{
    const mode_t kind = entry.type == DT_UNKNOWN ? S_IFREG : DTTOIF(entry.type);
    const mode_t mode = (IsDotEntry(entry.name) ? S_IFDIR : kind) | S_IWUSR;
    return {ToAttributes(mode, S_ISLNK(mode), entry.name), {}, {}, {}, 0, 0};
}

/// The monotonic clock as the kernel last ticked it, which costs far less to read than the steady
/// clock, plus one tick: never behind the steady clock.
CFolderContents::Time CoarseNow()
{
    static const std::chrono::nanoseconds tick = [] {
        timespec resolution{};
        clock_getres(CLOCK_MONOTONIC_COARSE, &resolution);
        return std::chrono::seconds(resolution.tv_sec) +
               std::chrono::nanoseconds(resolution.tv_nsec);
    }();
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return CFolderContents::Time(std::chrono::seconds(now.tv_sec) +
                                 std::chrono::nanoseconds(now.tv_nsec) + tick);
}

}  // namespace

CFolderContents::CFolderContents(CDescriptor folder, const ShouldStop& shouldStop)
    : m_folder(std::move(folder)), m_names(m_folder.Get(), shouldStop)
{}

bool CFolderContents::Describe(std::size_t entry, WIN32_FILE_ATTRIBUTE_DATA& data) const
{
    if (m_isDescribed && IsFresh() && m_described[entry].dwFileAttributes != kDescribedOnDelivery) {
        data = m_described[entry];
        return true;
    }
    return DescribeNow(m_names.Entries()[entry], data) != ENOENT;
}

bool CFolderContents::DescribeAll(const ShouldStop& shouldStop)
{
    m_described.resize(m_names.Entries().size());
    const std::size_t size = MemorySize();
    for (std::size_t i = 0; i < m_described.size(); ++i) {
        if (shouldStop(size)) {
            return false;
        }
        // An entry that seems gone may be one hidden from this thread alone; one that has gone
        // has moved the folder's times, and the listing would not be taken anyway.
        if (DescribeNow(m_names.Entries()[i], m_described[i]) != 0) {
            return false;
        }
        if ((m_described[i].dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
            m_described[i].dwFileAttributes = kDescribedOnDelivery;
        }
    }
    m_folder = CDescriptor();
    m_isDescribed = true;
    return true;
}

void CFolderContents::HandTo(CDescriptor folder, Time freshUntil)
{
    m_folder = std::move(folder);
    m_freshUntil = freshUntil;
    m_changesWhenHanded = CountChangesToFiles();
}

bool CFolderContents::IsFresh() const
{
    return CountChangesToFiles() == m_changesWhenHanded && CoarseNow() < m_freshUntil;
}

std::size_t CFolderContents::DescribedSize() const
{
    return m_names.Entries().size() * sizeof(WIN32_FILE_ATTRIBUTE_DATA);
}

std::size_t CFolderContents::MemorySize() const
{
    return sizeof(*this) + m_names.MemorySize() +
           m_described.capacity() * sizeof(WIN32_FILE_ATTRIBUTE_DATA);
}

int CFolderContents::DescribeNow(const FolderEntry& entry, WIN32_FILE_ATTRIBUTE_DATA& data) const
{
    if (IsDotEntry(entry.name)) {
        data = DescribeByType(entry);
        return 0;
    }
    if (posix::Describe(m_folder.Get(), entry.name.data(), entry.name, entry.type == DT_LNK,
                        data)) {
        return 0;
    }
    const int error = errno;
    data = DescribeByType(entry);
    return error;
}

std::unique_ptr<CFolderContents> ReadFolderNow(const CNativePath& path)
{
    CDescriptor folder = path.Open(O_RDONLY | O_DIRECTORY);
    return folder ? std::make_unique<CFolderContents>(std::move(folder)) : nullptr;
}

}  // namespace pathmoor::posix
