/*
 * Translates whole paths between their native and Windows forms. On the way out, `AppendNames`
 * splits a path at its slashes and lets a callback put a case prefix ahead of each name; only the
 * listed forms look into folders for it, through `FindCaseRank`. On the way back, `RemoveDrive`
 * strips or refuses the volume before the names are converted.
 */
#include <fcntl.h>

#include <algorithm>

#include "platform/listed_name.h"
#include "platform/posix/folder_names.h"
#include "platform/posix/name_codec.h"
#include "platform/posix/names.h"
#include "platform/posix/native_path.h"

namespace pathmoor {
namespace {

constexpr std::wstring_view kDrive = L"Z:";
constexpr std::wstring_view kLowerCaseDrive = L"z:";

bool IsSeparator(wchar_t character)
{
    return character == L'\\' || character == L'/';
}

/// Calls `beforeName(folder, name)` ahead of each name that it appends.
template <typename BeforeName>
void AppendNames(std::string_view nativePath, std::wstring& out, BeforeName beforeName)
{
    if (nativePath.starts_with('/')) {
        out += kDrive;
    }
    // `/a//b/` becomes `Z:\a\b\`: the leading slash gives an empty name and a separator, and a run
    // of slashes gives one separator. After the last slash, `start` is `npos`, which ends the
    // loop.
    for (std::size_t start = 0; start < nativePath.size();) {
        const std::size_t end = std::min(nativePath.find('/', start), nativePath.size());
        const std::string_view name = nativePath.substr(start, end - start);
        beforeName(nativePath.substr(0, start), name);
        AppendWindowsName(name, out);
        if (end < nativePath.size()) {
            out += L'\\';
        }
        start = nativePath.find_first_not_of('/', end);
    }
}

std::uint32_t FindCaseRank(std::string_view folderPath, std::string_view name)
{
    if (!posix::MayHaveCaseRank(name)) {
        return 0;
    }
    // `folderPath` is empty or ends with a slash, so the dot makes `/a/.`, or `.` for the current
    // folder.
    const CDescriptor folder =
        OpenNativePath(std::string(folderPath) + '.', O_RDONLY | O_DIRECTORY);
    if (!folder) {
        return 0;
    }
    const posix::CFolderNames names(folder.Get());
    const auto entry = std::ranges::find(names.Entries(), name, &posix::FolderEntry::name);
    // Rank 0 writes no prefix, so a name that is gone or whose folder cannot be read is given
    // plain.
    return entry == names.Entries().end() ? 0 : entry->caseRank;
}

/// Leaves what follows our drive, or all of a path without a drive. False for any other volume.
bool RemoveDrive(std::wstring_view& path)
{
    const bool hasPrefix = path.starts_with(posix::kLongPathPrefix);
    path.remove_prefix(hasPrefix ? posix::kLongPathPrefix.size() : 0);

    if (path.starts_with(kDrive) || path.starts_with(kLowerCaseDrive)) {
        // `Z:` alone means the root, and `Z:\a` leaves `\a`. `Z:a` is refused, as no separator
        // follows the drive.
        path.remove_prefix(kDrive.size());
        if (path.empty()) {
            path = L"\\";
        }
        return IsSeparator(path.front());
    }
    const bool hasDrive = path.size() > 1 && path[1] == L':';
    // After `\\?\` only our drive will do, so `\\?\a` is refused while a plain `a` passes as
    // relative.
    return !hasPrefix && !hasDrive && !path.starts_with(LR"(\\)");
}

}  // namespace

std::wstring ToWindowsPath(std::string_view nativePath)
{
    std::wstring path;
    // Enough for the whole result, as no byte of a name becomes more than one character.
    path.reserve(kDrive.size() + nativePath.size());
    AppendNames(nativePath, path, [](std::string_view, std::string_view) {});
    return path;
}

std::wstring ToListedWindowsPath(std::string_view nativePath)
{
    std::wstring path;
    AppendNames(nativePath, path, [&](std::string_view folder, std::string_view name) {
        wchar_t prefix[posix::kLongestCasePrefix];
        // The prefix lands in `path` just before `AppendNames` adds the name. Rank 300 is written
        // as U+F12C, U+F101, the lowest digit first.
        path.append(prefix, posix::WriteCasePrefix(FindCaseRank(folder, name), prefix));
    });
    return path;
}

// Gives the name under which a listing shows the file at `to`, or an empty one when nothing can be
// described there. The paths are compared in native form, where case prefixes are already dropped.
std::wstring GetMovedName(const std::wstring& from, const std::wstring& to)
{
    const posix::CNativePath native(to);
    struct stat status;
    if (!native.Stat(status)) {
        return {};
    }
    const std::string_view name = native.LastName();
    const std::string_view folder =
        std::string_view(native.Text()).substr(0, native.Text().size() - name.size());
    // A move to another name refuses every name of the folder that equals it ignoring case, so only
    // a file that stayed where it was may have a case prefix.
    const bool stayed = posix::CNativePath(from).Text() == native.Text();
    wchar_t prefix[posix::kLongestCasePrefix];
    std::wstring listed(prefix,
                        posix::WriteCasePrefix(stayed ? FindCaseRank(folder, name) : 0, prefix));
    AppendWindowsName(name, listed);
    return listed;
}

std::string ToNativePath(std::wstring_view path)
{
    std::string nativePath;
    if (RemoveDrive(path)) {
        AppendNativeNames(path, nativePath);
    }
    return nativePath;
}

}  // namespace pathmoor
