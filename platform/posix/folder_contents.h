#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/posix/descriptor.h"
#include "platform/posix/file_info.h"
#include "platform/posix/folder_names.h"
#include "platform/posix/native_path.h"

namespace pathmoor::posix {

/// What a listing delivers of one folder: its names, and a description of each entry. A listing
/// read on its caller's thread describes an entry when it delivers it. One read ahead has described
/// them all and let go of the folder, until it is handed to a caller with the caller's own
/// descriptor of it: from then on it describes an entry anew once its descriptions are too old.
class CFolderContents {
public:
    using Time = std::chrono::steady_clock::time_point;

    /// Reads all the names of `folder` at once.
    explicit CFolderContents(CDescriptor folder, const ShouldStop& shouldStop = nullptr);

    const CFolderNames& Names() const { return m_names; }

    /// False for an entry that is left out: one that has gone since its name was read.
    bool Describe(std::size_t entry, WIN32_FILE_ATTRIBUTE_DATA& data) const;

    /// Describes every entry now, and closes the folder. False when `shouldStop` broke it off
    /// between two entries, or when an entry could not be described, even as gone: a caller with
    /// other rights could have described it. A link is left to be described when it is delivered,
    /// for what it leads to depends on who follows it.
    bool DescribeAll(const ShouldStop& shouldStop);

    /// Hands contents described by `DescribeAll` to the caller that has opened the same folder as
    /// `folder`. Until `freshUntil`, and while no change is made through this layer, an entry is
    /// delivered as it was described; after, as a listing read now would describe it.
    void HandTo(CDescriptor folder, Time freshUntil);

    /// The bytes that `DescribeAll` will add.
    std::size_t DescribedSize() const;

    std::size_t MemorySize() const;

private:
    /// 0, or the `errno` with which the entry could not be described: then `data` describes it by
    /// its type alone.
    int DescribeNow(const FolderEntry& entry, WIN32_FILE_ATTRIBUTE_DATA& data) const;
    bool IsFresh() const;

    CDescriptor m_folder;
    CFolderNames m_names;
    /// After `DescribeAll`, one for each entry.
    std::vector<WIN32_FILE_ATTRIBUTE_DATA> m_described;
    bool m_isDescribed = false;
    Time m_freshUntil;
    std::uint64_t m_changesWhenHanded = 0;
};

/// The contents of the folder at `path`, read on this thread; null, with `errno` set, when it does
/// not open.
std::unique_ptr<CFolderContents> ReadFolderNow(const CNativePath& path);

}  // namespace pathmoor::posix
