/*
 * Passes a batch's items in order to the item operation, and checks for cancellation before each
 * one.
 */
#include "search/search_thread.h"

#include "common/guard.h"

namespace pathmoor {
namespace {

constexpr std::wstring_view kSource = L"SearchThread";

}  // namespace

CSearchThread::CSearchThread(IResultMgr* resultMgr, IRunningStatus* status, ItemOperation operation,
                             uint64_t queueLimit)
    : CSearchSchedulerThread(status, queueLimit),
      m_resultMgr(resultMgr),
      m_operation(std::move(operation))
{}

void CSearchThread::Process(const Ptr<CScheduleContainer>& batch)
{
    for (int32_t index = 0; index < batch->GetCount() && !IsCancelled(); ++index) {
        // The result is dropped: an item that throws is handled by the guard, and the loop still
        // releases it and goes on.
        Guarded(kSource, [&] {
            return m_operation(batch->container, batch->GetAt(index),
                               m_resultMgr->GetScheduledSearchFlag());
        });
        batch->ReleaseAt(index);
    }
}

}  // namespace pathmoor
