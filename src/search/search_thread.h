#pragma once

#include "search/scheduler_thread.h"

namespace pathmoor {

/// The scheduler's thread that runs the item operation on every item of its batches.
class CSearchThread final : public CSearchSchedulerThread {
public:
    CSearchThread(IResultMgr* resultMgr, IRunningStatus* status, ItemOperation operation,
                  uint64_t queueLimit);
    ~CSearchThread() override { StopAndWait(); }

    bool CanAccept() override { return GetItemTotal() < GetQueueLimit(); }

private:
    void Process(const Ptr<CScheduleContainer>& batch) override;

    IResultMgr* const m_resultMgr;
    const ItemOperation m_operation;
};

}  // namespace pathmoor
