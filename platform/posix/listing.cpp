// A find handle is a `CListing`: a folder's contents and a position in them. The contents come from
// the read-ahead, or are read on the caller's thread; then an entry is described only when it is
// delivered, by a `statx` relative to the folder's descriptor. This loop is the floor of every
// search's time, so it allocates nothing for an entry.

#include <dirent.h>

#include <climits>
#include <memory>

#include "platform/posix/file_status.h"
#include "platform/posix/folder_contents.h"
#include "platform/posix/name_codec.h"
#include "platform/posix/names.h"
#include "platform/posix/read_ahead.h"
#include "platform/posix/results.h"

namespace pathmoor::posix {
namespace {

constexpr std::size_t kLongestName = MAX_PATH - kLongestCasePrefix - 1;
static_assert(kLongestName >= NAME_MAX);

/// Whether the name fits. Only a file system that stores UTF-16 gives more than `NAME_MAX` bytes.
bool WriteName(std::string_view name, std::uint32_t caseRank, WIN32_FIND_DATAW& found)
{
    wchar_t* start = WriteCasePrefix(caseRank, found.cFileName);
    if (name.size() > kLongestName) {
        return CopyCutText(ToWindowsName(name), start, std::end(found.cFileName) - start);
    }
    *WriteWindowsName(name, start) = L'\0';
    return true;
}

void WriteDescription(const WIN32_FILE_ATTRIBUTE_DATA& data, WIN32_FIND_DATAW& found)
{
    const bool isLink = (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    found.dwFileAttributes = data.dwFileAttributes;
    found.ftCreationTime = data.ftCreationTime;
    found.ftLastAccessTime = data.ftLastAccessTime;
    found.ftLastWriteTime = data.ftLastWriteTime;
    found.nFileSizeHigh = data.nFileSizeHigh;
    found.nFileSizeLow = data.nFileSizeLow;
    found.dwReserved0 = isLink ? IO_REPARSE_TAG_SYMLINK : 0;
    found.dwReserved1 = 0;
    found.cAlternateFileName[0] = L'\0';
}

class CListing {
public:
    explicit CListing(std::unique_ptr<CFolderContents> contents) : m_contents(std::move(contents))
    {}

    BOOL Next(WIN32_FIND_DATAW& found)
    {
        const CFolderNames& names = m_contents->Names();
        while (m_position < names.Entries().size()) {
            if (Deliver(m_position++, found)) {
                return TRUE;
            }
        }
        return Fail(names.Error() != 0 ? ToWindowsError(names.Error()) : m_ending);
    }

private:
    /// False for an entry that is left out.
    bool Deliver(std::size_t entry, WIN32_FIND_DATAW& found)
    {
        WIN32_FILE_ATTRIBUTE_DATA data;
        if (!m_contents->Describe(entry, data)) {
            return false;
        }
        const FolderEntry& named = m_contents->Names().Entries()[entry];
        if (!WriteName(named.name, named.caseRank, found)) {
            m_ending = ERROR_FILENAME_EXCED_RANGE;
            return false;
        }
        WriteDescription(data, found);
        return true;
    }

    std::unique_ptr<CFolderContents> m_contents;
    std::size_t m_position = 0;
    DWORD m_ending = ERROR_NO_MORE_FILES;
};

/// The handle of every search for one exact name, which has nothing more to give.
char singleMatch;

HANDLE FindOne(std::wstring_view path, WIN32_FIND_DATAW& found)
{
    const CNativePath native(path);
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!Describe(native, data)) {
        return INVALID_HANDLE_VALUE;
    }
    WriteName(native.LastName(), 0, found);
    WriteDescription(data, found);
    return &singleMatch;
}

HANDLE FindAll(std::wstring_view folderPath, WIN32_FIND_DATAW& found)
{
    std::unique_ptr<CFolderContents> contents =
        ReadFolder(CNativePath(folderPath.empty() ? L"." : folderPath));
    if (!contents) {
        Fail(errno == ENOENT ? ERROR_PATH_NOT_FOUND : ToWindowsError(errno));
        return INVALID_HANDLE_VALUE;
    }
    auto listing = std::make_unique<CListing>(std::move(contents));
    if (listing->Next(found)) {
        return listing.release();
    }
    if (GetLastError() == ERROR_NO_MORE_FILES) {
        SetLastError(ERROR_FILE_NOT_FOUND);
    }
    return INVALID_HANDLE_VALUE;
}

}  // namespace
}  // namespace pathmoor::posix

using namespace pathmoor::posix;

HANDLE FindFirstFileExW(LPCWSTR pattern, FINDEX_INFO_LEVELS /*level*/, void* findData,
                        FINDEX_SEARCH_OPS /*search*/, void* /*filter*/, DWORD /*flags*/)
{
    auto& found = *static_cast<WIN32_FIND_DATAW*>(findData);
    const std::wstring_view path = pattern;
    const std::size_t nameStart = path.find_last_of(L"\\/") + 1;
    const std::wstring_view name = path.substr(nameStart);
    return name == L"*.*" || name == L"*" ? FindAll(path.substr(0, nameStart), found)
                                          : FindOne(path, found);
}

BOOL FindNextFileW(HANDLE find, WIN32_FIND_DATAW* findData)
{
    if (!IsValid(find)) {
        return Fail(ERROR_INVALID_HANDLE);
    }
    return find == &singleMatch ? Fail(ERROR_NO_MORE_FILES)
                                : static_cast<CListing*>(find)->Next(*findData);
}

BOOL FindClose(HANDLE find)
{
    if (IsValid(find) && find != &singleMatch) {
        delete static_cast<CListing*>(find);
    }
    return IsValid(find) || Fail(ERROR_INVALID_HANDLE);
}
