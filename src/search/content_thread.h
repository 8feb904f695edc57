#pragma once

// One worker of the content pool. It has a slot for one file, which needs no lock:
//
//   empty   The slot belongs to whoever holds the thread's token in the pool. `HandOver` fills it,
//           with the token too, and then marks it full.
//   full    It belongs to the thread, which searches the file, reports it finished, empties the
//           slot and last of all drops the token.

#include <atomic>
#include <optional>
#include <unordered_map>

#include "containers/result_item_wrapper.h"
#include "pathmoor/search.h"
#include "search/item_pool.h"

namespace pathmoor {

/// What the threads of one pool share. The pointers outlive the threads.
struct ContentSearchContext {
    IResultMgr* resultMgr = nullptr;
    IContainerItemList* results = nullptr;  ///< May be null.
    IObserver* observer = nullptr;          ///< Hears of finished files. May be null.
    IRunningStatus* status = nullptr;
    Ptr<IMasterLog> masterLog;  ///< May be null.
    /// A file that does not match lets go of its access token at once.
    bool releaseUnmatchedTokens = true;
};

class CSearchContentThread final : public IRunningStatus {
public:
    using CReleaseToken = CItemPool<CSearchContentThread>::CAcquisitionToken;

    explicit CSearchContentThread(ContentSearchContext context) : m_context(std::move(context)) {}

    /// The thread's function. Whatever fails is reported, and fails that file alone.
    void ThreadProc();
    /// Waits for the thread's loop to begin; false when the thread ended before that.
    bool WaitUntilStarted();
    /// `token` is the one that holds this thread.
    void HandOver(const Ptr<IContainer>& container, const Ptr<IContainerItem>& item,
                  bool searchFlag, CReleaseToken token);
    /// The thread ends once its slot is empty.
    void Stop();

    bool IsRunning() const { return m_running; }
    bool IsStarted() const { return m_started; }
    bool IsCancelled() override { return m_context.status->IsCancelled(); }

private:
    struct CSearchThreadData {
        Ptr<IContainer> container;
        std::optional<CResultItemWrapper> item;
        CReleaseToken releaseToken;
        bool searchFlag = true;
    };

    struct Searcher {
        Ptr<IResultMgr> owner;  ///< Keeps the map's key from being used again. Null for our own.
        Ptr<IContentSearcher> searcher;
    };

    void Run();
    bool WaitForFile(IMemoryMgr* memoryMgr);
    void SearchCurrentFile();
    void FinishCurrentFile();
    HRESULT GetContentSearcher(IContentSearcher*& searcher);
    HRESULT SearchItem(IContentSearcher& searcher);
    HRESULT RunSearcher(IContentSearcher& searcher);
    Ptr<IItemLog> BeginItemLog();

    const ContentSearchContext m_context;
    std::unordered_map<IResultMgr*, Searcher> m_searchers;  ///< Used by the thread alone.

    CSearchThreadData m_data;
    std::atomic<bool> m_full = false;
    std::atomic<bool> m_running = true;
    std::atomic<bool> m_started = false;
    CSpinCondition m_changed;  ///< Of the three flags.
};

}  // namespace pathmoor
