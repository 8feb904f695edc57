#pragma once

// The walk lists one folder at a time. Below it, the Linux layer reads folders ahead of the walk on
// threads of its own, but only folders that a search in progress may list: each search says where
// it starts and how deep it goes, for as long as it runs. Whether the host leaves a folder out, by
// its exclusions, its scope test or its filters, is known only when the walk asks it, as it comes
// to that folder: so a folder that the host leaves out may be read ahead, though nothing below it
// once the walk has passed it. On Windows nothing reads ahead, and a scope does nothing.

#include <cstdint>
#include <string>

#include "platform/export.h"

namespace pathmoor {

/// What one search walks. Any thread may make or end one; a search makes it before its walk, and
/// ends it when the walk is over.
class PATHMOOR_PLATFORM_API CReadAheadScope {
public:
    CReadAheadScope();
    CReadAheadScope(const CReadAheadScope&) = delete;
    CReadAheadScope& operator=(const CReadAheadScope&) = delete;
    ~CReadAheadScope();

    /// A folder that the walk starts from, and how many levels below it the walk may go. A
    /// relative path is taken from the current folder now.
    void AddLocation(const std::wstring& folder, int32_t levels);

private:
    uint64_t m_id = 0;
};

}  // namespace pathmoor
