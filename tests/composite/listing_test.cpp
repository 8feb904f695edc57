/*
 * Lists scripted composite files and checks which sub folders, members and nested files come back,
 * in what order, and with what result when the walk breaks off. The fixture opens one small file
 * with folders and keeps its root container. The tests steer the walk through the host's callbacks
 * or the script's onCall, which have to be set before the listing they are meant for. The last
 * test passes a sink of its own instead of using the host's list.
 */
#include <future>

#include "composite_fixture.h"

namespace pathmoor::test {
namespace {

class Listing : public CompositeTest {
protected:
    Listing()
    {
        // in.txt lies in the folder with key 1, which is one; deep has key 3 and parent 1, so it
        // lies there too. The root itself holds a.txt and b.txt.
        script.interfaces = {IID_IExtCompositeFolders, IID_IExtCompositeBatchExtract};
        root = OpenBox({{{L"a.txt"}, {L"b.txt"}, {L"in.txt", "", {}, L"1"}},
                        {{L"one", L"1"}, {L"two", L"2"}, {L"deep", L"3", L"1"}}});
    }

    void TearDown() override
    {
        // A fixture's members outlive TearDown, so without this the root would still be open while
        // the base class's TearDown runs.
        root.reset();
        CompositeTest::TearDown();
    }

    Ptr<IContainer> root;
};

TEST_F(Listing, GivesSubFoldersAndThenMembers)
{
    const ItemVector top = host.List(root);
    ASSERT_THAT(NamesOf(top), ElementsAre(L"one", L"two", L"a.txt", L"b.txt"));
    EXPECT_EQ(top[2]->GetMoniker(), root->GetMoniker());

    const ItemVector below = host.List(As<IContainer>(top[0]));
    ASSERT_THAT(NamesOf(below), ElementsAre(L"one\\deep", L"in.txt"));
    EXPECT_THAT(PathsOf(below, tree.Root()),
                ElementsAre(L"a.box\\one\\deep\\", L"a.box\\one\\in.txt"));
    EXPECT_EQ(As<IContainer>(below[0])->GetMoniker()->GetCount(), root->GetMoniker()->GetCount());
    EXPECT_EQ(below[0]->GetItemType(), ItemKind::kCompositeContainer);
}

TEST_F(Listing, GivesMembersOfAnUnwantedFolderOnlyForALocationThatNoSubFolderCovers)
{
    // The root's own path is refused, but the folder one may be entered. A location in one is
    // covered by that folder, so the root's members are left out; two may not be entered, so a
    // location there brings them in.
    host.traversable = [](const std::wstring& path, bool /*isFolder*/, bool isOwnPath) {
        return !isOwnPath && path.ends_with(L"one");
    };
    host.matchingPaths = {Location(root->GetMoniker()->GetPath() + L"one")};
    EXPECT_THAT(NamesOf(host.List(root)), ElementsAre(L"one"));
    host.matchingPaths.push_back(Location(root->GetMoniker()->GetPath() + L"two"));
    EXPECT_THAT(NamesOf(host.List(root)), ElementsAre(L"one", L"a.txt", L"b.txt"));
}

TEST_F(Listing, ANestedFileIsABookmarkUnlessItIsFlaggedOrNotToBeEntered)
{
    const auto box = OpenBox({{{L"unwanted.box"},
                               {.path = L"flagged.box", .flags = CompositeItemFlags::kNotNested},
                               {L"closed.box"},
                               {L"unwanted.txt"}}},
                             "b.box");
    // Refusal by accept drops unwanted.txt but not unwanted.box, which is still listed as a
    // container to enter: its path ends in a backslash.
    host.accept = [](const auto& item) { return !item.GetName().starts_with(L"unwanted"); };
    host.traversable = [](const std::wstring& path, bool /*isFolder*/, bool /*isOwnPath*/) {
        return !path.ends_with(L"closed.box");
    };
    EXPECT_THAT(PathsOf(host.List(box), tree.Root()),
                ElementsAre(L"b.box\\closed.box", L"b.box\\flagged.box", L"b.box\\unwanted.box\\"));
}

TEST_F(Listing, AFailureOfTheExtensionIsReturnedAfterWhatWasListed)
{
    // The step is the adapter's report; a folder's selection is reported by the folder alone.
    const std::tuple<std::string_view, int, Texts, const wchar_t*> cases[] = {
        {"SelectFolder", 1, {}, nullptr},
        {"GetNextFolder", 2, {L"one"}, L"Getting next folder"},
        {"SelectFolder", 2, {L"one", L"two"}, nullptr},
        {"GetNextFileInfo", 2, {L"one", L"two", L"a.txt"}, L"Getting next file info"},
        {"GetBlockKey", 2, {L"one", L"two", L"a.txt"}, L"Getting extended file info"},
        {"GetItemFlags", 2, {L"one", L"two", L"a.txt"}, L"Getting extract to memory information"},
    };
    for (const auto& [name, nth, listed, step] : cases) {
        // The counter belongs to the closure and starts anew for each row. With 2, the first
        // matching call takes it to 1 and passes, the second takes it to 0 and fails; calls of
        // other names don't count.
        script.onCall = [failing = name, left = nth](const ScriptedCall& call) mutable {
            return call.name == failing && --left == 0 ? kScriptedFailure : S_OK;
        };
        log.reports.Take();
        HRESULT hr = S_OK;
        EXPECT_EQ(NamesOf(host.List(root, &hr)), listed) << name;
        EXPECT_EQ(hr, kScriptedFailure) << name;
        if (step) {
            EXPECT_EQ(log.Count(step), 1U) << name;
        }
    }
}

TEST_F(Listing, WhatWasListedIsDeliveredWhenTheManagerStopsOrThrows)
{
    // The assignment also yields true, so a.txt is accepted and the cancel takes effect before
    // b.txt.
    host.accept = [&](const auto& /*item*/) { return host.cancelled = true; };
    EXPECT_THAT(NamesOf(host.List(root)), ElementsAre(L"one", L"two", L"a.txt"));

    host.cancelled = false;
    // Sub folders aren't put to accept, or the throw would already come at one.
    host.accept = [](const auto& item) {
        return item.GetName() == L"a.txt" ? true : throw std::runtime_error("host");
    };
    HRESULT hr = S_OK;
    EXPECT_THAT(NamesOf(host.List(root, &hr)), ElementsAre(L"one", L"two", L"a.txt"));
    EXPECT_EQ(hr, Result::kStdException);
}

TEST_F(Listing, TheSinkMayWaitForAnotherThreadThatUsesTheFile)
{
    struct WaitingSink final : IContainerItemList {
        void AddContainerItem(IContainer* container, const Ptr<IContainerItem>& item) override
        {
            if (!As<IContainer>(item)) {
                reads.push_back(
                    std::async(std::launch::async, [folder = container->GetSelf(), item] {
                        std::string content;
                        return ReadItem(folder, item, content);
                    }));
                // If the listing held the file's lock while it delivers, the reading thread could
                // not finish and this wait would run out.
                EXPECT_EQ(reads.back().wait_for(std::chrono::seconds(10)),
                          std::future_status::ready);
            }
        }
        void AddItem(const Ptr<IContainerItem>& /*item*/) override { ADD_FAILURE(); }
        void Clear() override { ADD_FAILURE(); }

        std::vector<std::future<HRESULT>> reads;
    } sink;
    EXPECT_EQ(root->EnumerateItems(&sink, &host, host.library), S_OK);
    EXPECT_EQ(sink.reads.size(), 2U);
}

}  // namespace
}  // namespace pathmoor::test
