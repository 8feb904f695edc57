#pragma once

#include <clocale>
#include <memory>

#include "cli/location.h"

namespace pathmoor::cli {

/// Throws `CFailure` for a glob that cannot be read: fnmatch would take it for one that matches
/// nothing, or only itself.
void CheckGlob(std::string_view glob);

/// The globs of `-g`.
class CNameFilter {
public:
    explicit CNameFilter(std::vector<std::string> globs);

    /// Without globs, every name is wanted.
    bool Wants(const IContainerItemAttributes& file) const;

private:
    const std::vector<std::string> m_globs;
    /// Lets `?` stand for a character rather than a byte. Null when the system has none.
    const std::unique_ptr<std::remove_pointer_t<locale_t>, void (*)(locale_t)> m_utf8;
};

/// The paths of `--exclude`. The library's exclusion locations would not do for them: those see
/// only containers, and only in lower case.
class CExclusions {
public:
    explicit CExclusions(const std::vector<std::string>& paths);

    bool IsEmpty() const { return m_exclusions.empty(); }

    /// Whether a path, as the location spells it, lies at or below an exclusion: by where the two
    /// are on disk, or by how they are written, which counts behind links and on devices.
    bool Cover(const CLocation& location, std::string_view spelled) const;

private:
    /// Both are absolute, and end in a slash.
    struct Exclusion {
        std::string real;
        std::string written;
    };

    std::string AsWritten(std::string_view path) const;

    std::filesystem::path m_currentFolder;
    std::vector<Exclusion> m_exclusions;
};

}  // namespace pathmoor::cli
