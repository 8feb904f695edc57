#include "platform/event.h"

namespace pathmoor {

void CEvent::Set()
{
    const std::lock_guard lock(m_mutex);
    m_signalled = true;
    m_changed.notify_all();
}

void CEvent::Reset()
{
    const std::lock_guard lock(m_mutex);
    m_signalled = false;
}

bool CEvent::Wait(Milliseconds timeout)
{
    std::unique_lock lock(m_mutex);
    if (!m_changed.wait_for(lock, timeout, [this] { return m_signalled; })) {
        return false;
    }
    m_signalled = m_kind == Kind::kManualReset;
    return true;
}

}  // namespace pathmoor
