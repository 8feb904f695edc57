#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

#include "extensions/archive/output.h"

namespace pathmoor::archives {

/// Unpacked members, kept aside one after the other in a file that has no name, so that nothing
/// can be left behind. It is bounded: when it is full, it forgets all and starts anew.
class CSpool {
public:
    struct Entry {
        Region region;
        int64_t size = 0;
    };

    /// Makes the file in that folder, unless it is there. A spool without a file takes nothing.
    void Open(const std::string& folder);
    void Close() { *this = {}; }

    /// Null for a member that is not held.
    const Entry* Find(size_t ordinal) const;

    /// A place for the next member; none when it is too large. `Add` it once it is written.
    std::optional<Region> MakeRoom(int64_t size);
    void Add(size_t ordinal, int64_t size);

private:
    CDescriptor m_file;
    int64_t m_capacity = 0;
    int64_t m_used = 0;
    bool m_writing = false;  ///< Room was made, and nothing added in it.
    std::unordered_map<size_t, Entry> m_entries;
};

}  // namespace pathmoor::archives
