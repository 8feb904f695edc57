#include "search/scheduler.h"

#include "containers/folder/container_dir.h"
#include "made_up_items.h"
#include "platform/event.h"
#include "search_fixture.h"

namespace pathmoor::test {
namespace {

class Scheduler : public testing::Test {
protected:
    Ptr<CScheduleContainer> Batch(int items, uint64_t bytes = 0) const
    {
        auto batch = boost::make_shared<CScheduleContainer>(folder);
        batch->GetItems().assign(items, MakeUpItem({.name = L"x"}));
        batch->byteTotal = bytes;
        return batch;
    }

    CTestLog log;
    CTestHost host;
    const Ptr<IContainer> folder = CreateRootDirContainer(L"C:\\a");
    Recorded<std::wstring> searched;
    Recorded<std::wstring> extracted;  ///< The names of each batch, joined.

    const ItemOperation search = [this](const auto&, const auto& item, bool) {
        searched.Add(NameOf(item));
        return S_OK;
    };

    const ExtractCallback extract = [this](const auto&, auto* items, auto*) {
        std::wstring names;
        for (int32_t i = 0; i < items->GetCount(); ++i) {
            names += NameOf(items->GetAt(i));
        }
        extracted.Add(names);
        return S_OK;
    };
};

TEST_F(Scheduler, ABatchEndsWithItsBlockItsContainerOrTheSearch)
{
    const Ptr<IContainer> other = CreateRootDirContainer(L"C:\\b");
    CSearchScheduler scheduler(&host, &host, 100, search, extract);
    scheduler.AddContainerItem(folder.get(), MakeUpItem({.name = L"a", .blockKey = 5}));
    scheduler.AddItem(MakeUpItem({.name = L"b", .blockKey = 5}));
    scheduler.AddItem(MakeUpItem({.name = L"c", .blockKey = 7}));
    scheduler.AddItem(MakeUpItem({.name = L"d"}));
    scheduler.AddItem(MakeUpItem({.name = L"e", .blockKey = 7}));
    scheduler.AddContainerItem(other.get(), MakeUpItem({.name = L"f", .blockKey = 7}));
    scheduler.Shutdown();

    EXPECT_THAT(extracted.Get(), ElementsAre(L"ab", L"c", L"e", L"f"));
    EXPECT_THAT(searched.Get(), testing::UnorderedElementsAre(L"a", L"b", L"c", L"d", L"e", L"f"));
}

TEST_F(Scheduler, AnItemWhoseBatchHasNoContainerIsLeftOutAlone)
{
    host.onCall = ThrowAt("GetCompositeContainer");
    CSearchScheduler scheduler(&host, &host, 100, search, extract);
    scheduler.SetCurrentContainer(folder);
    scheduler.AddItem(MakeUpItem({.name = L"a", .blockKey = 1}));
    scheduler.AddItem(MakeUpItem({.name = L"b", .blockKey = 1}));
    scheduler.Shutdown();
    EXPECT_THAT(searched.Get(), ElementsAre(L"b"));
    EXPECT_EQ(log.Count(L"The host gave up"), 1U);
}

TEST_F(Scheduler, AFullQueueStillTakesMoreOfItsNewestContainer)
{
    CSearchThread thread(&host, &host, search, 5);
    thread.Enqueue(Batch(4));
    EXPECT_TRUE(thread.CanAccept());
    thread.Enqueue(Batch(1));
    EXPECT_FALSE(thread.CanAccept());
    thread.QueueItem(folder, MakeUpItem({.name = L"x"}));

    thread.Stop();
    ASSERT_TRUE(thread.CreateThread());
    thread.StopAndWait();
    EXPECT_EQ(searched.Get().size(), 6U);
}

TEST_F(Scheduler, NobodyWaitsForAThreadThatACancelHasEnded)
{
    CSearchThread thread(&host, &host, search, 1);
    thread.Enqueue(Batch(1));
    host.cancelled = true;
    ASSERT_TRUE(thread.CreateThread());
    thread.Join();

    host.cancelled = false;
    thread.Enqueue(Batch(1));
    EXPECT_THAT(searched.Get(), IsEmpty());
}

TEST_F(Scheduler, TheExtractQueueTakesTenItemsWhateverItsLimit)
{
    CSearchThread next(&host, &host, search, 8);
    CExtractThread thread(&host, extract, next, 8, 0);
    thread.Enqueue(Batch(10));
    EXPECT_TRUE(thread.CanAccept());
    thread.Enqueue(Batch(1));
    EXPECT_FALSE(thread.CanAccept());
}

TEST_F(Scheduler, ExtractedBytesCountUntilTheyAreSearched)
{
    // The extract thread passes the first batch on, and is then held in the second.
    CEvent held(CEvent::Kind::kManualReset);
    CEvent released(CEvent::Kind::kManualReset);
    const auto hold = [&](const auto&, IContainerItemTraversableList* items, auto*) {
        if (items->GetCount() == 2) {
            held.Set();
            EXPECT_TRUE(released.Wait(kPatience));
        }
        return S_OK;
    };
    CSearchThread next(&host, &host, search, 100);
    CExtractThread thread(&host, hold, next, 100, 1000);
    ASSERT_TRUE(thread.CreateThread());
    thread.Enqueue(Batch(1, 1001));
    thread.Enqueue(Batch(2));
    ASSERT_TRUE(held.Wait(kPatience));
    thread.Enqueue(Batch(11));
    EXPECT_FALSE(thread.CanAccept());

    EXPECT_TRUE(next.CreateThread());
    next.StopAndWait();
    EXPECT_TRUE(thread.CanAccept());
    released.Set();
}

}  // namespace
}  // namespace pathmoor::test
