// The searches in progress, and where each of them walks. The readers read a folder only when one
// of them may list it.

#include "platform/read_ahead_scope.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>

#include "platform/posix/native_path.h"
#include "platform/posix/read_ahead.h"

namespace pathmoor::posix {
namespace {

struct Scope {
    /// Native paths from the root, each with the levels below it that the walk may go.
    std::map<std::string, int32_t, std::less<>> locations;
};

/// Calls `visit(folder, levels)` for `path` and each folder above it, nearest first, with the
/// levels that `path` lies below it, until `visit` returns true. Returns whether one did.
template <typename Visit>
bool VisitFoldersAbove(std::string_view path, Visit visit)
{
    int32_t levels = 0;
    for (std::string_view folder = path;; ++levels) {
        if (visit(folder, levels)) {
            return true;
        }
        const std::size_t last = folder.find_last_of('/');
        if (last == std::string_view::npos || folder == "/") {
            return false;
        }
        folder = last == 0 ? std::string_view("/") : folder.substr(0, last);
    }
}

bool HoldsFolder(const Scope& scope, const std::string& path)
{
    return VisitFoldersAbove(path, [&](std::string_view folder, int32_t levels) {
        const auto location = scope.locations.find(folder);
        return location != scope.locations.end() && levels <= location->second;
    });
}

class CScopes {
public:
    uint64_t Add()
    {
        const std::lock_guard lock(m_mutex);
        m_scopes.try_emplace(++m_lastId);
        m_count = m_scopes.size();
        return m_lastId;
    }

    void AddLocation(uint64_t id, std::string location, int32_t levels)
    {
        const std::lock_guard lock(m_mutex);
        int32_t& held =
            m_scopes.at(id).locations.try_emplace(std::move(location), levels).first->second;
        held = std::max(held, levels);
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

    void Lock() { m_mutex.lock(); }
    void Unlock() { m_mutex.unlock(); }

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

/// A native path from the root, as the readers spell it, or none when the folder has no native
/// path.
std::string AbsolutePath(const std::wstring& folder)
{
    std::string path = ToAbsolutePath(CNativePath(folder).Text());
    while (path.size() > 1 && path.ends_with('/')) {
        path.pop_back();
    }
    return path;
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

void LockReadAheadScopes()
{
    TheScopes().Lock();
}

void UnlockReadAheadScopes()
{
    TheScopes().Unlock();
}

}  // namespace pathmoor::posix

namespace pathmoor {

CReadAheadScope::CReadAheadScope() : m_id(posix::TheScopes().Add()) {}

CReadAheadScope::~CReadAheadScope()
{
    // What was read for the last search is of no use to anyone.
    if (posix::TheScopes().Remove(m_id)) {
        posix::ForgetReadAhead();
    }
}

void CReadAheadScope::AddLocation(const std::wstring& folder, int32_t levels)
{
    if (std::string path = posix::AbsolutePath(folder); !path.empty()) {
        posix::TheScopes().AddLocation(m_id, std::move(path), levels);
    }
}

}  // namespace pathmoor
