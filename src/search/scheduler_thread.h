#pragma once

// The base of the scheduler's two threads: a queue of batches, oldest first, that one worker
// empties. Producers wait while the worker cannot accept more, and the worker while the queue is
// empty. The lock is held only briefly, never across a wait or a call to the host.

#include <atomic>
#include <deque>

#include "pathmoor/search.h"
#include "platform/spin_condition.h"
#include "platform/thread.h"
#include "search/schedule_container.h"

namespace pathmoor {

/// The destructor of each worker class calls `StopAndWait`.
class CSearchSchedulerThread : public CWinThread, public IRunningStatus {
public:
    /// Waits for room. The batch is dropped when the thread will not continue.
    void Enqueue(Ptr<CScheduleContainer> batch);
    /// Joins the newest batch, without waiting, when that is the same container's.
    void QueueItem(const Ptr<IContainer>& container, const Ptr<IContainerItem>& item);
    /// The thread ends once its queue is empty.
    void Stop();
    void StopAndWait();

    /// The search's answer. A question that throws is reported, and counts as no.
    bool IsCancelled() override;
    /// Whether there is room for a new batch.
    virtual bool CanAccept() = 0;

protected:
    /// `queueLimit` is a number of items. It is taken as 1 to 2^31 - 1.
    CSearchSchedulerThread(IRunningStatus* status, uint64_t queueLimit);

    int64_t GetItemTotal() const { return m_itemTotal; }
    int32_t GetQueueLimit() const { return m_queueLimit; }

private:
    /// The work on one batch. What it throws is reported, and the next batch follows.
    virtual void Process(const Ptr<CScheduleContainer>& batch) = 0;

    int Run() override;
    bool ShouldContinue();
    bool WaitForRoom();
    bool Dequeue(Ptr<CScheduleContainer>& batch);
    bool TakeOldest(Ptr<CScheduleContainer>& batch);
    bool JoinNewest(const Ptr<IContainer>& container, const Ptr<IContainerItem>& item);
    bool IsQueueEmpty();

    IRunningStatus* const m_status;
    const int32_t m_queueLimit;
    CQVCriticalSection m_lock;
    std::deque<Ptr<CScheduleContainer>> m_queue;  ///< Guarded by m_lock.
    std::atomic<int64_t> m_itemTotal = 0;         ///< Of the queued batches. Written under m_lock.
    std::atomic<bool> m_stopped = false;
    std::atomic<bool> m_ended = false;  ///< The worker takes no more batches.
    CSpinCondition m_work;
    CSpinCondition m_space;
};

}  // namespace pathmoor
