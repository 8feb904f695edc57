// The deferred list, the host's own lists, and token extraction.

#include "pathmoor/wendle.h"
#include "platform/event.h"
#include "search_fixture.h"

namespace pathmoor::test {
namespace {

using testing::UnorderedElementsAre;

struct NoLines final : ILineList {
    uint32_t GetCount() const override { return 0; }
    int32_t GetHitCount() const override { return 0; }
    uint64_t GetMemorySize() const override { return 0; }
    HRESULT Search(IUnknownIfc* /*argument*/, ILineSource* /*source*/) override { return S_OK; }
    void SetParentMutex(IParentMutex* /*item*/) override {}
};

/// Notes the share of the work that each child stands for.
struct ShareRecorder final : IWorkProgress {
    bool IsCancelled() override
    {
        onQuestion();
        return cancelled;
    }

    void SetProgress(int64_t /*done*/, int64_t /*total*/, const wchar_t* /*text*/) override {}
    void ReportStatus(uint32_t /*kind*/, int64_t /*value*/, const wchar_t* /*text*/) override {}

    void CreateChild(Ptr<IWorkProgress>& child, int64_t /*index*/, int64_t /*count*/,
                     const wchar_t* /*text*/) override
    {
        child = boost::make_shared<ShareRecorder>();
    }

    void CreateChildEx(Ptr<IWorkProgress>& child, int64_t done, int64_t total, int64_t size,
                       const wchar_t* /*text*/) override
    {
        shares.push_back({done, total, size});
        child = boost::make_shared<ShareRecorder>();
    }

    std::vector<std::array<int64_t, 3>> shares;
    bool cancelled = false;
    std::function<void()> onQuestion = [] {};
};

class ItemListSearch : public SearchFixture {
protected:
    Ptr<IContainerItem> Item(std::wstring_view file, std::string_view content = "needle") const
    {
        Ptr<IContainerItem> item;
        EXPECT_EQ(m_factory->GetItemForPath(tree.AddFile(file, content), item), S_OK);
        As<IContainerItemAttributes>(item)->SetResultSource(nullptr);
        return item;
    }

    /// The file as a host may hand it over: made without a moniker, with a token to reach it.
    Ptr<IContainerItem> WithoutMoniker(std::wstring_view file) const
    {
        const Ptr<IContainerItem> onDisk = Item(file);
        Ptr<IContainer> folder;
        Ptr<IAccessToken> token;
        TestExtractParms parms;
        EXPECT_EQ(m_factory->GetContainer(onDisk->GetMoniker(), folder, nullptr), S_OK);
        EXPECT_EQ(folder->GetAccessToken(onDisk, &token, &parms, nullptr), S_OK);
        Ptr<IContainerItem> item;
        EXPECT_EQ(m_factory->CreateItem(nullptr, ItemKind::kFile,
                                        As<IContainerFile>(onDisk)->GetAttributes(), nullptr, item),
                  S_OK);
        As<ITokenizableItem>(item)->SetAccessToken(token);
        return item;
    }

