#include "extensions/archive/member_list.h"

#include <algorithm>

namespace pathmoor::archives {
namespace {

/// A member alone in its block is asked for out of turn, so even the largest gets a neighbour.
constexpr size_t kFewestBlockMembers = 2;
constexpr size_t kMostBlockMembers = 256;
constexpr int64_t kBlockBytes = 4 << 20;

}  // namespace

void CMemberList::Add(Member member)
{
    if (IsBlockFull()) {
        ++m_block;
        m_blockMembers = 0;
        m_blockBytes = 0;
    }
    member.block = m_block;
    ++m_blockMembers;
    m_blockBytes += std::min(member.size.value_or(0), kBlockBytes);
    m_members.push_back(std::move(member));
}

bool CMemberList::IsBlockFull() const
{
    return m_blockMembers >= kMostBlockMembers ||
           (m_blockMembers >= kFewestBlockMembers && m_blockBytes >= kBlockBytes);
}

}  // namespace pathmoor::archives
