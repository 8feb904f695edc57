#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/posix/descriptor.h"
#include "platform/posix/file_info.h"
#include "platform/posix/folder_names.h"
#include "platform/posix/native_path.h"

namespace pathmoor::posix {

/// What a listing delivers of one folder: its names, and a description of each entry. A listing
/// read on its caller's thread describes an entry when it delivers it; one read ahead has described
/// them all and let go of the folder.
class CFolderContents {
public:
    /// Reads all the names of `folder` at once.
    explicit CFolderContents(CDescriptor folder, const ShouldStop& shouldStop = nullptr);

    const CFolderNames& Names() const { return m_names; }

    /// False for an entry that is left out: one that has gone since its name was read.
    bool Describe(std::size_t entry, WIN32_FILE_ATTRIBUTE_DATA& data) const;

    /// Describes every entry now, and closes the folder. False when `shouldStop` broke it off
    /// between two entries.
    bool DescribeAll(const ShouldStop& shouldStop);

    /// The bytes that `DescribeAll` will add.
    std::size_t DescribedSize() const;

    std::size_t MemorySize() const;

private:
    bool DescribeNow(const FolderEntry& entry, WIN32_FILE_ATTRIBUTE_DATA& data) const;

    CDescriptor m_folder;
    CFolderNames m_names;
    /// After `DescribeAll`, one for each entry. One that is left out has `INVALID_FILE_ATTRIBUTES`.
    std::vector<WIN32_FILE_ATTRIBUTE_DATA> m_described;
};

/// The contents of the folder at `path`, read on this thread; null, with `errno` set, when it does
/// not open.
std::unique_ptr<CFolderContents> ReadFolderNow(const CNativePath& path);

}  // namespace pathmoor::posix
