/*
 * Turns the places that the user named into locations for the library, and the library's display
 * paths back into the user's spelling. `MakeLocations` runs one `CLocationMaker` over the options,
 * which works out the path forms of each place and stores them in a `CLocation`, where they stay
 * fixed. `Holds` and `Spell` then rely on `root` being the start of the display paths and
 * `printedRoot` its replacement. `SetResultMgr` has to be called before the library asks for the
 * manager.
 */
#include "cli/location.h"

#include <fcntl.h>

#include <boost/make_shared.hpp>

#include "cli/failure.h"
#include "platform/posix/names.h"
#include "platform/text.h"

namespace pathmoor::cli {
namespace {

constexpr std::wstring_view kLongPathPrefix = LR"(\\?\)";

using Kind = CLocation::Kind;

// An empty folder stays empty: a slash would turn "no prefix" into the root of the file system.
std::string WithSlash(const std::string& folder)
{
    return folder.empty() || folder.ends_with('/') ? folder : folder + '/';
}

/// The `S_IF` bits of what the path leads to.
mode_t FileType(const std::string& path)
{
    struct stat status;
    if (!GetStatus(path, status)) {
        throw CFailure(DescribeErrno(errno));
    }
    return status.st_mode & S_IFMT;
}

// Collects the locations in the order of the calls. A method that throws `CFailure` does so before
// it appends, so a failed place leaves no entry behind.
class CLocationMaker {
public:
    explicit CLocationMaker(IPathmoorLibData& library) : m_library(library) {}

    Locations Take() { return std::move(m_locations); }

    // The printed root is empty, so items appear as "a/b" and not "./a/b".
    void AddCurrentFolder(const std::string& given) { AddOnDisk(Kind::kFolder, given, "", ""); }

    /// A FIFO, a socket or a device is passed over.
    void AddPath(const std::string& path)
    {
        const mode_t type = FileType(path);
        if (type == S_IFDIR) {
            AddOnDisk(Kind::kFolder, path, WithSlash(path), "");
        } else if (type == S_IFREG) {
            // Without a slash, `rfind` gives `npos`, and adding 1 wraps it to 0, so the whole path
            // is the name. For "a/b.txt" it is 2, which gives "a/" and "b.txt".
            const size_t nameStart = path.rfind('/') + 1;
            const std::string name = path.substr(nameStart);
            const bool isArchive = m_library.IsComposite(ToWindowsName(name), L"");
            AddOnDisk(isArchive ? Kind::kArchive : Kind::kFile, path, path.substr(0, nameStart),
                      name);
        }
    }

    void AddShellFolder(const std::string& name) { AddNamed(Kind::kShellFolder, name, name, ""); }

    void AddDevice(const std::string& folder)
    {
        if (FileType(folder) != S_IFDIR) {
            throw CFailure(DescribeErrno(ENOTDIR));
        }
        // The closing slash makes `parent_path` drop only the empty last part: "/mnt/phone/" gives
        // "/mnt/phone", and so the name "phone". The root folder has no name and becomes "device".
        const auto path = std::filesystem::absolute(WithSlash(folder)).lexically_normal();
        const std::string name = path.parent_path().filename();
        AddNamed(Kind::kDevice, folder, name.empty() ? "device" : name, RealFolder(folder));
    }

private:
    void AddOnDisk(Kind kind, const std::string& given, const std::string& folder,
                   const std::string& name)
    {
        const std::string realRoot = RealFolder(folder);
        // As a listing would give it, so that folders which differ only in case stay apart.
        std::wstring path = ToListedWindowsPath(realRoot + name);
        // Cut before the prefix may be added, so the root never carries it. A folder's path ends
        // in a backslash and is its own root.
        const std::wstring root = path.substr(0, path.rfind(L'\\') + 1);
        // In one group with the same path, the library would search only the first.
        if (!m_locations.empty() && EqualsNoCase(m_locations.back()->GetPath(), path)) {
            // Only the neighbour matters. With the same folder given three times, the second gets
            // the prefix, and the third differs from the second without one.
            path.insert(0, kLongPathPrefix);
        }
        Add(kind, {given, path, root, folder, realRoot});
    }

