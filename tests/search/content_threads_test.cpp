// What a host sees of the worker threads, and what becomes of a search when the host fails them.

#include <map>
#include <set>
#include <thread>

#include <boost/core/null_deleter.hpp>

#include "pathmoor/hollin.h"
#include "platform/event.h"
#include "platform/ole.h"
#include "search_fixture.h"
#include "support/scripted_interpreter.h"

namespace pathmoor::test {
namespace {

/// The host's crash reporter and memory manager, which pass their calls to one hook.
class CThreadServices {
public:
    using Hook = std::function<HRESULT(std::string_view operation)>;

    explicit CThreadServices(const Hook& hook)
        : m_memory(ServiceId::kMemoryMgr, boost::make_shared<MemoryMgr>(hook))
    {
        // The lambdas hold copies of the hook, so the caller's may go away. What that hook refers
        // to must still outlive this object.
        HOLLIN::SetCrashReporter(
            {[hook](DWORD) { return hook("install"); }, [hook] { hook("remove"); }});
    }

    // A copy's destructor would clear the reporter while the first object still counts on it.
    CThreadServices(const CThreadServices&) = delete;
    CThreadServices& operator=(const CThreadServices&) = delete;
    ~CThreadServices() { HOLLIN::SetCrashReporter({}); }

private:
    struct MemoryMgr final : IMemoryMgr {
        explicit MemoryMgr(Hook idle) : hook(std::move(idle)) {}
        void OnThreadIdle() override { hook("OnThreadIdle"); }
        Hook hook;
    };

