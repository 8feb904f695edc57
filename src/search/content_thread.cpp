/*
 * Runs a worker thread that searches the content of one item at a time. HandOver fills `m_data`
 * and raises `m_full`; Run wakes, searches the item with the searcher of its result manager,
 * reports it as finished and empties the slot. While `m_full` is set the slot belongs to the
 * thread, so HandOver may be called only when it is clear. The search of a file is guarded, so a
 * failure there ends that file and not the thread.
 */
#include "search/content_thread.h"

#include <boost/make_shared.hpp>

#include "common/guard.h"
#include "common/host_services.h"
#include "platform/com_ptr.h"
#include "search/crash_handler_scope.h"
#include "search/required.h"

namespace pathmoor {
namespace {

constexpr std::wstring_view kSource = L"SearchContentThread";

/// How often an idle thread gives the memory manager its turn.
constexpr Milliseconds kIdleStep{200};

HRESULT NotifyThreadExit()
{
    if (const auto logMgr = GetLogMgr()) {
        logMgr->OnThreadExit(true);
    }
    return S_OK;
}

}  // namespace

void CSearchContentThread::ThreadProc()
{
    const CCrashHandlerScope crashHandlers;
    Guarded(kSource, [&] {
        Run();
        return S_OK;
    });
    // Also reached when Run has thrown. Without it, a thread that failed before setting
    // `m_started` would still count as running, and WaitUntilStarted would go on waiting.
    Stop();
    Guarded(kSource, NotifyThreadExit);
}

bool CSearchContentThread::WaitUntilStarted()
{
    m_changed.Wait(kIdleStep, [&] { return IsStarted() || !IsRunning(); });
    return IsStarted();
}

void CSearchContentThread::HandOver(const Ptr<IContainer>& container,
                                    const Ptr<IContainerItem>& item, bool searchFlag,
                                    CReleaseToken token)
{
    m_data.container = container;
    m_data.item.emplace(item);
    m_data.searchFlag = searchFlag;
    m_data.releaseToken = std::move(token);
    // Written last and with release order, so that the thread that sees the flag also sees the
    // fields above.
    m_full.store(true, std::memory_order_release);
    m_changed.Notify();
}

void CSearchContentThread::Stop()
{
    m_running = false;
    m_changed.Notify();
}

/// Nothing throws once the thread has started, or the pool would wait for it for ever.
void CSearchContentThread::Run()
{
    // Declared first, so that COM is left last, after the searchers have been cleared.
    const CComApartment apartment;
    const Ptr<IMemoryMgr> memoryMgr = GetMemoryMgr();
    m_started = true;
    m_changed.Notify();
    while (WaitForFile(memoryMgr.get())) {
        SearchCurrentFile();
        FinishCurrentFile();
    }
    m_searchers.clear();
}

/// False when the thread is to end.
bool CSearchContentThread::WaitForFile(IMemoryMgr* memoryMgr)
{
    // The memory manager gets a turn before each file, even when one is already waiting, and then
    // about every 200 ms while idle. Its guard keeps a throw from ending the thread.
    do {
        if (memoryMgr) {
            Guarded(kSource, [&] {
                memoryMgr->OnThreadIdle();
                return S_OK;
            });
        }
    } while (!m_changed.WaitFor(kIdleStep, [&] { return m_full || !IsRunning(); }));
    // Tests the slot and not IsRunning: a file handed over before Stop is still searched and
    // finished, and the thread ends at the next call.
    return m_full;
}

void CSearchContentThread::SearchCurrentFile()
{
    Guarded(kSource, [&] {
        IContentSearcher* searcher = nullptr;
        ThrowIfFailed(GetContentSearcher(searcher), L"Getting content searcher for file");
        return SearchItem(*searcher);
    });
}

void CSearchContentThread::FinishCurrentFile()
{
    if (m_context.observer) {
        Guarded(kSource, [&] {
            const auto finished = boost::make_shared<CNotifySearchFileFinished>();
            finished->item = m_data.item->GetItem();
            return m_context.observer->NotifyWithParms(this, NotifyCode::kFileFinished, finished);
        });
    }
    m_data.item.reset();
    m_data.container.reset();
    m_full.store(false, std::memory_order_relaxed);
    // A local, so the token is let go at the closing brace, when the slot has been emptied and the
    // flag cleared.
    const CReleaseToken lastToGo = std::move(m_data.releaseToken);
}

HRESULT CSearchContentThread::GetContentSearcher(IContentSearcher*& searcher)
{
    return Guarded(kSource, [&] {
        Ptr<IResultMgr> sourceMgr;
        if (const auto source = m_data.item->GetAttributes()->GetResultSource()) {
            ThrowIfFailed(source->GetResultMgr(sourceMgr), L"Getting source result mgr");
        }
        IResultMgr* owner = sourceMgr ? sourceMgr.get() : m_context.resultMgr;

        // Adds an empty record for a new manager. If making the searcher fails, the record stays
        // empty and the next file with that manager tries again.
        Searcher& known = m_searchers[owner];
        if (!known.searcher) {
            Ptr<IContentSearcher> made;
            ThrowIfNotMade(owner->CreateContentSearcher(made), made, L"Creating content searcher");
            made->SetRunningStatus(m_context.status);
            // The key is a bare address. Keeping the source's manager alive beside its searcher
            // stops that address from being reused by another manager, which would then be given
            // the wrong searcher.
            known = {std::move(sourceMgr), std::move(made)};
        }
        searcher = known.searcher.get();
        return S_OK;
    });
}

HRESULT CSearchContentThread::SearchItem(IContentSearcher& searcher)
{
    const Ptr<IItemLog> itemLog = BeginItemLog();
    const HRESULT hr = RunSearcher(searcher);
    IItemNotification* notification = m_data.item->GetNotification();
    if (itemLog) {
        m_context.masterLog->EndItemLog(itemLog);
        if (notification && !searcher.HandlesErrors()) {
            notification->SetFromError(itemLog);
        }
    }
    if (notification) {
        if (const auto notifier = m_context.resultMgr->GetNotifier()) {
            notifier->AddNotifiedItem({m_data.item->GetItem(), m_data.item->GetFile()});
        }
    }
    return hr;
}

/// Has a guard of its own, so that the item's log holds what the searcher throws, and is ended.
HRESULT CSearchContentThread::RunSearcher(IContentSearcher& searcher)
{
    return Guarded(kSource, [&] {
        const Ptr<IContainerItem>& item = m_data.item->GetItem();
        const HRESULT hr = searcher.SearchItem(m_data.container, item, m_data.searchFlag);
        if (SUCCEEDED(hr) && m_context.results && searcher.IsItemMatched()) {
            m_context.results->AddContainerItem(m_data.container.get(), item);
        }
        // Doesn't look at `hr`: a search that returned a failure without a match gives up the
        // token as well.
        if (m_context.releaseUnmatchedTokens && !searcher.IsItemMatched()) {
            if (ITokenizableItem* tokenizable = m_data.item->GetTokenizable()) {
                tokenizable->SetAccessToken(nullptr);
            }
        }
        return hr;
    });
}

Ptr<IItemLog> CSearchContentThread::BeginItemLog()
{
    Ptr<IItemLog> itemLog;
    if (m_context.masterLog) {
        const std::wstring title = GetLanguageString(RES::StringId::kItemLogTitle);
        m_context.masterLog->BeginItemLog(itemLog, title + L' ' + m_data.item->GetFullPath());
    }
    return itemLog;
}

}  // namespace pathmoor
