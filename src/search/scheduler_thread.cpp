#include "search/scheduler_thread.h"

#include <algorithm>
#include <limits>

#include <boost/make_shared.hpp>

#include "common/guard.h"
#include "platform/com_ptr.h"
#include "search/crash_handler_scope.h"

namespace pathmoor {
namespace {

constexpr std::wstring_view kSource = L"SearchSchedulerThread";

// How often a waiting thread looks for a cancel.
constexpr Milliseconds kRoomStep{100};
constexpr Milliseconds kWorkStep{1000};

constexpr uint64_t kMaxQueueLimit = std::numeric_limits<int32_t>::max();

}  // namespace

CSearchSchedulerThread::CSearchSchedulerThread(IRunningStatus* status, uint64_t queueLimit)
    : m_status(status),
      m_queueLimit(static_cast<int32_t>(std::clamp<uint64_t>(queueLimit, 1, kMaxQueueLimit)))
{}

void CSearchSchedulerThread::Enqueue(Ptr<CScheduleContainer> batch)
{
    if (!WaitForRoom()) {
        return;
    }
    {
        const CAutoLock lock(m_lock);
        m_queue.push_back(std::move(batch));
        m_itemTotal += m_queue.back()->GetCount();
    }
    m_work.Notify();
}

void CSearchSchedulerThread::QueueItem(const Ptr<IContainer>& container,
                                       const Ptr<IContainerItem>& item)
{
    if (!JoinNewest(container, item)) {
        auto batch = boost::make_shared<CScheduleContainer>(container);
        batch->AddItem(item);
        Enqueue(std::move(batch));
    }
}

void CSearchSchedulerThread::Stop()
{
    m_stopped = true;
    m_work.Notify();
    m_space.Notify();
}

void CSearchSchedulerThread::StopAndWait()
{
    Stop();
    Join();
}

bool CSearchSchedulerThread::IsCancelled()
{
    return Guarded(kSource, [&] { return m_status->IsCancelled() ? S_OK : S_FALSE; }) == S_OK;
}

int CSearchSchedulerThread::Run()
{
    const CCrashHandlerScope crashHandlers;
    const CComApartment apartment;  // Making a token may resolve a shortcut.
    for (Ptr<CScheduleContainer> batch; Dequeue(batch); batch.reset()) {
        Guarded(kSource, [&] {
            Process(batch);
            return S_OK;
        });
    }
    m_ended = true;
    m_space.Notify();
    return 0;
}

bool CSearchSchedulerThread::ShouldContinue()
{
    return !m_ended && !IsCancelled() && !(m_stopped && IsQueueEmpty());
}

bool CSearchSchedulerThread::WaitForRoom()
{
    bool hasRoom = false;
    m_space.Wait(kRoomStep, [&] {
        hasRoom = CanAccept();
        return hasRoom || !ShouldContinue();
    });
    return hasRoom;
}

bool CSearchSchedulerThread::Dequeue(Ptr<CScheduleContainer>& batch)
{
    m_work.Wait(kWorkStep, [&] { return !ShouldContinue() || TakeOldest(batch); });
    m_space.Notify();
    return batch != nullptr;
}

bool CSearchSchedulerThread::TakeOldest(Ptr<CScheduleContainer>& batch)
{
    const CAutoLock lock(m_lock);
    if (m_queue.empty()) {
        return false;
    }
    batch = std::move(m_queue.front());
    m_queue.pop_front();
    m_itemTotal -= batch->GetCount();
    return true;
}

bool CSearchSchedulerThread::JoinNewest(const Ptr<IContainer>& container,
                                        const Ptr<IContainerItem>& item)
{
    const CAutoLock lock(m_lock);
    if (m_queue.empty() || m_queue.back()->container != container) {
        return false;
    }
    m_queue.back()->AddItem(item);
    m_queue.back()->blockKey = kNoBlockKey;
    ++m_itemTotal;
    return true;
}

bool CSearchSchedulerThread::IsQueueEmpty()
{
    const CAutoLock lock(m_lock);
    return m_queue.empty();
}

}  // namespace pathmoor
