#pragma once

/// Files and folders as the shell and the mounted-folder device both show them. Names and paths
/// are the library's (see names.h).

#include <string>
#include <string_view>
#include <vector>

#include "platform/com_object.h"

namespace pathmoor::posix {

struct FileObject {
    bool IsFolder() const { return (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }

    std::wstring name;
    std::wstring path;
    WIN32_FILE_ATTRIBUTE_DATA data{};
};

/// The children of a folder, and how far an enumerator has handed them out.
struct FileListing {
    /// An enumerator's `Next`. `convert` makes the owner of what goes into an object's slot.
    template <class Slot, class Convert>
    HRESULT TakeBatch(ULONG count, Slot* slots, ULONG& fetched, Convert convert)
    {
        fetched = 0;
        const HRESULT hr = ComBoundary([&] {
            for (; fetched < count && position < objects.size(); ++fetched, ++position) {
                slots[fetched] = convert(objects[position]).Detach();
            }
            return ending;
        });
        // A failure waits for the next call, since a caller takes nothing from a failed one.
        return fetched == count ? S_OK : fetched > 0 ? S_FALSE : hr;
    }

    std::vector<FileObject> objects;
    std::size_t position = 0;
    HRESULT ending = S_FALSE;  ///< A failure when reading the folder broke off.
};

/// The last name of a path, with its case prefix.
std::wstring_view LastNameOf(std::wstring_view path);

/// Follows a link.
HRESULT FindFileObject(std::wstring path, FileObject& file);

/// Leaves out links and special files, so that a walk can neither loop nor block.
HRESULT ListFileObjects(std::wstring folder, FileListing& listing);

/// A stream that reads a file. It holds no descriptor between reads, because a host may keep one
/// for each of its results. So a file that cannot be opened fails when it is read.
ComPtr<IStream> MakeFileReader(std::wstring_view path);

constexpr bool WantsToWrite(DWORD streamMode)
{
    return (streamMode & (STGM_WRITE | STGM_READWRITE)) != 0;
}

}  // namespace pathmoor::posix
