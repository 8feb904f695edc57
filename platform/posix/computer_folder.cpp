/*
 * Builds the list from the user's home, when there is one, and then the matching mounts in the
 * order of the table. Each path is turned into its Windows form, and each entry gets the folder
 * attribute with otherwise blank details.
 */
#include "platform/posix/computer_folder.h"

#include <mntent.h>
#include <pwd.h>

#include <array>
#include <climits>
#include <cstdlib>

#include "platform/posix/names.h"

namespace pathmoor::posix {
namespace {

/// Holds the texts of one line of the mount table, or of one user.
using RecordBuffer = std::array<char, 4 * PATH_MAX>;

struct MountTableTraits : NullableTraits<FILE*> {
    static void Free(FILE* table) { endmntent(table); }
};

/// Empty when the user has none.
std::string GetHomeFolder()
{
    if (const char* home = std::getenv("HOME"); home && *home) {
        return home;
    }
    passwd user{};
    passwd* found = nullptr;
    RecordBuffer buffer;
    // The strings of `user` lie in `buffer`, so the return copies the folder out before both end.
    // `found` stays null on an error too.
    getpwuid_r(getuid(), &user, buffer.data(), buffer.size(), &found);
    return found ? user.pw_dir : "";
}

FileObject MakeFolder(std::wstring name, std::wstring path)
{
    return {std::move(name), std::move(path), {FILE_ATTRIBUTE_DIRECTORY, {}, {}, {}, 0, 0}};
}

}  // namespace

std::vector<FileObject> ListComputerFolder(const char* mountTable)
{
    std::vector<FileObject> children;
    if (const std::string home = GetHomeFolder(); !home.empty()) {
        children.push_back(MakeFolder(L"Home", ToListedWindowsPath(home)));
    }
    const Owned<MountTableTraits> table(setmntent(mountTable, "re"));
    mntent mount{};
    RecordBuffer buffer;
    // A table that cannot be opened ends the loop at once, and the list keeps its home entry.
    while (table && getmntent_r(table.Get(), &mount, buffer.data(), buffer.size())) {
        const std::string_view folder = mount.mnt_dir;
        // The last slash lets `/media/disk` match, but neither `/media` nor `/media2/disk`.
        if (folder.starts_with("/media/") || folder.starts_with("/run/media/")) {
            const std::wstring path = ToListedWindowsPath(folder);
            children.push_back(MakeFolder(std::wstring(LastNameOf(path)), path));
        }
    }
    return children;
}

}  // namespace pathmoor::posix
