/*
 * Looks up one file, or lists a folder's children, as FileObject values built from Win32 attribute
 * data. A lookup takes the name from the given path, a listing from the entry found.
 * ListFileObjects also records how the reading ended, which TakeBatch returns once no objects are
 * left.
 */
#include "platform/posix/file_objects.h"

#include "platform/last_error.h"

namespace pathmoor::posix {
namespace {

bool IsListed(const WIN32_FIND_DATAW& found)
{
    const std::wstring_view name = found.cFileName;
    return (found.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE)) == 0 &&
           name != L"." && name != L"..";
}

FileObject ToFileObject(const std::wstring& folder, const WIN32_FIND_DATAW& found)
{
    return {found.cFileName,
            folder + found.cFileName,
            {found.dwFileAttributes, found.ftCreationTime, found.ftLastAccessTime,
             found.ftLastWriteTime, found.nFileSizeHigh, found.nFileSizeLow}};
}

}  // namespace

std::wstring_view LastNameOf(std::wstring_view path)
{
    path = path.substr(0, path.find_last_not_of(L'\\') + 1);
    return path.substr(path.rfind(L'\\') + 1);
}

HRESULT FindFileObject(std::wstring path, FileObject& file)
{
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &file.data)) {
        return LastErrorResult();
    }
    // Must come before the move below, which takes the text out of path.
    file.name = LastNameOf(path);
    file.path = std::move(path);
    return S_OK;
}

HRESULT ListFileObjects(std::wstring folder, FileListing& listing)
{
    if (!folder.ends_with(L'\\')) {
        folder += L'\\';
    }
    WIN32_FIND_DATAW found;
    const FindHandle find(FindFirstFileExW((folder + L'*').c_str(), FindExInfoBasic, &found,
                                           FindExSearchNameMatch, nullptr, 0));
    if (!find) {
        // Some mounted file systems list not even the two dot entries of an empty folder.
        return GetLastError() == ERROR_FILE_NOT_FOUND ? S_OK : LastErrorResult();
    }
    do {
        if (IsListed(found)) {
            listing.objects.push_back(ToFileObject(folder, found));
        }
    } while (FindNextFileW(find.Get(), &found));
    // A listing that breaks off still succeeds with the objects read so far; the failure is kept
    // in ending.
    listing.ending = GetLastError() == ERROR_NO_MORE_FILES ? S_FALSE : LastErrorResult();
    return S_OK;
}

}  // namespace pathmoor::posix
