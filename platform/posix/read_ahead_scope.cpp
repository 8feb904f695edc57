// The searches in progress, and what each of them walks. The readers read a folder only when one of
// them will list it.

#include "platform/read_ahead_scope.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <optional>

#include "platform/posix/names.h"
#include "platform/posix/native_path.h"
#include "platform/posix/read_ahead.h"
#include "platform/text.h"

namespace pathmoor::posix {
namespace {

struct Scope {
    std::vector<std::string> locations;    ///< Native, from the root.
    std::vector<std::wstring> exclusions;  ///< As `Folded` gives them.
    int32_t levels = 0;
    bool isKnown = true;  ///< False when an exclusion could not be resolved: it holds nothing.
};

/// A native path from the root, in a form that compares ignoring case.
std::wstring Folded(const std::string& path)
{
    return ToLower(ToWindowsPath(path));
}

/// How many levels `path` lies below `folder`, if it lies there at all.
template <typename Char>
std::optional<std::size_t> LevelsBelow(std::basic_string_view<Char> path,
                                       std::basic_string_view<Char> folder, Char separator)
{
    if (path == folder) {
        return 0;
    }
    const bool isRoot = folder.ends_with(separator);
    if (!path.starts_with(folder) || (!isRoot && path[folder.size()] != separator)) {
        return std::nullopt;
    }
    const auto below = path.substr(folder.size() + (isRoot ? 0 : 1));
    return 1 + std::ranges::count(below, separator);
}

bool HoldsFolder(const Scope& scope, const std::string& path)
{
    const auto isNearEnough = [&](const std::string& location) {
        const auto levels = LevelsBelow<char>(path, location, '/');
        return levels && *levels <= static_cast<std::size_t>(std::max(scope.levels, 0));
    };
    if (!scope.isKnown || !std::ranges::any_of(scope.locations, isNearEnough)) {
        return false;
    }
    if (scope.exclusions.empty()) {
        return true;
    }
    const std::wstring folded = Folded(path);
    return std::ranges::none_of(scope.exclusions, [&](const std::wstring& exclusion) {
        return LevelsBelow<wchar_t>(folded, exclusion, L'\\').has_value();
    });
}

class CScopes {
public:
    uint64_t Add(Scope scope)
    {
        const std::lock_guard lock(m_mutex);
        m_scopes.emplace(++m_lastId, std::move(scope));
        m_count = m_scopes.size();
        return m_lastId;
    }

    void AddLocation(uint64_t id, std::string location)
    {
        const std::lock_guard lock(m_mutex);
        m_scopes.at(id).locations.push_back(std::move(location));
    }

    /// Whether no scope is left.
    bool Remove(uint64_t id)
    {
        const std::lock_guard lock(m_mutex);
        m_scopes.erase(id);
        m_count = m_scopes.size();
        return m_scopes.empty();
    }

    bool Hold(const std::string& path)
    {
        const std::lock_guard lock(m_mutex);
        return std::ranges::any_of(
            m_scopes, [&](const auto& scope) { return HoldsFolder(scope.second, path); });
    }

    bool IsEmpty() const { return m_count == 0; }

private:
    std::mutex m_mutex;
    std::map<uint64_t, Scope> m_scopes;  ///< Guarded by `m_mutex`.
    uint64_t m_lastId = 0;               ///< Guarded by `m_mutex`.
    std::atomic<std::size_t> m_count = 0;
};

CScopes& TheScopes()
{
    // Readers may ask after the static objects are destroyed.
    static auto* const scopes = new CScopes;
    return *scopes;
}

}  // namespace

bool IsInReadAheadScope(const std::string& path)
{
    return TheScopes().Hold(path);
}

bool HasReadAheadScope()
{
    return !TheScopes().IsEmpty();
}

}  // namespace pathmoor::posix

namespace pathmoor {

CReadAheadScope::CReadAheadScope(const std::vector<std::wstring>& exclusions, int32_t levels)
{
    posix::Scope scope;
    scope.levels = levels;
    for (const std::wstring& exclusion : exclusions) {
        const std::string path =
            exclusion.empty() ? "" : posix::ToAbsolutePath(posix::CNativePath(exclusion).Text());
        scope.isKnown = scope.isKnown && !path.empty();
        scope.exclusions.push_back(posix::Folded(path));
    }
    m_id = posix::TheScopes().Add(std::move(scope));
}

CReadAheadScope::~CReadAheadScope()
{
    // What was read for the last search is of no use to anyone.
    if (posix::TheScopes().Remove(m_id)) {
        posix::ForgetReadAhead();
    }
}

void CReadAheadScope::AddLocation(const std::wstring& folder)
{
    std::string path = posix::ToAbsolutePath(posix::CNativePath(folder).Text());
    if (!path.empty()) {
        posix::TheScopes().AddLocation(m_id, std::move(path));
    }
}

}  // namespace pathmoor
