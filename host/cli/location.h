#pragma once

#include <sys/stat.h>

#include <filesystem>

#include "cli/messages.h"
#include "cli/options.h"
#include "pathmoor/library.h"

namespace pathmoor::cli {

/// The forms of a location's path. Each folder ends in its separator.
struct LocationPaths {
    std::string given;  ///< As the user wrote it.
    std::wstring forLibrary;
    std::wstring root;        ///< The folder with which its monikers' display paths start.
    std::string printedRoot;  ///< What is printed in place of `root`. May be empty.
    std::string realRoot;     ///< `root` on disk, without links; empty when it is not on disk.
};

/// One place that the user named. The library gets it as a location, and hands it back as the
/// source of each item, since the same file prints differently when it is found another way.
class CLocation final : public ISearchLocation, public IResultSource {
public:
    enum class Kind { kFolder, kFile, kArchive, kShellFolder, kDevice };

    CLocation(Kind kind, LocationPaths paths) : m_kind(kind), m_paths(std::move(paths)) {}

    const LocationPaths& Paths() const { return m_paths; }
    bool IsFile() const { return m_kind == Kind::kFile || m_kind == Kind::kArchive; }

    /// Whether one of the library's display paths lies at or below the root.
    bool Holds(std::wstring_view displayPath) const;

    /// How such a path is printed. A backslash at its end becomes a slash.
    std::string Spell(std::wstring_view displayPath) const;

    /// How a spelled path is named in a message.
    std::string_view AsSubject(std::string_view spelled) const;

    /// `manager` outlives the search.
    void SetResultMgr(IResultMgr& manager) { m_manager = &manager; }

    std::wstring GetPath() const override { return m_paths.forLibrary; }
    LocationType GetLocationType() const override;
    std::wstring GetDeviceId() const override;
    /// At the last level, the library would give an archive's members without the archive.
    bool IsLastLevel(int32_t /*level*/) const override { return m_kind != Kind::kArchive; }
    std::wstring GetLevelName(int32_t /*level*/) const override { return {}; }
    HRESULT MatchLevelName(const std::wstring&, int32_t) const override { return S_FALSE; }
    HRESULT MatchPath(const std::wstring& path, bool isFolder, bool isOwnPath) const override;

    HRESULT GetResultMgr(Ptr<IResultMgr>& manager) override;
    std::wstring GetName() const override { return GetPath(); }
    uint32_t GetSourceId() const override { return 0; }
    bool QueryFlagA() const override { return false; }
    bool QueryFlagB() const override { return false; }

private:
    const Kind m_kind;
    const LocationPaths m_paths;
    IResultMgr* m_manager = nullptr;
};

using Locations = std::vector<Ptr<CLocation>>;

/// The places to search, in order. One that does not exist is reported and left out. No two
/// neighbours have the same path, so the library takes each as a group of its own.
Locations MakeLocations(const Options& options, IPathmoorLibData& library, CMessages& messages);

/// As stat(2), also for a path longer than `PATH_MAX`. Sets `errno` when it fails.
bool GetStatus(const std::string& path, struct stat& status);

/// The absolute path of a folder, with its links and dots resolved where that can be done. It
/// ends in a slash. An empty path is the current folder.
std::string RealFolder(const std::filesystem::path& folder);

}  // namespace pathmoor::cli
