#include "common/item_mutex.h"

#include <boost/make_shared.hpp>

#include "common/process_wide.h"

namespace pathmoor {

Ptr<CQVCriticalSection> CItemMutex::GetSection() const
{
    return IsShared() ? GetSharedItemMutex() : Ptr<CQVCriticalSection>(m_own, &m_own->section);
}

void CItemMutex::MakeOwn()
{
    const CItemLock lock(*this);
    if (IsShared()) {
        m_own = boost::make_shared<Own>();
        m_own->firstEntry.emplace(m_own->section);
        m_isShared.store(false, std::memory_order_release);
    }
}

CItemLock::CItemLock(const CItemMutex& mutex) : m_mutex(mutex)
{
    if (mutex.IsShared()) {
        m_entry.emplace(*GetSharedItemMutex());
        m_onShared = mutex.IsShared();
    }
    if (m_onShared) {
        ++mutex.m_sharedLocks;
    } else {
        m_entry.emplace(mutex.m_own->section);
    }
}

CItemLock::~CItemLock()
{
    if (m_onShared && --m_mutex.m_sharedLocks == 0 && m_mutex.m_own) {
        m_mutex.m_own->firstEntry.reset();
    }
}

}  // namespace pathmoor
