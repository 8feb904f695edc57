#include "common/delete_file_mgr.h"

#include <utility>

#include "common/deletion.h"
#include "common/guard.h"

namespace pathmoor {
namespace {

constexpr std::wstring_view kSource = L"DeleteFileMgr";
constexpr Milliseconds kSweepInterval(250);
constexpr Milliseconds kRetryInterval(5000);
constexpr int32_t kMaxRetries = 100;

}  // namespace

bool CDeleteFileMgr::CDeleteFile::StaysQueued()
{
    if (Clock::Now() - lastAttempt <= kRetryInterval) {
        return true;
    }
    if (SUCCEEDED(TryDeleteFile(path))) {
        return false;
    }
    lastAttempt = Clock::Now();
    return ++attempts <= kMaxRetries;
}

HRESULT CDeleteFileMgr::RequestDelete(const std::wstring& path)
{
    if (!m_queueMode) {
        return TryDeleteFile(path);
    }
    Push({.path = path});
    StartWorker();
    m_wake.Set();
    return Result::kDeleteQueued;
}

HRESULT CDeleteFileMgr::DeleteAndWait(const std::wstring& path, uint32_t milliseconds)
{
    return WaitForDeletion(path, Milliseconds(milliseconds)) ? S_OK : Result::kFileStillExists;
}

HRESULT CDeleteFileMgr::EnableQueue()
{
    m_queueMode = true;
    return S_OK;
}

HRESULT CDeleteFileMgr::Stop()
{
    const CAutoLock lock(m_lock);
    m_stop = true;
    m_wake.Set();
    m_worker.reset();
    return S_OK;
}

void CDeleteFileMgr::Push(CDeleteFile file)
{
    const std::lock_guard lock(m_queueMutex);
    m_queue.push_back(std::move(file));
}

void CDeleteFileMgr::StartWorker()
{
    Guarded(kSource, [&] {
        const CAutoLock lock(m_lock);
        if (m_worker && m_running) {
            return S_OK;
        }
        m_worker.reset();
        m_stop = false;
        m_running = true;
        m_worker = AfxBeginThread([this] { DeleteWorker(); });
        return ThrowIfFailed(m_worker ? S_OK : Result::kThreadNotStarted, L"Starting thread");
    });
}

void CDeleteFileMgr::DeleteWorker()
{
    Guarded(kSource, [&] {
        while (!m_stop) {
            Sweep();
            m_wake.Wait(kSweepInterval);
        }
        return S_OK;
    });
    m_running = false;
}

void CDeleteFileMgr::Sweep()
{
    std::vector<CDeleteFile> files;
    {
        const std::lock_guard lock(m_queueMutex);
        files.swap(m_queue);
    }
    for (CDeleteFile& file : files) {
        if (m_stop || file.StaysQueued()) {
            Push(std::move(file));
        }
    }
}

}  // namespace pathmoor
