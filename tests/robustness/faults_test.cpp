// A fault, or a cancel, at each call that one search makes into a host, an extension or a device.

#include "robustness/fault_fixture.h"
#include "search/search_fixture.h"
#include "support/monikers.h"

namespace pathmoor::test {
namespace {

/// A progress whose calls, and those of its children, are calls into the host.
class CHostProgress final : public IWorkProgress {
public:
    explicit CHostProgress(CTestHost& host) : m_host(host) {}

    bool IsCancelled() override { return m_host.IsCancelled(); }
    void ReportStatus(uint32_t, int64_t, const wchar_t*) override { m_host.Called(__func__); }
    void SetProgress(int64_t, int64_t, const wchar_t*) override { m_host.Called(__func__); }

    void CreateChild(Ptr<IWorkProgress>& child, int64_t, int64_t, const wchar_t*) override
    {
        m_host.Called(__func__);
        child = boost::make_shared<CHostProgress>(m_host);
    }

    void CreateChildEx(Ptr<IWorkProgress>& child, int64_t done, int64_t total, int64_t /*size*/,
                       const wchar_t* text) override
    {
        CreateChild(child, done, total, text);
    }

private:
    CTestHost& m_host;
};

class Faults : public CFaultFixture {
protected:
    using Answer = HRESULT (Faults::*)(std::string_view);
    static constexpr Answer kFail = &Faults::FailIfStruck;
    static constexpr Answer kThrow = &Faults::ThrowIfStruck;

    void HookHost(Answer answer)
    {
        m_onHostCall = [=, this](CTestHost&, auto operation) { return (this->*answer)(operation); };
    }

    /// The operation named `spared` always works.
    void HookExtensions(Answer answer, std::string_view spared = {})
    {
        m_box.script->onCall = m_pak.script->onCall = [=, this](const ScriptedCall& call) {
            return call.name == spared ? S_OK : (this->*answer)(call.name);
        };
    }

    void HookDevice(Answer answer) { m_device.script->onCall = std::bind_front(answer, this); }

    /// Has the host search files that an earlier search by name has found.
    void SearchHeldItems()
    {
        CTestHost lister;
        Register(*lister.library);
        Aim(lister, GetParam());
        lister.searchType = SearchType::kNameOnly;
        lister.accept = [](const auto& item) { return !item.IsFolder(); };
        ASSERT_EQ(lister.Search(), S_OK);
        m_search = [listed = lister.results.Items()](CTestHost& host) {
            ItemVector stored;
            std::ranges::transform(listed, std::back_inserter(stored), ThroughStore);
            CHostProgress progress(host);
            return host.SearchItems(std::move(stored), &progress);
        };
    }
};

PATHMOOR_IN_EVERY_MODE(Faults);

TEST_P(Faults, TheHostThrowsOnce)
{
    HookHost(kThrow);
    TryEveryCall(Span::kOneCall);
}

// Its log and its notifier too, so nobody is left to warn.
TEST_P(Faults, TheHostThrowsFromSomeCallOn)
{
    HookHost(kThrow);
    m_mayLoseQuietly = [](auto) { return true; };
    TryEveryCall(Span::kFromThenOn);
}

TEST_P(Faults, TheHostFails)
{
    // The other operations have no way to fail.
    m_onHostCall = [&](CTestHost&, std::string_view operation) {
        constexpr std::string_view kMayFail[] = {
            "GetInclusionBatch", "GetExclusionBatch",     "CreateContentSearcher",
            "GetTraverseData",   "GetCompositeContainer", "GetMatchingPaths",
            "SearchItem",        "NotifyWithParms",       "Notify",
            "DeleteAndWait",     "InstallCrashHandlers"};
        return std::ranges::count(kMayFail, operation) > 0 ? FailIfStruck(operation) : S_OK;
    };
    // Any answer but S_OK ends the locations.
    m_mayLoseQuietly = [](auto operation) { return operation == "GetInclusionBatch"; };
    TryEveryCall(Span::kOneCall);
}

TEST_P(Faults, TheHostThrowsInASearchOfItsOwnItems)
{
    SearchHeldItems();
    HookHost(kThrow);
    TryEveryCall(Span::kOneCall);
}

TEST_P(Faults, TheHostThrowsWhileTokensAreExtracted)
{
    m_search = [](CTestHost& host) {
        host.searchType = SearchType::kTokenExtraction;
        host.accept = [](const auto& item) {
            return item.GetFileName() == L"hit" || item.GetFileName() == L"text";
        };
        return host.Search();
    };
    HookHost(kThrow);
    TryEveryCall(Span::kOneCall);
}

TEST_P(Faults, TheHostCancels)
{
    m_onHostCall = [&](CTestHost& host, std::string_view operation) {
        if ((operation == "IsCancelled" || operation == "ShouldStop") &&
            m_fault.Strikes(operation)) {
            host.cancelled = true;
        }
        return S_OK;
    };
    m_mayLoseQuietly = [](auto) { return true; };
    TryEveryCall(Span::kOneCall);
}

TEST_P(Faults, AnExtensionFailsOrThrows)
{
    for (const Answer answer : {kFail, kThrow}) {
        HookExtensions(answer);
        TryEveryCall(Span::kOneCall);
        // Any answer but S_OK ends the results of a batch, and with them the news of a failure.
        HookExtensions(answer, "GetNextResult");
        TryEveryCall(Span::kFromThenOn);
    }
}

TEST_P(Faults, ADeviceFailsOrThrows)
{
    for (const Answer answer : {kFail, kThrow}) {
        HookDevice(answer);
        TryEveryCall(Span::kOneCall);
        TryEveryCall(Span::kFromThenOn);
    }
}

}  // namespace
}  // namespace pathmoor::test
