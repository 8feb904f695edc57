#pragma once

// Where a search looks, and what it leaves out. The host's.

#include "pathmoor/errors.h"
#include "pathmoor/search_line.h"

namespace INTERNAL_IFC {

enum class LocationType : int32_t {
    kPath = 1,            ///< A folder or a file.
    kPortableDevice = 2,  ///< The device that `GetDeviceId` names. The path is its display name.
    kShellFolder = 3,     ///< The child of the shell's Computer folder that the path names.
};

/// A path and, below a folder, further levels of names, counted from 0.
class ISearchLocation {
public:
    virtual ~ISearchLocation() = default;
    /// Consecutive inclusion locations whose paths are equal, ignoring case, form a group.
    virtual std::wstring GetPath() const = 0;
    /// `Result::kMatch` when a sub-container of that name is wanted at the level.
    virtual HRESULT MatchLevelName(const std::wstring& name, int32_t level) const = 0;
    /// `Result::kMatch` when the path lies in the location. The walk passes a container's path in
    /// lower case, ending in a backslash. The flags are those of `IsPathTraversable`.
    virtual HRESULT MatchPath(const std::wstring& path, bool isFolder, bool isOwnPath) const = 0;
    /// True when no name is wanted at the level. At level 0, the path itself is then the root.
    virtual bool IsLastLevel(int32_t level) const = 0;
    virtual std::wstring GetLevelName(int32_t level) const = 0;
    virtual LocationType GetLocationType() const = 0;
    virtual std::wstring GetDeviceId() const = 0;
};

/// A test of a container's path.
class ISearchFilter {
public:
    virtual ~ISearchFilter() = default;
    /// `Result::kMatch` on a match.
    virtual HRESULT MatchLine(const Ptr<ISearchLine>& line) = 0;
};

using LocationVector = std::vector<Ptr<ISearchLocation>>;
using FilterVector = std::vector<Ptr<ISearchFilter>>;

}  // namespace INTERNAL_IFC
