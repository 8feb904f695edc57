#include "cli/filters.h"

#include <fnmatch.h>

#include <algorithm>

#include "platform/posix/names.h"

namespace pathmoor::cli {

CNameFilter::CNameFilter(std::vector<std::string> globs)
    : m_globs(std::move(globs)),
      m_utf8(m_globs.empty() ? nullptr : newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr), freelocale)
{}

bool CNameFilter::Wants(const IContainerItemAttributes& file) const
{
    if (m_globs.empty()) {
        return true;
    }
    const std::string name = ToNativeName(file.GetFileName());
    const bool isAscii = std::ranges::all_of(name, [](unsigned char c) { return c < 0x80; });
    const locale_t previous = uselocale(isAscii ? nullptr : m_utf8.get());
    const bool wanted = std::ranges::any_of(m_globs, [&](const std::string& glob) {
        return fnmatch(glob.c_str(), name.c_str(), 0) == 0;
    });
    uselocale(previous);
    return wanted;
}

CExclusions::CExclusions(const std::vector<std::string>& paths)
    : m_currentFolder(paths.empty() ? "" : RealFolder(""))
{
    for (const std::string& path : paths) {
        if (path.empty()) {
            continue;
        }
        // Excluding a link does not exclude its target.
        const std::string written = AsWritten(path);
        const auto bare = std::filesystem::path(written).parent_path();
        const auto real = std::filesystem::path(RealFolder(bare.parent_path())) / bare.filename();
        m_exclusions.push_back({real / "", written});
    }
}

bool CExclusions::Cover(const CLocation& location, std::string_view spelled) const
{
    if (IsEmpty()) {
        return false;
    }
    const LocationPaths& paths = location.Paths();
    const std::string written = AsWritten(spelled);
    std::string real = paths.realRoot;
    if (!real.empty()) {
        real.append(spelled.substr(paths.printedRoot.size())) += '/';
    }
    return std::ranges::any_of(m_exclusions, [&](const Exclusion& exclusion) {
        return real.starts_with(exclusion.real) || written.starts_with(exclusion.written);
    });
}

std::string CExclusions::AsWritten(std::string_view path) const
{
    return (m_currentFolder / path / "").lexically_normal();
}

}  // namespace pathmoor::cli
