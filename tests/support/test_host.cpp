/*
 * Plays the host's side of a search: it hands out locations, filters and decisions from its
 * options and records what it is told. Search passes this one object in four roles, and the calls
 * that come back pass through Called or Answer, where `onCall` can observe or interrupt them. The
 * content searchers made here keep a reference to the host and write to its records, so the host
 * must outlive them.
 */
#include "support/test_host.h"

#include <boost/core/null_deleter.hpp>
#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

namespace pathmoor::test {
namespace {

class CNeedleSearcher final : public IContentSearcher {
public:
    explicit CNeedleSearcher(CTestHost& host) : m_host(host) {}

    HRESULT SearchItem(const Ptr<IContainer>& container, const Ptr<IContainerItem>& item,
                       bool flag) override
    {
        // Cleared first, so that an item that fails or is not searched does not keep the match of
        // the item before it.
        m_matched = false;
        m_host.searched.Add(PathOf(item));
        if (m_host.onSearchItem) {
            m_host.onSearchItem(item, flag);
        }
        std::string content;
        HRESULT hr = m_host.Called(__func__);
        // An item that is not text searchable succeeds without a match, and its content is not
        // read. A failure from `onCall` also skips the reading, but lands in `unreadable`.
        if (SUCCEEDED(hr) && As<IContainerItemAttributes>(item)->IsTextSearchable()) {
            hr = ReadItem(container, item, content);
            // An empty needle is found at position 0, so it matches even an empty file.
            m_matched = content.find(m_host.needle) != std::string::npos;
        }
        if (FAILED(hr)) {
            m_host.unreadable.Add(PathOf(item));
        }
        return hr;
    }

