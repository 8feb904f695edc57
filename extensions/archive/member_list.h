#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "platform/win32.h"

namespace pathmoor::archives {

/// A regular file in an archive. Times are seconds since 1970.
struct Member {
    std::string path;             ///< As stored. Empty when there is none, or none that converts.
    std::optional<int64_t> size;  ///< Some formats tell it only after the content.
    std::optional<int64_t> modified;
    std::optional<int64_t> accessed;
    std::optional<int64_t> created;
    LONG block = 0;
    HRESULT failure = S_OK;   ///< Why the content cannot be had, when that is known and will last.
    bool lackedRoom = false;  ///< Writing it has failed before.
};

/// The members met so far, by ordinal. Neighbours are grouped into blocks.
class CMemberList {
public:
    size_t Count() const { return m_members.size(); }

    /// The reference lasts as long as the list.
    Member& operator[](size_t ordinal) { return m_members[ordinal]; }

    void Add(Member member);

private:
    bool IsBlockFull() const;

    std::deque<Member> m_members;
    LONG m_block = 0;
    size_t m_blockMembers = 0;
    int64_t m_blockBytes = 0;
};

}  // namespace pathmoor::archives
