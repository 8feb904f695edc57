/*
 * Keeps the chain of containers that the walk is inside, for messages and for finding loops.
 */
#include "cli/trail.h"

#include <algorithm>

namespace pathmoor::cli {

void CTrail::NextLocation()
{
    m_index = std::min(m_index + 1, m_locations.size() - 1);
    m_steps.clear();
}

void CTrail::Enter(std::string path)
{
    // The closing slash matters: `a/b/` is no prefix of `a/bc/`. Going from `a/b/` to `a/c/` keeps
    // `a/` alone.
    while (!m_steps.empty() && !path.starts_with(m_steps.back().path)) {
        m_steps.pop_back();
    }
    m_steps.emplace_back().path = std::move(path);
}

std::string_view CTrail::Subject() const
{
    const CLocation& location = *Location();
    if (m_steps.empty()) {
        return location.Paths().given;
    }
    return location.AsSubject(m_steps.back().path);
}

bool CTrail::Identify(dev_t device, ino_t inode)
{
    const std::optional identity = std::pair(device, inode);
    // Searches before storing, or the step would find itself. There must be a last step.
    const bool isNew = std::ranges::find(m_steps, identity, &Step::identity) == m_steps.end();
    m_steps.back().identity = identity;
    return isNew;
}

}  // namespace pathmoor::cli
