#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "pathmoor/deletion.h"
#include "pathmoor/lock.h"
#include "pathmoor/services.h"
#include "platform/event.h"
#include "platform/thread.h"

namespace pathmoor {

/// Deletes files on one background task, which runs from the first queued request until `Stop`.
class CDeleteFileMgr final : public IDeleteFileMgr, public IUnknownMgr {
public:
    ~CDeleteFileMgr() override { Stop(); }

    HRESULT RequestDelete(const std::wstring& path) override;
    HRESULT DeleteAndWait(const std::wstring& path, uint32_t milliseconds) override;
    HRESULT EnableQueue() override;
    HRESULT Stop() override;

private:
    struct CDeleteFile {
        std::wstring path;
        Milliseconds lastAttempt{0};
        int32_t attempts = 0;

        /// Tries the deletion when it is due. False once the file is gone or given up.
        bool StaysQueued();
    };

    void Push(CDeleteFile file);
    void StartWorker();
    void DeleteWorker();
    void Sweep();

    /// Held while the task is started or stopped, so that neither overtakes the other.
    CQVCriticalSection m_lock;
    std::unique_ptr<CWinThread> m_worker;  ///< Guarded by m_lock.

    std::mutex m_queueMutex;
    std::vector<CDeleteFile> m_queue;  ///< Guarded by m_queueMutex.

    CEvent m_wake{CEvent::Kind::kAutoReset};
    std::atomic<bool> m_running = false;
    std::atomic<bool> m_queueMode = false;
    std::atomic<bool> m_stop = false;
};

}  // namespace pathmoor
