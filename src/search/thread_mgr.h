#pragma once

// The content pool of one search. It grows while files wait, up to the host's number of threads.
//
//   m_pool, m_threads   Which workers there are, and which are idle. Workers are added under
//                       m_startLock, which no worker ever takes.
//   m_activeFiles       The files that are being searched, oldest first, under m_lock. They are
//                       there only to be told to the observer; without one, neither the list nor
//                       the lock is touched.
//
// Neither lock is taken while the other is held.

#include <memory>
#include <vector>

#include "platform/thread.h"
#include "search/content_thread.h"
#include "search/notify_add_item.h"

namespace pathmoor {

class CSearchThreadMgr final : public IObserver {
public:
    /// The context's observer is the host's. `counter` hears of each finished file.
    CSearchThreadMgr(ContentSearchContext context, INotifyAddItem* counter);
    ~CSearchThreadMgr() override { Shutdown(); }

    /// Makes the pool, without threads yet. `maxThreads` is taken as 1 to 1024.
    HRESULT Init(int32_t maxThreads);
    /// Returns when a thread has taken the file. Several threads may call it at once.
    HRESULT SearchFile(const Ptr<IContainer>& container, const Ptr<IContainerItem>& item,
                       bool flag);
    /// Returns when every file that was handed over has been searched.
    void WaitAllIdle();
    /// Lets every thread finish its file and end. Not while others hand files over.
    HRESULT Shutdown();

    /// Where the walk is. The observer hears that only while no file is being searched.
    void NotifyLocation(const std::wstring& location);
    void SetPhase(SearchPhase phase) { m_phase = phase; }
    /// How many files are being searched. Counted only when there is an observer.
    uint32_t GetActiveCount() const { return m_activeCount; }

    HRESULT Notify(const void* /*sender*/, NotifyCode /*code*/) override { return S_OK; }
    /// A thread's report that it has finished a file.
    HRESULT NotifyWithParms(const void* sender, NotifyCode code,
                            const Ptr<IUnknownParms>& parms) override;

private:
    using CReleaseToken = CSearchContentThread::CReleaseToken;

    struct Worker {
        Ptr<CSearchContentThread> object;
        std::unique_ptr<CWinThread> thread;  ///< Joined as it is destroyed.
    };

    CReleaseToken AcquireThread();
    HRESULT AddThread();
    HRESULT CreateContentThread(Ptr<CSearchContentThread>& object);
    void RegisterActiveFile(const Ptr<IContainerItem>& item);
    void RemoveActiveFile(const Ptr<IContainerItem>& item);
    void SendLocation();

    const ContentSearchContext m_context;
    INotifyAddItem* const m_counter;
    int32_t m_maxThreads = 1;
    std::unique_ptr<CItemPool<CSearchContentThread>> m_pool;
    std::atomic<SearchPhase> m_phase = SearchPhase::kBeforeWalk;

    CQVCriticalSection m_startLock;
    std::vector<Worker> m_threads;  ///< Guarded by m_startLock.

    CQVCriticalSection m_lock;
    ItemVector m_activeFiles;                 ///< Guarded by m_lock.
    std::wstring m_location;                  ///< Guarded by m_lock.
    std::atomic<uint32_t> m_activeCount = 0;  ///< Written under m_lock.
};

}  // namespace pathmoor
