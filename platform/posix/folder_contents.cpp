#include "platform/posix/folder_contents.h"

#include <dirent.h>

#include "platform/posix/file_status.h"
#include "platform/posix/name_codec.h"

namespace pathmoor::posix {
namespace {

WIN32_FILE_ATTRIBUTE_DATA DescribeByType(const FolderEntry& entry)
{
    const mode_t kind = entry.type == DT_UNKNOWN ? S_IFREG : DTTOIF(entry.type);
    const mode_t mode = (IsDotEntry(entry.name) ? S_IFDIR : kind) | S_IWUSR;
    return {ToAttributes(mode, S_ISLNK(mode), entry.name), {}, {}, {}, 0, 0};
}

}  // namespace

CFolderContents::CFolderContents(CDescriptor folder, const ShouldStop& shouldStop)
    : m_folder(std::move(folder)), m_names(m_folder.Get(), shouldStop)
{}

bool CFolderContents::Describe(std::size_t entry, WIN32_FILE_ATTRIBUTE_DATA& data) const
{
    if (m_folder) {
        return DescribeNow(m_names.Entries()[entry], data);
    }
    data = m_described[entry];
    return data.dwFileAttributes != INVALID_FILE_ATTRIBUTES;
}

bool CFolderContents::DescribeAll(const ShouldStop& shouldStop)
{
    m_described.resize(m_names.Entries().size());
    const std::size_t size = MemorySize();
    for (std::size_t i = 0; i < m_described.size(); ++i) {
        if (shouldStop(size)) {
            return false;
        }
        if (!DescribeNow(m_names.Entries()[i], m_described[i])) {
            m_described[i].dwFileAttributes = INVALID_FILE_ATTRIBUTES;
        }
    }
    m_folder = CDescriptor();
    return true;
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

bool CFolderContents::DescribeNow(const FolderEntry& entry, WIN32_FILE_ATTRIBUTE_DATA& data) const
{
    if (IsDotEntry(entry.name)) {
        data = DescribeByType(entry);
        return true;
    }
    if (posix::Describe(m_folder.Get(), entry.name.data(), entry.name, entry.type == DT_LNK,
                        data)) {
        return true;
    }
    const bool isGone = errno == ENOENT;
    data = DescribeByType(entry);
    return !isGone;
}

std::unique_ptr<CFolderContents> ReadFolderNow(const CNativePath& path)
{
    CDescriptor folder = path.Open(O_RDONLY | O_DIRECTORY);
    return folder ? std::make_unique<CFolderContents>(std::move(folder)) : nullptr;
}

}  // namespace pathmoor::posix
