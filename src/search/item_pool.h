#pragma once

// A pool is a list of states, one for each object, that only grows. A state's flag says whether a
// token holds it. Acquirers search the list under the state lock; a token clears its flag without
// any lock, so that the threads which give objects back never wait for each other.

#include <algorithm>
#include <atomic>
#include <deque>
#include <utility>

#include "pathmoor/lock.h"
#include "platform/spin_condition.h"

namespace pathmoor {

/// Objects that are handed out to one holder at a time. Any thread may call every operation. The
/// pool outlives its tokens.
template <class T>
class CItemPool {
    struct CItemState;

public:
    /// Holds one object, or none, until it ends. It may be moved to another thread.
    class CAcquisitionToken {
    public:
        CAcquisitionToken() = default;
        CAcquisitionToken(CAcquisitionToken&& other) noexcept
            : m_state(std::exchange(other.m_state, nullptr))
        {}

        CAcquisitionToken& operator=(CAcquisitionToken other) noexcept
        {
            std::swap(m_state, other.m_state);
            return *this;
        }

        ~CAcquisitionToken()
        {
            if (m_state) {
                m_state->pool.Release(*m_state);
            }
        }

        explicit operator bool() const { return m_state != nullptr; }
        T& Get() const { return *m_state->object; }

    private:
        friend CItemPool;
        explicit CAcquisitionToken(CItemState& state) : m_state(&state) {}

        CItemState* m_state = nullptr;
    };

    void Add(Ptr<T> object)
    {
        const CAutoLock lock(m_stateLock);
        m_states.emplace_back(*this, std::move(object));
        m_released.Notify();
    }

    /// The first free object in the order added, so that the later ones rest while they are not
    /// needed. An empty token when all are held.
    CAcquisitionToken TryAcquire()
    {
        const CAutoLock lock(m_stateLock);
        const auto idle = std::ranges::find_if(m_states, &CItemState::IsIdle);
        if (idle == m_states.end()) {
            return {};
        }
        idle->held.store(true, std::memory_order_relaxed);
        return CAcquisitionToken(*idle);
    }

    /// Waits, without a limit, until an object is free.
    CAcquisitionToken Acquire()
    {
        CAcquisitionToken token;
        m_released.Wait(kWaitStep, [&] { return static_cast<bool>(token = TryAcquire()); });
        return token;
    }

    int32_t GetCount() const
    {
        const CAutoLock lock(m_stateLock);
        return static_cast<int32_t>(m_states.size());
    }

    bool HasIdle() const
    {
        const CAutoLock lock(m_stateLock);
        return std::ranges::any_of(m_states, &CItemState::IsIdle);
    }

    /// Returns once every object has been free at some moment.
    void WaitAllIdle()
    {
        for (int32_t index = 0; index < GetCount(); ++index) {
            m_released.Wait(kWaitStep, [&] {
                const CAutoLock lock(m_stateLock);
                return m_states[index].IsIdle();
            });
        }
    }

private:
    static constexpr Milliseconds kWaitStep{200};

    struct CItemState {
        CItemState(CItemPool& owner, Ptr<T> pooled) : pool(owner), object(std::move(pooled)) {}
        bool IsIdle() const { return !held; }

        CItemPool& pool;
        const Ptr<T> object;
        std::atomic<bool> held = false;  ///< Set under the state lock, cleared by the token.
    };

    void Release(CItemState& state)
    {
        state.held = false;
        m_released.Notify();
    }

    mutable CQVCriticalSection m_stateLock;
    std::deque<CItemState> m_states;  ///< Guarded by m_stateLock. Its elements never move.
    CSpinCondition m_released;
};

}  // namespace pathmoor