    bool IsItemMatched() const override { return m_matched; }
    bool HandlesErrors() const override { return false; }
    void SetRunningStatus(IRunningStatus* /*status*/) override { m_host.Called(__func__); }

private:
    CTestHost& m_host;
    bool m_matched = false;
};

// Hands out one location per call. With two locations the calls return S_OK, S_OK and S_FALSE; the
// last leaves the batch as it was. S_FALSE is a success code, so a FAILED test does not see the
// end.
HRESULT NextBatch(const LocationVector& all, size_t& next, LocationVector& batch)
{
    if (next >= all.size()) {
        return S_FALSE;
    }
    batch = {all[next++]};
    return S_OK;
}

}  // namespace

CTestHost::CTestHost()
{
    EXPECT_EQ(PATHMOORLIB::InitPathmoorData(library), S_OK);
}

HRESULT CTestHost::Search(const std::wstring& root)
{
    if (!root.empty()) {
        // The root stays in the list: a search of A followed by one of B on the same host covers
        // both.
        inclusions.push_back(Location(root));
    }
    // Both cursors start over, so a second search gets the full lists again.
    m_nextInclusion = 0;
    m_nextExclusion = 0;
    return library->Search(this, this, this, this);
}

HRESULT CTestHost::SearchItems(ItemVector items, IWorkProgress* parent)
{
    CTestList list(std::move(items));
    return library->SearchItemList(&list, this, this, this, parent);
}

ItemVector CTestHost::List(const Ptr<IContainer>& container, HRESULT* result)
{
    CTestList children;
    const HRESULT hr = container->EnumerateItems(&children, this, library);
    // A caller that takes the result judges it itself. Otherwise a negative HRESULT fails the
    // test, while S_FALSE, which is 1, passes.
    if (result) {
        *result = hr;
    } else {
        EXPECT_GE(hr, 0);
    }
    return children.Items();
}

std::vector<std::wstring> CTestHost::ResultPaths(const std::wstring& root) const
{
    return PathsOf(results.Items(), root);
}

void CTestHost::SetOnePhaseSearch(bool /*onePhase*/)
{
    // The argument is ignored; `onePhaseMode` decides. Set to something other than kImmediate, it
    // makes a host that was asked for one phase and still answers that it is not in one.
    mode = Answer(__func__, onePhaseMode);
}

IObserver* CTestHost::GetObserver()
{
    return Answer(__func__, hasObserver) ? this : nullptr;
}

void CTestHost::EndLocationGroup(const std::wstring& key)
{
    endedGroups.Add(Answer(__func__, key));
}

HRESULT CTestHost::GetInclusionBatch(LocationVector& batch, IRunningStatus* /*status*/)
{
    // A failure returns before the cursor moves, so the next call still gets the same location.
    const HRESULT hr = Called(__func__);
    return FAILED(hr) ? hr : NextBatch(inclusions, m_nextInclusion, batch);
}

HRESULT CTestHost::GetExclusionBatch(LocationVector& batch, IRunningStatus* /*status*/)
{
    const HRESULT hr = Called(__func__);
    return FAILED(hr) ? hr : NextBatch(exclusions, m_nextExclusion, batch);
}

bool CTestHost::WantsItemToken(const Ptr<IContainerItem>& item)
{
    return Answer(__func__, !wantsToken || wantsToken(item));
}

HRESULT CTestHost::CreateContentSearcher(Ptr<IContentSearcher>& searcher)
{
    const HRESULT hr = Called(__func__);
    // On failure the caller's pointer is left alone and `searchersMade` does not count the
    // attempt.
    if (SUCCEEDED(hr)) {
        searcher = boost::make_shared<CNeedleSearcher>(*this);
        ++searchersMade;
    }
    return hr;
}

HRESULT CTestHost::GetTraverseData(Ptr<ITraverseData>& data)
{
    const HRESULT hr = Called(__func__);
    if (SUCCEEDED(hr)) {
        // The host does not belong to this pointer, so releasing the last copy must not delete it.
        // No copy may be used after the host is gone.
        data.reset(static_cast<ITraverseData*>(this), boost::null_deleter());
    }
    return hr;
}

Ptr<ISearchNotifier> CTestHost::GetNotifier()
{
    if (!Answer(__func__, hasNotifier)) {
        return nullptr;
    }
    return {static_cast<ISearchNotifier*>(this), boost::null_deleter()};
}

bool CTestHost::IsContainerInScope(const Ptr<IContainer>& container)
{
    return Answer(__func__, !inScope || inScope(container));
}

HRESULT CTestHost::GetMatchingPaths(const std::wstring& /*folder*/, LocationVector& wanted)
{
    // Filled before `onCall` runs, so the paths are there even when the call reports a failure.
    wanted = matchingPaths;
    return Called(__func__);
}

bool CTestHost::IsPathTraversable(const std::wstring& path, bool isFolder, bool isOwnPath)
{
    return Answer(__func__, !traversable || traversable(path, isFolder, isOwnPath));
}

bool CTestHost::AcceptItem(IContainer* /*container*/, const Ptr<IContainerItemAttributes>& item)
{
    return Answer(__func__, !accept || accept(*item));
}

bool CTestHost::SkipHiddenSystemReparsePoints()
{
    return Answer(__func__, skipHiddenSystemReparsePoints);
}

bool CTestHost::ShouldStop()
{
    // Called runs before the flag is read, so an `onCall` that sets `cancelled` already changes
    // this answer. Answer, by contrast, gets its value before `onCall` runs.
    Called(__func__);
    return cancelled;
}

bool CTestHost::IsCancelled()
{
    Called(__func__);
    return cancelled;
}

HRESULT CTestHost::Notify(const void* /*sender*/, NotifyCode code)
{
    // Counted before `onCall`, so a file counts even if that fails or throws.
    finishedFiles += code == NotifyCode::kFileFinished ? 1 : 0;
    return Called(__func__);
}

HRESULT CTestHost::NotifyWithParms(const void* /*sender*/, NotifyCode code,
                                   const Ptr<IUnknownParms>& parms)
{
    if (code == NotifyCode::kLocation) {
        // A cast to a reference throws std::bad_cast if the parameters do not have the type that
        // belongs to the code.
        locations.Add(dynamic_cast<const CNotifyParms&>(*parms));
    } else {
        EXPECT_EQ(code, NotifyCode::kFileProgress);
        progress.Add(dynamic_cast<const CNotifyParmsFileProgress&>(*parms));
    }
    return Called(__func__);
}

void CTestHost::AddMessage(MessageKind kind, const std::wstring& text)
{
    // Answer runs before Add, so a message whose `onCall` throws is not recorded.
    messages.Add({kind, Answer(__func__, text)});
}

void CTestHost::AddNotifiedItem(const Ptr<IContainerFile>& item)
{
    notifiedItems.Add(Answer(__func__, item));
}

HRESULT CTestHost::GetCompositeContainer(const Ptr<IMoniker>& moniker, IWorkProgress* parent,
                                         Ptr<IContainer>& container)
{
    const HRESULT hr = Called(__func__);
    return FAILED(hr) ? hr : library->GetContainer(moniker, parent, container);
}

void CTestHost::AddContainerItem(IContainer* container, const Ptr<IContainerItem>& item)
{
    results.AddContainerItem(container, Answer(__func__, item));
}

}  // namespace pathmoor::test
