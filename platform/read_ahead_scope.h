#pragma once

// The walk lists one folder at a time. Below it, the Linux layer reads folders ahead of the walk on
// threads of its own, but only folders that a search in progress will list: each search says what
// it walks, for as long as it runs. What a host decides folder by folder, by its own scope test or
// its filters, cannot be known there, so a folder that only the host leaves out may still be read.
// On Windows nothing reads ahead, and a scope does nothing.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/export.h"

namespace pathmoor {

/// What one search walks. Any thread may make or end one; a search makes it before its walk, and
/// ends it when the walk is over.
class PATHMOOR_PLATFORM_API CReadAheadScope {
public:
    /// Folders at or below one of `exclusions` are left out, ignoring case, and so are folders more
    /// than `levels` below the location that they lie in. An empty exclusion stands for one whose
    /// folders are not known by path: then no folder is read ahead.
    CReadAheadScope(const std::vector<std::wstring>& exclusions, int32_t levels);
    CReadAheadScope(const CReadAheadScope&) = delete;
    CReadAheadScope& operator=(const CReadAheadScope&) = delete;
    ~CReadAheadScope();

    /// A folder that the walk starts from. A relative path is taken from the current folder now.
    void AddLocation(const std::wstring& folder);

private:
    uint64_t m_id = 0;
};

}  // namespace pathmoor
