#pragma once

#include <boost/weak_ptr.hpp>

#include "common/progress_helper.h"
#include "search/search_thread.h"

namespace pathmoor {

/// The scheduler's thread that prepares the content of each batch, and then passes the batch on.
class CExtractThread final : public CSearchSchedulerThread {
public:
    /// `searchThread` outlives this one. `byteLimit` bounds what is extracted and not yet searched.
    CExtractThread(IRunningStatus* status, ExtractCallback extract, CSearchThread& searchThread,
                   uint64_t queueLimit, uint64_t byteLimit);
    ~CExtractThread() override { StopAndWait(); }

    bool CanAccept() override;

private:
    /// A batch that was passed on. It ends when it has been searched.
    struct Forwarded {
        boost::weak_ptr<CScheduleContainer> batch;
        uint64_t bytes;
    };

    void Process(const Ptr<CScheduleContainer>& batch) override;
    void RememberForwarded(const Ptr<CScheduleContainer>& batch);
    void ForgetSearched();
    uint64_t GetQueuedBytes();

    const ExtractCallback m_extract;
    CSearchThread& m_searchThread;
    const uint64_t m_byteLimit;
    CProgressHelper m_progress;
    CQVCriticalSection m_forwardedLock;
    std::deque<Forwarded> m_forwarded;  ///< Oldest first. Guarded by m_forwardedLock.
    uint64_t m_forwardedBytes = 0;      ///< Their sum. Guarded by m_forwardedLock.
};

}  // namespace pathmoor