    void AddNamed(Kind kind, const std::string& given, const std::string& name,
                  const std::string& realRoot)
    {
        const std::wstring root = ToWindowsName(name) + L'\\';
        // Only a device's name may end in a backslash, which keeps it apart from a shell folder's.
        const std::wstring path = kind == Kind::kDevice ? root : ToWindowsName(name);
        Add(kind, {given, path, root, name + '/', realRoot});
    }

    void Add(Kind kind, LocationPaths paths)
    {
        m_locations.push_back(boost::make_shared<CLocation>(kind, std::move(paths)));
    }

    IPathmoorLibData& m_library;
    Locations m_locations;
};

}  // namespace

bool CLocation::Holds(std::wstring_view displayPath) const
{
    return EqualsNoCase(displayPath.substr(0, m_paths.root.size()), m_paths.root);
}

std::string CLocation::Spell(std::wstring_view displayPath) const
{
    std::string spelled = m_paths.printedRoot;
    // The limit keeps `substr` from throwing for a path shorter than the root, which then prints
    // as the root alone.
    AppendNativeNames(displayPath.substr(std::min(m_paths.root.size(), displayPath.size())),
                      spelled);
    return spelled;
}

std::string_view CLocation::AsSubject(std::string_view spelled) const
{
    // An empty spelling, which is the current folder's root, is thus named "." in a message.
    if (spelled == m_paths.printedRoot) {
        return m_paths.given;
    }
    return spelled.substr(0, spelled.size() - spelled.ends_with('/'));
}

LocationType CLocation::GetLocationType() const
{
    return m_kind == Kind::kDevice        ? LocationType::kPortableDevice
           : m_kind == Kind::kShellFolder ? LocationType::kShellFolder
                                          : LocationType::kPath;
}

std::wstring CLocation::GetDeviceId() const
{
    return ToWindowsPath(std::filesystem::path(m_paths.realRoot).parent_path().native());
}

HRESULT CLocation::MatchPath(const std::wstring& path, bool /*isFolder*/, bool /*isOwnPath*/) const
{
    return Holds(path) ? Result::kMatch : S_FALSE;
}

HRESULT CLocation::GetResultMgr(Ptr<IResultMgr>& manager)
{
    // The empty owner makes a pointer that counts no references, so releasing it never deletes the
    // manager.
    manager = Ptr<IResultMgr>(Ptr<void>(), m_manager);
    return S_OK;
}

Locations MakeLocations(const Options& options, IPathmoorLibData& library, CMessages& messages)
{
    CLocationMaker maker(library);
    const auto add = [&](void (CLocationMaker::*how)(const std::string&), const std::string& what) {
        try {
            (maker.*how)(what);
        } catch (const CFailure& failure) {
            messages.Error(what.empty() ? "''" : what, failure.what());
        }
    };
    for (const std::string& path : options.paths) {
        add(&CLocationMaker::AddPath, path);
    }
    if (options.shellFolder) {
        add(&CLocationMaker::AddShellFolder, *options.shellFolder);
    }
    if (options.device) {
        add(&CLocationMaker::AddDevice, *options.device);
    }
    // Tests what was asked for, not what was found: if every named place fails, the list stays
    // empty and the current folder is not searched instead.
    if (options.paths.empty() && !options.shellFolder && !options.device) {
        add(&CLocationMaker::AddCurrentFolder, ".");
    }
    return maker.Take();
}

bool GetStatus(const std::string& path, struct stat& status)
{
    if (stat(path.c_str(), &status) == 0) {
        return true;
    }
    const CDescriptor file = errno == ENAMETOOLONG ? OpenNativePath(path, O_PATH) : CDescriptor();
    return file && fstat(file.Get(), &status) == 0;
}

std::string RealFolder(const std::filesystem::path& folder)
{
    std::error_code error;
    const auto absolute = std::filesystem::absolute(folder.empty() ? "." : folder, error);
    if (error) {
        throw CFailure(DescribeErrno(error.value()));
    }
    const auto real = std::filesystem::canonical(absolute, error);
    // `canonical` fails for a folder that does not exist, for one; the absolute path then serves
    // with its links and dots unresolved.
    return WithSlash(error ? absolute : real);
}

}  // namespace pathmoor::cli
