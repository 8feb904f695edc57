#include "platform/clock.h"
#include "search_fixture.h"

namespace pathmoor::test {
namespace {

using Walk = SearchFixture;
using WalkInEveryMode = EveryModeFixture;
PATHMOOR_IN_EVERY_MODE(WalkInEveryMode);

TEST_F(Walk, GoesDepthFirstByNameIgnoringCase)
{
    AddMatches({L"b\\1", L"A\\z\\2", L"C\\3"});
    host.searchType = SearchType::kNameOnly;
    EXPECT_EQ(SearchTree(), S_OK);

    std::vector<std::wstring> visited;
    for (const CNotifyParms& parms : host.locations.Get()) {
        EXPECT_EQ(parms.phase, SearchPhase::kWalking);
        visited.push_back(parms.location);
    }
    EXPECT_THAT(visited, ElementsAre(tree.Root() + L'\\', Folder(L"A"), Folder(L"A\\z"),
                                     Folder(L"b"), Folder(L"C")));
}

TEST_F(Walk, AContainerBeyondTheDepthLimitFailsAlone)
{
    AddMatches({L"a\\1", L"a\\deep\\2", L"b\\3"});
    host.maxDepth = 2;
    EXPECT_EQ(SearchTree(), S_OK);
    EXPECT_THAT(Results(), ElementsAre(L"a\\1", L"b\\3"));
    const std::wstring text = L"Path exceeds max depth: " + Folder(L"a\\deep");
    EXPECT_THAT(host.messages.Get(), ElementsAre(Message{MessageKind::kError, text}));
    EXPECT_THAT(log.Texts(), ElementsAre(text));
}

TEST_F(Walk, AFolderThatHasVanishedIsReported)
{
    AddMatches({L"b\\1"});
    const std::wstring gone = tree.AddFolder(L"a");
    host.inScope = [&](const auto& container) {
        return container->GetName() != L"a" || RemoveDirectoryW(gone.c_str());
    };
    EXPECT_EQ(SearchTree(), S_OK);
    EXPECT_THAT(Results(), ElementsAre(L"b\\1"));
    EXPECT_THAT(host.messages.Get(), ElementsAre(Message{MessageKind::kError, Folder(L"a")}));
}

TEST_P(WalkInEveryMode, WhatAFailedListingDeliveredIsStillSearched)
{
    AddMatches({L"1", L"2", L"a\\3", L"b\\4"});
    // Whichever entry of the root comes last breaks the listing.
    int entries = 0;
    std::wstring lost;
    host.accept = [&](const IContainerItemAttributes& item) {
        if (++entries == 4) {
            lost = item.GetName();
            throw std::runtime_error("The host gave up");
        }
        return true;
    };
    EXPECT_EQ(SearchTree(), S_OK);

    std::vector<std::wstring> expected = {L"1", L"2", L"a\\3", L"b\\4"};
    std::erase_if(expected, [&](const std::wstring& path) { return path.starts_with(lost); });
    EXPECT_EQ(Results(), expected);
    EXPECT_EQ(log.Count(L"Trying to traverse list failed"), 1U);
    EXPECT_THAT(host.messages.Get(),
                ElementsAre(Message{MessageKind::kError, tree.Root() + L'\\'}));
}

TEST_P(WalkInEveryMode, ACancelStopsItBeforeTheNextContainer)
{
    AddMatches({L"a\\1", L"b\\2"});
    std::vector<std::wstring> entered;
    host.inScope = [&](const auto& container) {
        entered.push_back(container->GetName());
        host.cancelled = container->GetName() == L"a";
        return true;
    };
    EXPECT_EQ(SearchTree(), S_OK);
    EXPECT_THAT(entered, ElementsAre(testing::_, L"a"));
    EXPECT_THAT(Searched(), IsEmpty());
}

TEST_P(WalkInEveryMode, NeedsNoResultList)
{
    AddMatches({L"a\\1"});
    for (const auto type :
         {SearchType::kNameOnly, SearchType::kContent, SearchType::kTokenExtraction}) {
        CTestHost other;
        other.mode = GetParam();
        other.searchType = type;
        other.inclusions = {Location(tree.Root())};
        EXPECT_EQ(other.library->Search(nullptr, &other, &other, &other), S_OK);
        EXPECT_EQ(other.searched.Get().size(), type == SearchType::kContent ? 1U : 0U);
    }
    EXPECT_THAT(log.Texts(), IsEmpty());
}

TEST_F(Walk, ADeferredSearchTurnsImmediateAtTheContainerAfterItsLimitAndStaysSo)
{
    AddMatches({L"1", L"a\\2", L"a\\3", L"a\\4", L"b\\5", L"c\\6"});
    // Whatever the host says of its mode after the switch, no file is left unsearched.
    for (const ScheduleMode answer : kAllModes) {
        CTestHost other;
        other.mode = ScheduleMode::kDeferred;
        other.onePhaseMode = answer;
        other.deferredLimit = 3;
        other.immediateSearchFlag = true;
        Recorded<std::wstring> searchedImmediately;
        other.onSearchItem = [&](const auto& item, bool flag) {
            if (flag) {
                searchedImmediately.Add(NameOf(item));
            }
        };
        EXPECT_EQ(other.Search(tree.Root()), S_OK);
        EXPECT_EQ(other.ResultPaths().size(), 6U);
        EXPECT_THAT(searchedImmediately.Get(), testing::UnorderedElementsAre(L"5", L"6"));
        EXPECT_EQ(other.progress.Get().back().scheduleMode, ScheduleMode::kImmediate);
    }
    EXPECT_THAT(log.Texts(), IsEmpty());
}

TEST_F(Walk, ProgressIsCountedAtOnceAndSentEveryTenthOfASecond)
{
    AddMatches({L"1", L"2", L"3", L"4", L"5"});
    host.searchType = SearchType::kNameOnly;
    const Clock::CManual clock;
    host.accept = [](const auto&) {
        Clock::Advance(Milliseconds(40));
        return true;
    };
    EXPECT_EQ(SearchTree(), S_OK);

    // As the listing begins, 120 ms later, and at its end.
    std::vector<uint64_t> counts;
    for (const CNotifyParmsFileProgress& parms : host.progress.Get()) {
        counts.push_back(parms.foundCount);
        EXPECT_EQ(parms.foundBytes, parms.foundCount * 6);
        EXPECT_EQ(parms.filesInContentSearch, 0U);
        EXPECT_TRUE(parms.listing);
    }
    EXPECT_THAT(counts, ElementsAre(0, testing::AnyOf(2U, 3U), 5));
}

TEST_F(Walk, EachSearchedFileIsReported)
{
    tree.AddFile(L"a\\1", "12");
    tree.AddFile(L"b\\2", "345");
    host.mode = ScheduleMode::kDeferred;
    host.maxThreads = 1;
    EXPECT_EQ(SearchTree(), S_OK);

    const CNotifyParmsFileProgress last = host.progress.Get().back();
    EXPECT_THAT(last, testing::Truly([](const auto& parms) {
                    return parms.foundCount == 2 && parms.foundBytes == 5 &&
                           parms.searchedCount == 2 && parms.searchedBytes == 5 &&
                           parms.firstHostCount == 1 && parms.secondHostCount == 2 &&
                           parms.filesInContentSearch == 1 && !parms.listing;
                }));
    EXPECT_EQ(host.finishedFiles, 2);
}

}  // namespace
}  // namespace pathmoor::test
