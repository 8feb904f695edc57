/*
 * Answers the walk's two questions, whether to enter a container and whether to take a file, and
 * reports what cannot be accessed. Each container is put on the trail before it is judged, so that
 * messages can name it. A folder's failure to open shows only later: entering it sets a flag and
 * clears the thread's last error, the first entry offered clears the flag, and the next container
 * or the end of the location checks both.
 */
#include "cli/scope.h"

#include <fcntl.h>

#include <algorithm>
#include <climits>

#include "cli/failure.h"
#include "platform/posix/names.h"

namespace pathmoor::cli {
namespace {

// Counts only for entries on disk, so a link or device stored inside an archive is not treated as
// one.
bool HasAttribute(const IContainerItemAttributes& entry, DWORD attribute)
{
    return (entry.GetFileAttributes() & attribute) != 0 &&
           entry.GetAccessType() == AccessType::kOnDisk;
}

/// Sets `errno` when it says no.
bool Allows(const std::string& path, int mode)
{
    // `PATH_MAX` includes the terminating null, so a path of that size is already too long for
    // `access`. Longer ones are tested by opening them.
    if (path.size() < PATH_MAX) {
        return access(path.c_str(), mode) == 0;
    }
    // `O_PATH` needs no permission to read the file, as with `F_OK`. `O_NONBLOCK` keeps the open
    // from waiting on a pipe that has no writer.
    return static_cast<bool>(OpenNativePath(path, mode == F_OK ? O_PATH : O_RDONLY | O_NONBLOCK));
}

/// A spelled path cannot be opened where it leads through a shortcut file.
std::string NativePathOf(IContainer& folder, const std::string& spelled)
{
    std::wstring path;
    if (folder.GetMoniker()->HasCompositeOrShortcut() && SUCCEEDED(folder.GetSearchPath(path))) {
        return ToNativePath(path);
    }
    return spelled.empty() ? "." : spelled;
}

/// The same for a file of that folder.
std::string NativeFilePath(IContainer& folder, const std::string& spelledFile)
{
    // Without a slash, `rfind` gives the highest value and adding 1 wraps to 0: `a.txt` becomes
    // `./a.txt`. The path must not end in a slash, or the name would be empty.
    const size_t nameStart = spelledFile.rfind('/') + 1;
    return NativePathOf(folder, spelledFile.substr(0, nameStart)) + '/' +
           spelledFile.substr(nameStart);
}

}  // namespace

CScope::CScope(const Options& options, CTrail& trail, CMessages& messages)
    : m_followLinks(options.followLinks),
      m_names(options.globs),
      m_exclusions(options.exclusions),
      m_trail(trail),
      m_messages(messages)
{}

bool CScope::Enters(IContainer& container)
{
    // Must come before the trail moves on, because the message names the trail's last step, and
    // before other calls can replace the thread's last error.
    CheckLastListing();
    const CLocation& location = *m_trail.Location();
    const Ptr<IMoniker> moniker = container.GetMoniker();
    const std::string spelled = location.Spell(moniker->GetDisplayPath());
    m_trail.Enter(spelled);
    if (m_exclusions.Cover(location, spelled)) {
        return false;
    }
    switch (moniker->GetLastEntry()->GetType()) {
    case MonikerEntryType::kFolder:
    case MonikerEntryType::kShortcut:
        return EntersFolder(container, spelled);
    case MonikerEntryType::kComposite:
        return EntersArchive(container, std::string(m_trail.Subject()));
    default:
        return true;
    }
}

bool CScope::Takes(IContainer& container, const IContainerItemAttributes& entry)
{
    // Even an entry that is refused below proves that the folder could be listed.
    m_awaitsEntry = false;
    if (entry.IsFolder() || !IsSearchedKind(entry) || !m_names.Wants(entry)) {
        return false;
    }
    const bool isLink = HasAttribute(entry, FILE_ATTRIBUTE_REPARSE_POINT);
    // An ordinary file with nothing to exclude is taken without the cost of spelling its path.
    if (!isLink && m_exclusions.IsEmpty()) {
        return true;
    }
    const CLocation& location = *m_trail.Location();
    const std::string& path = m_paths.Spell(location, container.GetMoniker(), entry);
    if (m_exclusions.Cover(location, path)) {
        return false;
    }
    // `access` follows the link, so one whose target is gone is reported and refused here.
    return !isLink || CanAccess(NativeFilePath(container, path), F_OK, path);
}

// A folder that may be read can still vanish, or fail to open. The library lists it as empty, and
// all that is left of the failure is the thread's last error.
void CScope::CheckLastListing()
{
    constexpr DWORD kOpenFailures[] = {ERROR_TOO_MANY_OPEN_FILES, ERROR_NOT_ENOUGH_MEMORY,
                                       ERROR_IO_DEVICE,           ERROR_ACCESS_DENIED,
                                       ERROR_PATH_NOT_FOUND,      ERROR_CANT_RESOLVE_FILENAME,
                                       ERROR_NOT_READY,           ERROR_GEN_FAILURE};
    const DWORD error = GetLastError();
    // Clearing the flag keeps a failure from being reported twice. An empty folder also leaves the
    // flag set, but stays silent unless the last error is one of those listed.
    if (std::exchange(m_awaitsEntry, false) && std::ranges::count(kOpenFailures, error) > 0) {
        m_messages.Error(m_trail.Subject(), DescribeResult(HRESULT_FROM_WIN32(error)));
    }
}

bool CScope::EntersFolder(IContainer& folder, const std::string& spelled)
{
    const std::string path = NativePathOf(folder, spelled);
    if (!CanAccess(path, R_OK, m_trail.Subject())) {
        return false;
    }
    // The library ends a loop too, but only after it has gone round once.
    struct stat status;
    // When the status cannot be read, the folder is entered without an identity. A link back to a
    // folder that the walk is inside is refused without a message.
    if (m_followLinks && GetStatus(path, status) &&
        !m_trail.Identify(status.st_dev, status.st_ino)) {
        return false;
    }
    // Set only once the folder is accepted, since a refused one never lists anything. Clearing the
    // last error keeps an older failure from being blamed on this folder.
    m_awaitsEntry = true;
    SetLastError(ERROR_SUCCESS);
    return true;
}

// The library offers every file with an archive's extension, whatever `Takes` said of it.
bool CScope::EntersArchive(IContainer& archive, const std::string& path)
{
    const auto file = dynamic_cast<IContainerBookmark&>(archive).GetBookmarkAttributes();
    // An archive inside another archive has no file on disk whose access could be tested.
    if (file->GetAccessType() != AccessType::kOnDisk) {
        return true;
    }
    return IsSearchedKind(*file) &&
           CanAccess(NativeFilePath(*archive.GetParent(), path), R_OK, path);
}

bool CScope::IsSearchedKind(const IContainerItemAttributes& file) const
{
    // A location that is itself a file may be a link even when links are not followed; devices are
    // refused in either case.
    const bool takesLinks = m_followLinks || m_trail.Location()->IsFile();
    return !HasAttribute(file,
                         FILE_ATTRIBUTE_DEVICE | (takesLinks ? 0 : FILE_ATTRIBUTE_REPARSE_POINT));
}

bool CScope::CanAccess(const std::string& path, int mode, std::string_view subject)
{
    if (Allows(path, mode)) {
        return true;
    }
    m_messages.Error(subject, DescribeErrno(errno));
    return false;
}

}  // namespace pathmoor::cli
