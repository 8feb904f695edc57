/*
 * A search location made of plain fields, with a path and a list of level names that are matched
 * separately, both without regard to case.
 */
#pragma once

#include <utility>

#include <boost/make_shared.hpp>

#include "pathmoor/location.h"
#include "platform/text.h"

namespace pathmoor::test {

/// A location that holds every path that starts with its own. A level named "*" takes any name.
struct TestLocation final : ISearchLocation {
    std::wstring GetPath() const override { return path; }
    // Levels count from 0: with two names, 0 and 1 give false and 2 gives true. Without names, 0
    // is already the last.
    bool IsLastLevel(int32_t level) const override { return level >= std::ssize(levels); }
    std::wstring GetLevelName(int32_t level) const override { return levels.at(level); }
    LocationType GetLocationType() const override { return type; }
    std::wstring GetDeviceId() const override { return deviceId; }

    HRESULT MatchLevelName(const std::wstring& name, int32_t level) const override
    {
        // `at` throws for a level past the names, so IsLastLevel has to be false for it.
        const bool matches = levels.at(level) == L"*" || EqualsNoCase(levels.at(level), name);
        return matches ? Result::kMatch : S_FALSE;
    }

    HRESULT MatchPath(const std::wstring& other, bool /*isFolder*/,
                      bool /*isOwnPath*/) const override
    {
        // The closing backslash keeps siblings out: C:\Data matches itself and C:\data\x, but not
        // C:\Data2.
        const std::wstring own = ToLower(path.ends_with(L'\\') ? path : path + L'\\');
        return ToLower(other + L'\\').starts_with(own) ? Result::kMatch : S_FALSE;
    }

    std::wstring path;
    std::vector<std::wstring> levels;
    LocationType type = LocationType::kPath;
    std::wstring deviceId;
};

inline Ptr<TestLocation> Location(std::wstring path, std::vector<std::wstring> levels = {})
{
    auto location = boost::make_shared<TestLocation>();
    location->path = std::move(path);
    location->levels = std::move(levels);
    return location;
}

}  // namespace pathmoor::test
