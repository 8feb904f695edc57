/*
 * Hands files to content threads that are started on demand, and tells the observer how the search
 * gets on. SearchFile gets a thread, lists the file as active and passes it on with the thread's
 * release token; the thread's report comes back through NotifyWithParms, which takes the file off
 * the list. Init has to come first, because without a pool SearchFile fails.
 */
#include "search/thread_mgr.h"

#include <algorithm>

#include <boost/make_shared.hpp>

#include "common/guard.h"
#include "containers/container_file.h"

namespace pathmoor {
namespace {

constexpr std::wstring_view kSource = L"SearchThreadMgr";
constexpr int32_t kMostThreads = 1024;

/// Empty for an item that is not one of the library's files, and the name alone for a file that the
/// host made without a moniker.
std::wstring GetFileDisplayPath(const Ptr<IContainerItem>& item)
{
    const auto* file = ItemAs<CContainerFile>(item);
    if (!file) {
        return L"";
    }
    const Ptr<IMoniker> moniker = file->GetMoniker();
    return (moniker ? moniker->GetDisplayPath() : L"") + file->GetName();
}

}  // namespace

CSearchThreadMgr::CSearchThreadMgr(ContentSearchContext context, INotifyAddItem* counter)
    : m_context(std::move(context)), m_counter(counter)
{}

HRESULT CSearchThreadMgr::Init(int32_t maxThreads)
{
    return Guarded(kSource, [&] {
        Shutdown();
        m_pool = std::make_unique<CItemPool<CSearchContentThread>>();
        m_maxThreads = std::clamp(maxThreads, 1, kMostThreads);
        return S_OK;
    });
}

HRESULT CSearchThreadMgr::SearchFile(const Ptr<IContainer>& container,
                                     const Ptr<IContainerItem>& item, bool flag)
{
    return Guarded(kSource, [&] {
        if (!m_pool) {
            ThrowFailure(Result::kNoThreadPool, L"Checking thread pool created");
        }
        // Taken before the file is listed, so a file that waits for a thread, or gets none, never
        // appears as active.
        CReleaseToken token = AcquireThread();
        CSearchContentThread& thread = token.Get();
        // Listed before the hand-over: a quick thread could otherwise report the end of a file
        // that is not listed yet, and the entry added afterwards would stay.
        RegisterActiveFile(item);
        thread.HandOver(container, item, flag, std::move(token));
        SendLocation();
        return S_OK;
    });
}

void CSearchThreadMgr::WaitAllIdle()
{
    if (m_pool) {
        m_pool->WaitAllIdle();
    }
}

HRESULT CSearchThreadMgr::Shutdown()
{
    const CAutoLock lock(m_startLock);
    // All are told to stop before clear() joins the first, so they wind down side by side. The
    // pool goes last, since a thread that is still finishing may hold a token from it.
    for (const Worker& worker : m_threads) {
        worker.object->Stop();
    }
    m_threads.clear();
    m_pool.reset();
    return S_OK;
}

void CSearchThreadMgr::NotifyLocation(const std::wstring& location)
{
    const CAutoLock lock(m_lock);
    m_location = location;
    // Takes m_lock a second time, so the lock must be re-entrant for its owner.
    SendLocation();
}

HRESULT CSearchThreadMgr::NotifyWithParms(const void* /*sender*/, NotifyCode /*code*/,
                                          const Ptr<IUnknownParms>& parms)
{
    const auto* finished = dynamic_cast<const CNotifySearchFileFinished*>(parms.get());
    if (!m_context.observer || !finished) {
        return S_OK;
    }
    // Held during the callbacks, so finish reports reach them one at a time. A callback that waits
    // for another thread's report would block for good.
    const CAutoLock lock(m_lock);
    // A counter that throws must not keep the file on the active list.
    Guarded(kSource, [&] {
        m_counter->OnContentItemAdded(finished->item.get());
        return S_OK;
    });
    RemoveActiveFile(finished->item);
    SendLocation();
    m_context.observer->Notify(this, NotifyCode::kFileFinished);
    return S_OK;
}

CSearchThreadMgr::CReleaseToken CSearchThreadMgr::AcquireThread()
{
    if (CReleaseToken token = m_pool->TryAcquire()) {
        return token;
    }
    {
        const CAutoLock lock(m_startLock);
        // Asked again under the lock: of two callers that both found nothing idle at 3 of 4
        // threads, only one may add the fourth.
        if (m_pool->GetCount() < m_maxThreads && !m_pool->HasIdle()) {
            ThrowIfFailed(AddThread(), L"Adding thread");
        }
    }
    // The new thread is not reserved for this caller; if another takes it first, this waits for
    // the next idle one.
    return m_pool->Acquire();
}

HRESULT CSearchThreadMgr::AddThread()
{
    return Guarded(kSource, [&] {
        Ptr<CSearchContentThread> object;
        ThrowIfFailed(CreateContentThread(object), L"Initializing search thread");
        // Listed before it runs, so that `Shutdown` stops it whatever fails from here on.
        Worker& worker = m_threads.emplace_back(Worker{object, nullptr});
        worker.thread = AfxBeginThread([object] { object->ThreadProc(); });
        if (!worker.thread) {
            m_threads.pop_back();
            ThrowFailure(Result::kThreadNotStarted, L"Starting thread");
        }
        if (!object->WaitUntilStarted()) {
            // The entry stays in m_threads for Shutdown to join, but never enters the pool.
            ThrowFailure(Result::kThreadNotStarted, L"Checking thread started ok");
        }
        m_pool->Add(object);
        return S_OK;
    });
}

HRESULT CSearchThreadMgr::CreateContentThread(Ptr<CSearchContentThread>& object)
{
    return Guarded(kSource, [&] {
        ContentSearchContext context = m_context;
        context.observer = m_context.observer ? this : nullptr;
        object = boost::make_shared<CSearchContentThread>(std::move(context));
        return S_OK;
    });
}

void CSearchThreadMgr::RegisterActiveFile(const Ptr<IContainerItem>& item)
{
    if (m_context.observer) {
        const CAutoLock lock(m_lock);
        m_activeFiles.push_back(item);
        m_activeCount = static_cast<uint32_t>(m_activeFiles.size());
    }
}

// The caller holds m_lock. Of an item listed twice, only the older entry goes.
void CSearchThreadMgr::RemoveActiveFile(const Ptr<IContainerItem>& item)
{
    if (const auto active = std::ranges::find(m_activeFiles, item); active != m_activeFiles.end()) {
        m_activeFiles.erase(active);
        m_activeCount = static_cast<uint32_t>(m_activeFiles.size());
    }
}

void CSearchThreadMgr::SendLocation()
{
    if (!m_context.observer) {
        return;
    }
    const CAutoLock lock(m_lock);
    if (m_activeFiles.empty() && m_phase != SearchPhase::kWalking) {
        return;
    }
    Guarded(kSource, [&] {
        const auto parms = boost::make_shared<CNotifyParms>();
        parms->phase = m_phase;
        parms->location =
            m_activeFiles.empty() ? m_location : GetFileDisplayPath(m_activeFiles.front());
        parms->onePhase = m_context.resultMgr->IsOnePhaseSearch();
        return m_context.observer->NotifyWithParms(this, NotifyCode::kLocation, parms);
    });
}

}  // namespace pathmoor
