#pragma once

#include <atomic>

#include "pathmoor/types.h"
#include "platform/exception.h"

namespace INTERNAL_IFC {

/// A recursive critical section that knows which thread holds it, and how deeply.
class CQVCriticalSection {
public:
    CQVCriticalSection()
    {
        if (!InitializeCriticalSectionAndSpinCount(&m_section, 0) && GetLastError() != 0) {
            pathmoor::ThrowFrameworkException(HRESULT_FROM_WIN32(GetLastError()));
        }
    }

    CQVCriticalSection(const CQVCriticalSection&) = delete;
    CQVCriticalSection& operator=(const CQVCriticalSection&) = delete;
    ~CQVCriticalSection() { DeleteCriticalSection(&m_section); }

    /// The holder's thread id; 0 when the section is free. Any thread may ask.
    DWORD GetOwner() const { return m_owner.load(std::memory_order_relaxed); }
    /// How many of the holder's entries have not been left. Any thread may ask.
    int32_t GetDepth() const { return m_depth.load(std::memory_order_relaxed); }

private:
    friend class CQVCritSecLock;

    void Enter()
    {
        EnterCriticalSection(&m_section);
        if (GetDepth() == 0) {
            m_owner.store(GetCurrentThreadId(), std::memory_order_relaxed);
        }
        m_depth.store(GetDepth() + 1, std::memory_order_relaxed);
    }

    void Leave()
    {
        m_depth.store(GetDepth() - 1, std::memory_order_relaxed);
        if (GetDepth() == 0) {
            m_owner.store(0, std::memory_order_relaxed);
        }
        LeaveCriticalSection(&m_section);
    }

    CRITICAL_SECTION m_section;
    std::atomic<DWORD> m_owner = 0;    ///< Written only by the holder.
    std::atomic<int32_t> m_depth = 0;  ///< Written only by the holder.
};

/// A lock that is held until its last reference goes, on the thread that took it.
class IScopedLock {
public:
    virtual ~IScopedLock() = default;
};

/// One entry into a section, left at the latest when the lock ends. For one thread.
class CQVCritSecLock : public IScopedLock {
public:
    /// Does not lock yet. The section outlives the lock.
    explicit CQVCritSecLock(CQVCriticalSection& section) : m_section(&section) {}
    CQVCritSecLock(const CQVCritSecLock&) = delete;
    CQVCritSecLock& operator=(const CQVCritSecLock&) = delete;

    ~CQVCritSecLock() override
    {
        if (m_held) {
            Unlock();
        }
    }

    /// Never fails.
    HRESULT Lock()
    {
        m_section->Enter();
        m_held = true;
        return S_OK;
    }

    void Unlock()
    {
        m_held = false;
        m_section->Leave();
    }

private:
    CQVCriticalSection* m_section;
    bool m_held = false;
};

/// A lock that is taken at once.
class CAutoLock final : public CQVCritSecLock {
public:
    [[nodiscard]] explicit CAutoLock(CQVCriticalSection& section) : CQVCritSecLock(section)
    {
        Lock();
    }
};

/// An item that lets others take its lock.
class IParentMutex {
public:
    virtual ~IParentMutex() = default;
    /// The item's lock, taken. Let go of it before the item.
    virtual Ptr<IScopedLock> GetScopedLock() const = 0;
    /// The item's own section, or the one that all items share until they need their own.
    virtual Ptr<CQVCriticalSection> GetMutex() const = 0;
};

}  // namespace INTERNAL_IFC