    static Ptr<IContainerItem> WithLines(const Ptr<IContainerItem>& item, bool contentFlag)
    {
        const auto stats = WENDLE::CreateSearchContentStats();
        stats->SetContentFlag(contentFlag);
        As<IContainerFile>(item)->SetLineList(boost::make_shared<NoLines>(), stats);
        return item;
    }

private:
    Ptr<IContainerFactory> m_factory = PATHMOORLIB::CreateContainerFactory();
};

TEST_F(ItemListSearch, ItemsAreGroupedByContainerAndKeepTheirTokens)
{
    const ItemVector items = {Item(L"b\\1"), Item(L"a\\2", "hay"), nullptr, Item(L"b\\3")};
    host.maxThreads = 0;
    ShareRecorder progress;
    EXPECT_EQ(host.SearchItems(items, &progress), S_OK);
    EXPECT_THAT(Searched(), ElementsAre(L"a\\2", L"b\\1", L"b\\3"));
    EXPECT_THAT(Results(), ElementsAre(L"b\\1", L"b\\3"));
    EXPECT_THAT(progress.shares, ElementsAre(ElementsAre(0, 4, 1), ElementsAre(1, 4, 2)));
    EXPECT_TRUE(As<ITokenizableItem>(items[1])->HasAccessToken());

    progress.cancelled = true;
    EXPECT_EQ(host.SearchItems(items, &progress), S_OK);
    EXPECT_EQ(Searched().size(), 3U);
}

TEST_F(ItemListSearch, ItemsWithLinesAreSearchedAgainOnlyWhenTheHostAsks)
{
    const ItemVector items = {Item(L"new"), WithLines(Item(L"partial"), false),
                              WithLines(Item(L"done"), true)};
    EXPECT_EQ(host.SearchItems(items), S_OK);
    EXPECT_THAT(Searched(), ElementsAre(L"new"));

    host.searched.Take();
    host.scheduledSearchFlag = true;
    EXPECT_EQ(host.SearchItems(items), S_OK);
    EXPECT_THAT(Searched(), UnorderedElementsAre(L"new", L"partial"));
}

/// Takes 20 ms to hand each item out.
struct SlowList final : IContainerItemTraversableList {
    int32_t GetCount() const override { return 100; }
    void ReleaseAt(int32_t /*index*/) override {}

    Ptr<IContainerItem> GetAt(int32_t /*index*/) const override
    {
        Clock::Advance(Milliseconds(20));
        ++taken;
        return nullptr;
    }

    mutable int taken = 0;
};

TEST_F(ItemListSearch, TheCollectionAsksForACancelEvery50MsHoweverQuickEachItemIs)
{
    const Clock::CManual clock;
    SlowList items;
    std::vector<int> askedAt;
    ShareRecorder progress;
    progress.onQuestion = [&] {
        if (askedAt.empty() || askedAt.back() != items.taken) {
            askedAt.push_back(items.taken);
        }
        progress.cancelled = items.taken > 4;
    };
    EXPECT_EQ(host.library->SearchItemList(&items, nullptr, &host, &host, &progress), S_OK);
    EXPECT_THAT(askedAt, ElementsAre(0, 3, 6));
    EXPECT_EQ(items.taken, 6);
}

TEST_F(ItemListSearch, AGroupWhoseContainerIsGoneIsSkipped)
{
    const auto moniker = PATHMOORLIB::CreateMoniker();
    moniker->AddPathEntry(MonikerEntryType::kFolder, tree.Root() + L'\\');
    moniker->AddPathEntry(MonikerEntryType::kComposite, L"gone.zip");
    Ptr<IContainerItem> lost;
    PATHMOORLIB::CreateContainerFactory()->CreateItem(
        moniker, ItemKind::kFile, As<IContainerFile>(Item(L"lost"))->GetAttributes(), nullptr,
        lost);

    EXPECT_EQ(host.SearchItems({lost, Item(L"z\\1")}), S_OK);
    EXPECT_THAT(Searched(), ElementsAre(L"z\\1"));
    EXPECT_EQ(log.Count(L"Unable to retrieve container: " + Folder(L"gone.zip")), 1U);
}

/// Holds the title of each file's log.
class CTitledLog final : public CTestLog, public IMasterLog {
public:
    void BeginItemLog(Ptr<IItemLog>& /*log*/, const std::wstring& title) override
    {
        titles.Add(title);
    }

    void EndItemLog(const Ptr<IItemLog>& /*log*/) override {}