    CScopedService m_memory;
};

bool IsInMultithreadedApartment()
{
    // S_FALSE means that the thread was already in the multithreaded apartment. S_OK means that
    // this very call put it there, and a failure that it is in an apartment of another kind. Both
    // successes have to be balanced by `CoUninitialize`, or the question would change the answer
    // to the next one.
    const HRESULT hr = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    if (SUCCEEDED(hr)) {
        CoUninitialize();
    }
    return hr == S_FALSE;
}

using ContentThreads = SearchFixture;
using ContentThreadsInEveryMode = EveryModeFixture;
PATHMOOR_IN_EVERY_MODE(ContentThreadsInEveryMode);

TEST_P(ContentThreadsInEveryMode, ThePoolGrowsToItsMaximumWhileFilesWait)
{
    AddMatches({L"1", L"2", L"3", L"4", L"5", L"a\\6", L"a\\7"});
    host.maxThreads = 3;
    std::atomic<int> searching = 0;
    // Manual reset keeps the event set once three threads have met, so the other four files pass
    // without waiting.
    CEvent allBusy(CEvent::Kind::kManualReset);
    host.onSearchItem = [&](const auto&, bool) {
        // Each searcher waits here until a third one arrives. If the pool stopped at two threads,
        // the wait would run out and the test would fail.
        if (++searching == 3) {
            allBusy.Set();
        }
        EXPECT_TRUE(allBusy.Wait(kPatience));
    };
    EXPECT_EQ(SearchTree(), S_OK);
    EXPECT_EQ(Results().size(), 7U);
    // One searcher per thread, used again for all the files that the thread takes.
    EXPECT_EQ(host.searchersMade, 3);
    EXPECT_EQ(log.threadExits, 3);
}

TEST_P(ContentThreadsInEveryMode, AFileWithoutAWorkingSearcherFailsAlone)
{
    AddMatches({L"1", L"2", L"3"});
    for (const auto* operation : {"CreateContentSearcher", "SetRunningStatus", "SearchItem"}) {
        CTestHost failing;
        failing.mode = GetParam();
        failing.maxThreads = 1;
        failing.onCall = ThrowAt(operation);
        EXPECT_EQ(failing.Search(tree.Root()), S_OK);
        // The throw costs one of the three files its result, and the single worker goes on with
        // the others. The lost file still counts as finished.
        EXPECT_EQ(failing.ResultPaths().size(), 2U) << operation;
        EXPECT_EQ(failing.finishedFiles, 3) << operation;
    }
    EXPECT_EQ(log.Count(L"The host gave up"), 3U);
    // Two of the three rounds log this; when `SearchItem` throws, the searcher has been obtained
    // already.
    EXPECT_EQ(log.Count(L"Getting content searcher for file failed"), 2U);
}

TEST_P(ContentThreadsInEveryMode, TheSearchReturnsWhicheverCallThrowsOrCancels)
{
    AddMatches({L"1", L"a\\2", L"b\\3"});
    for (const bool cancel : {false, true}) {
        // The first round fails nothing, and so counts the calls.
        for (int nth = 0, calls = 0; nth <= calls; ++nth) {
            CTestHost failing;
            failing.mode = GetParam();
            failing.maxThreads = 2;
            failing.deferredLimit = 2;
            // Atomic, since the walk and the workers call the hook at the same time.
            std::atomic<int> count = 0;
            failing.onCall = [&](std::string_view operation) {
                // A cancel at any other call is first seen at the next question.
                if ((!cancel || operation == "IsCancelled") && ++count == nth) {
                    failing.cancelled = cancel;
                    if (!cancel) {
                        throw std::runtime_error("The host gave up");
                    }
                }
                return S_OK;
            };
            // Shares the host's hook, so calls to the crash reporter and the memory manager are
            // counted and fail in their turn. It is declared last, and so is gone before the host
            // and the counter that the hook uses.
            const CThreadServices services(failing.onCall);
            const HRESULT hr = failing.Search(tree.Root());

            calls = std::max(calls, count.load());
            if (cancel) {
                EXPECT_EQ(hr, S_OK) << nth;
                // A cancel is no failure: the search returns S_OK and logs nothing.
                EXPECT_THAT(log.Texts(), IsEmpty()) << nth;
            } else {
                // The failure ends the search or is skipped over; what it costs is in the log.
                EXPECT_THAT(hr, testing::AnyOf(S_OK, Result::kStdException)) << nth;
                // A search that failed or found fewer than its three files must have logged the
                // reason. One that lost nothing need not have.
                if (FAILED(hr) || failing.ResultPaths().size() < 3) {
                    EXPECT_GE(log.Count(L"The host gave up"), 1U) << nth;
                }
            }
            // The log outlives the round. Reports left in it would satisfy the next round's check,
            // or spoil the one that expects an empty log.
            log.reports.Take();
        }
    }
}

TEST_P(ContentThreadsInEveryMode, WorkersMakeOnlyTheDocumentedCallsAndAreInAnApartment)
{
    const std::set<std::string_view> documented = {
        "AddContainerItem",       "IsCancelled",           "Notify",      "NotifyWithParms",
        "AddNotifiedItem",        "CreateContentSearcher", "GetNotifier", "IsOnePhaseSearch",
        "GetScheduledSearchFlag", "WantsItemToken",        "SearchItem",  "SetRunningStatus",
        "GetSecondProgressCount", "GetFirstProgressCount"};
    CScriptedInterpreter interpreter;
    interpreter.script->files["pack"].members = {
        {.path = L"a", .content = "needle", .blockKey = 1},
        {.path = L"b", .content = "needle", .blockKey = 1}};
    interpreter.Register(*host.library, L"pak");
    tree.AddFile(L"a.pak", "pack");
    AddMatches({L"1", L"a\\2"});

    Recorded<std::string> calls;
    // `walker` is the test's own thread, which runs the walk. Calls on it are left out, so `calls`
    // holds only those of other threads.
    host.onCall = [&, walker = std::this_thread::get_id()](std::string_view operation) {
        if (std::this_thread::get_id() != walker) {
            calls.Add(std::string(operation));
            // Asked inside the hook, as the answer holds only for the thread that asks.
            EXPECT_TRUE(IsInMultithreadedApartment()) << operation;
        }
        return S_OK;
    };
    host.inclusions = {Location(tree.Root())};
    for (const auto type : {SearchType::kContent, SearchType::kTokenExtraction}) {
        host.searchType = type;
        EXPECT_EQ(host.Search(), S_OK);
    }
    // Counts the calls on worker threads over both searches together.
    EXPECT_THAT(calls.Get(), testing::Contains("SearchItem").Times(5));
    EXPECT_THAT(calls.Get(), testing::Each(testing::AnyOfArray(documented)));
}

TEST_F(ContentThreads, ACancelFreesAWalkThatWaitsForRoom)
{
    AddMatches({L"a\\1", L"b\\2", L"c\\3", L"d\\4", L"e\\5"});
    host.maxThreads = 1;
    host.deferredLimit = 1;
    // With one file each in the searcher, the scheduler's thread and its queue, "4" finds no room.
    CEvent cancelled(CEvent::Kind::kManualReset);
    bool isFull = false;
    host.accept = [&](const auto& item) {
        isFull = item.GetName() == L"4";
        return true;
    };
    host.onSearchItem = [&](const auto&, bool) { EXPECT_TRUE(cancelled.Wait(kPatience)); };
    host.onCall = [&, walker = std::this_thread::get_id()](std::string_view operation) {
        // The thread is tested before `isFull`, so a worker never reads this plain bool while the
        // walk may be writing it.
        if (operation == "IsCancelled" && std::this_thread::get_id() == walker && isFull) {
            // Set before the event: a worker that wakes up has to find the cancel, or it might go
            // on to "3".
            host.cancelled = true;
            cancelled.Set();
        }
        return S_OK;
    };
    EXPECT_EQ(SearchTree(), S_OK);
    // "1" was in the searcher, and "2" may have been handed on already. "3" was still in the queue
    // and must not be searched.
    EXPECT_THAT(Searched(), testing::IsSubsetOf({L"a\\1", L"b\\2"}));
}

TEST_F(ContentThreads, TheCrashReporterComesFirstAndLastOnEachWorker)
{
    AddMatches({L"1"});
    // The reporter is to be removed only where installing it gave S_OK. S_FALSE is a success too,
    // but then no "remove" may follow.
    for (const HRESULT installed : {S_OK, S_FALSE}) {
        Recorded<std::pair<std::thread::id, std::string>> calls;
        host.onCall = [&](std::string_view operation) {
            calls.Add({std::this_thread::get_id(), std::string(operation)});
            return operation == "install" ? installed : S_OK;
        };
        const CThreadServices services(host.onCall);
        host.inclusions = {Location(tree.Root())};
        EXPECT_EQ(host.Search(), S_OK);

        // Threads mix their calls in the record, but the calls of one thread keep their order, so
        // sorting them by thread gives each its own sequence.
        std::map<std::thread::id, std::vector<std::string>> byThread;
        for (const auto& [thread, operation] : calls.Get()) {
            byThread[thread].push_back(operation);
        }
        // Leaves out the test's own thread, whose calls are not bracketed by the reporter. Two
        // others remain.
        byThread.erase(std::this_thread::get_id());
        EXPECT_EQ(byThread.size(), 2U);
        EXPECT_THAT(byThread, testing::Contains(
                                  testing::Pair(testing::_, testing::Contains("OnThreadIdle"))));
        for (const auto& [thread, operations] : byThread) {
            EXPECT_EQ(operations.front(), "install");
            EXPECT_EQ(operations.back() == "remove", installed == S_OK);
        }
    }
}

TEST_F(ContentThreads, AFileThatDoesNotMatchIsLetGoWithItsToken)
{
    tree.AddFile(L"1", "hay");
    tree.AddFile(L"a\\2", "hay");
    host.mode = ScheduleMode::kDeferred;
    host.maxThreads = 1;
    for (const bool hasObserver : {true, false}) {
        Ptr<IContainerItem> first;
        host.hasObserver = hasObserver;
        host.onSearchItem = [&](const auto& item, bool) {
            if (!first) {
                first = item;
            } else {
                // While the second file is searched, the test's pointer must be the last one to
                // the first file. Any further reference would mean that files pile up during a
                // long search.
                EXPECT_EQ(first.use_count(), 1);
            }
        };
        host.inclusions = {Location(tree.Root())};
        EXPECT_EQ(host.Search(), S_OK);
        EXPECT_FALSE(As<ITokenizableItem>(first)->HasAccessToken());
    }
}

TEST_F(ContentThreads, TheLocationIsThatOfTheFileBeingSearched)
{
    AddMatches({L"1"});
    host.mode = ScheduleMode::kDeferred;
    CEvent told(CEvent::Kind::kManualReset);
    // Holds the file in the searcher until a second location has been recorded. Otherwise the
    // search could be over before the host is told where it is.
    host.onSearchItem = [&](const auto&, bool) { EXPECT_TRUE(told.Wait(kPatience)); };
    host.onCall = [&](std::string_view) {
        if (host.locations.Get().size() == 2) {
            told.Set();
        }
        return S_OK;
    };
    EXPECT_EQ(SearchTree(), S_OK);

    const auto at = [](SearchPhase phase, const std::wstring& location) {
        return testing::AllOf(testing::Field(&CNotifyParms::phase, phase),
                              testing::Field(&CNotifyParms::location, location));
    };
    // While the walk goes on, the location is the folder with a backslash at its end; after it,
    // the path of the file in the searcher.
    EXPECT_THAT(host.locations.Get(), ElementsAre(at(SearchPhase::kWalking, tree.Root() + L'\\'),
                                                  at(SearchPhase::kAfterWalk, tree.Path(L"1"))));
}

struct OtherSource final : IResultSource {
    HRESULT GetResultMgr(Ptr<IResultMgr>& manager) override
    {
        // The owner is a member, so the pointer must not delete it. It does not keep the source
        // alive either, so whoever uses the manager needs the source to last as long.
        manager.reset(&owner, boost::null_deleter());
        return S_OK;
    }

    std::wstring GetName() const override { return L"other"; }
    uint32_t GetSourceId() const override { return 1; }
    bool QueryFlagA() const override { return false; }
    bool QueryFlagB() const override { return false; }

    CTestHost owner;
};

TEST_F(ContentThreads, AnItemWithASourceGetsThatSourcesSearcher)
{
    AddMatches({L"1", L"2"});
    const auto source = boost::make_shared<OtherSource>();
    host.resultSource = source;
    host.maxThreads = 1;
    EXPECT_EQ(SearchTree(), S_OK);
    EXPECT_THAT(Results(), ElementsAre(L"1", L"2"));
    // The host that runs the search makes no searcher of its own. The source's manager makes one,
    // which serves both files as there is a single thread.
    EXPECT_EQ(host.searchersMade, 0);
    EXPECT_EQ(source->owner.searchersMade, 1);
}

}  // namespace
}  // namespace pathmoor::test