    Recorded<std::wstring> titles;
};

TEST_F(ItemListSearch, AnItemWithoutAMonikerIsSearchedUnderItsNameAlone)
{
    const CTitledLog masterLog;
    host.maxThreads = 1;
    // Each file is searched only once the observer has heard where.
    CEvent told(CEvent::Kind::kManualReset);
    host.onCall = [&](std::string_view) {
        if (!host.locations.Get().empty()) {
            told.Set();
        }
        return S_OK;
    };
    host.onSearchItem = [&](const auto&, bool) { EXPECT_TRUE(told.Wait(kPatience)); };
    EXPECT_EQ(host.SearchItems({WithoutMoniker(L"a\\1"), Item(L"b\\2")}), S_OK);
    EXPECT_THAT(host.ResultPaths(), ElementsAre(L"1", tree.Path(L"b\\2")));
    EXPECT_THAT(masterLog.titles.Get(),
                ElementsAre(L"Searching 1", L"Searching " + tree.Path(L"b\\2")));
    EXPECT_THAT(host.locations.Get(),
                testing::Contains(testing::Field(&CNotifyParms::location, L"1")));
    EXPECT_THAT(masterLog.Texts(), IsEmpty());
}

TEST_F(ItemListSearch, ASearchByNameHasNothingToDoWithItems)
{
    host.searchType = SearchType::kNameOnly;
    EXPECT_EQ(host.SearchItems({Item(L"1")}), Result::kInvalidPath);
    EXPECT_EQ(log.Count(L"Searching contents of files failed"), 1U);
}

TEST_F(ItemListSearch, AnItemWhoseTokenIsNotWantedIsListedWithoutOne)
{
    const ItemVector items = {Item(L"wanted"), Item(L"unwanted")};
    host.searchType = SearchType::kTokenExtraction;
    host.wantsToken = [](const auto& item) { return NameOf(item) == L"wanted"; };
    EXPECT_EQ(host.SearchItems(items), S_OK);
    EXPECT_THAT(Results(), ElementsAre(L"unwanted", L"wanted"));
    EXPECT_TRUE(As<ITokenizableItem>(items[0])->HasAccessToken());
    EXPECT_FALSE(As<ITokenizableItem>(items[1])->HasAccessToken());
}

TEST_F(ItemListSearch, AStoredFailureCountsAsAFailedTokenAndEndsTheList)
{
    const ItemVector items = {Item(L"1"), Item(L"2"), Item(L"3")};
    PATHMOORLIB::CreateItemTokenList()->AddWithoutToken(items[1], E_ACCESSDENIED);
    host.searchType = SearchType::kTokenExtraction;
    EXPECT_EQ(host.SearchItems(items), E_ACCESSDENIED);
    EXPECT_THAT(Results(), ElementsAre(L"1"));
}

class DeferredSearch : public SearchFixture {
protected:
    DeferredSearch() { host.mode = ScheduleMode::kDeferred; }
};

TEST_F(DeferredSearch, FollowsTheHostsOrder)
{
    tree.AddFile(L"a\\small", "1");
    tree.AddFile(L"a\\large", "123");
    tree.AddFile(L"b\\medium", "12");
    host.maxThreads = 1;
    host.sortSpec = boost::make_shared<SortSpec>(SortColumn::kSize, true);
    EXPECT_EQ(SearchTree(), S_OK);
    EXPECT_THAT(Searched(), ElementsAre(L"a\\large", L"b\\medium", L"a\\small"));
}

TEST_F(DeferredSearch, ItsFailureIsLoggedAndTheSearchSucceeds)
{
    AddMatches({L"1"});
    host.onCall = ThrowAt("GetSortSpec");
    EXPECT_EQ(SearchTree(), S_OK);
    EXPECT_EQ(log.Count(L"Deferred search failed"), 1U);
}

TEST_F(DeferredSearch, AFailedSwitchLeavesNothingToBeSearchedAgain)
{
    AddMatches({L"1", L"2", L"a\\3", L"b\\4"});
    host.searchType = SearchType::kTokenExtraction;
    host.accept = [](const auto& item) { return !item.IsFolder(); };
    host.deferredLimit = 2;

    int switches = 0;
    host.onCall = [&, fail = ThrowAt("WantsItemToken")](std::string_view operation) {
        switches += operation == "SetOnePhaseSearch" ? 1 : 0;
        return fail(operation);
    };
    EXPECT_EQ(SearchTree(), S_OK);
    EXPECT_EQ(switches, 1);
    EXPECT_THAT(Results(), ElementsAre(L"b\\4"));
    EXPECT_EQ(log.Count(L"Checking deferred search still valid failed"), 1U);
}

}  // namespace
}  // namespace pathmoor::test
