// Whole searches through composite files, in every schedule mode.

#include <set>

#include "composite_fixture.h"

namespace pathmoor::test {
namespace {

class CompositeSearch : public CompositeTest, public testing::WithParamInterface<ScheduleMode> {
protected:
    CompositeSearch() : CompositeTest(Loading::kFromLibrary) { host.mode = GetParam(); }

    Texts Search()
    {
        host.results.Clear();
        // Without a fresh factory, a further round could be given containers that are already
        // open, made with the interfaces of the round before.
        host.library->ResetContainerFactory();
        EXPECT_EQ(host.Search(host.inclusions.empty() ? tree.Root() : L""), S_OK);
        return host.ResultPaths(tree.Root());
    }

    /// Members "0" and up, of which every tenth holds the needle.
    static ScriptedFile Numbered(int count, const std::function<void(int, ScriptedMember&)>& adjust)
    {
        ScriptedFile file;
        for (int i = 0; i < count; ++i) {
            // Counting starts at 0, which is itself a hit: 200 members give 20 hits, 300 give 30.
            file.members.push_back({std::to_wstring(i), i % 10 == 0 ? "needle" : "hay"});
            adjust(i, file.members.back());
        }
        return file;
    }
};

INSTANTIATE_TEST_SUITE_P(, CompositeSearch, testing::ValuesIn(kAllModes));

TEST_P(CompositeSearch, FindsTheSameMembersWhateverTheExtensionOffers)
{
    // Builds one level of nesting: hit.txt and text.txt match, miss.txt doesn't, and in.box leads
    // a level down if nested content is given. The shared block key 0 puts all members of a level
    // in one block.
    const auto level = [](const char* nested) {
        ScriptedFile file{
            {{L"hit.txt", "a needle"}, {L"miss.txt", "hay"}, {L"text.txt", "needle"}}};
        file.members[2].flags = CompositeItemFlags::kExtractToMemory;
        if (nested) {
            file.members.push_back({L"in.box", nested});
        }
        for (ScriptedMember& member : file.members) {
            member.blockKey = 0;
        }
        return file;
    };
    // The contents that stand for nested files hold the needle themselves. A nested file searched
    // as bytes would therefore show up as a hit on in.box, which the expected list doesn't have.
    script.files["needle 3"] = level(nullptr);
    script.files["needle 2"] = level("needle 3");
    AddBox("a.box", level("needle 2"));
    tree.AddFile(L"plain.txt", "needle");

    script.interfaces = {IID_IExtCompositeItemInfo};
    for (const IID& further :
         {IID_IExtCompositeProgress, IID_IExtCompositeBatchExtract, IID_IExtCompositeExtractResults,
          IID_IExtCompositeFolders, IID_IExtCompositeStreamExtract, IID_IExtCompositeStreamOpen}) {
        // Interfaces add up from round to round: the first has item info and progress, the last
        // all seven. The hits must stay the same and nothing may be reported in any round.
        script.interfaces.push_back(further);
        EXPECT_THAT(
            Search(),
            ElementsAre(L"a.box\\hit.txt", L"a.box\\in.box\\hit.txt",
                        L"a.box\\in.box\\in.box\\hit.txt", L"a.box\\in.box\\in.box\\text.txt",
                        L"a.box\\in.box\\text.txt", L"a.box\\text.txt", L"plain.txt"));
        EXPECT_THAT(log.Texts(), IsEmpty());
    }
}

TEST_P(CompositeSearch, ManyFoldersWithoutBlockKeysPassThroughAQueueOfOne)
{
    // Five members share a folder, so members 0 to 199 fill folders 0 to 39, and the 20 hits fall
    // in the 20 folders with even numbers.
    ScriptedFile file = Numbered(
        200, [](int i, ScriptedMember& member) { member.folder = std::to_wstring(i / 5); });
    for (int i = 0; i < 40; ++i) {
        file.folders.push_back({L"f" + std::to_wstring(i), std::to_wstring(i)});
    }
    script.interfaces = {IID_IExtCompositeFolders};
    AddBox("a.box", file);
    host.deferredLimit = 1;
    EXPECT_EQ(Search().size(), 20U);
    EXPECT_THAT(host.unreadable.Get(), IsEmpty());
}

TEST_P(CompositeSearch, EachBlockIsExtractedInOneCallAndOnlyHitsKeepTheirFiles)
{
    script.interfaces = {IID_IExtCompositeBatchExtract, IID_IExtCompositeExtractResults};
    // Members 0-99, 100-199 and 200-299 form three blocks, hence three extract calls. 110 would be
    // one of 30 hits but fails to be written, so 29 results and 29 temporary files remain and 110
    // is listed as unreadable.
    AddBox("a.box",
           Numbered(300, [](int i, ScriptedMember& member) { member.blockKey = i / 100; }));
    Fail("WriteMember", L"110");
    EXPECT_EQ(Search().size(), 29U);
    EXPECT_EQ(TakeCalls(L"Extract").size(), 3U);
    EXPECT_THAT(host.unreadable.Get(), ElementsAre(tree.Path(L"a.box\\110")));
    EXPECT_EQ(TempFiles().size(), 29U);
}

TEST_P(CompositeSearch, AFileThatDoesNotOpenIsSearchedAsBytesWithAWarning)
{
    // No scripted file is registered for the content needle, so neither box opens and the bytes
    // themselves are searched. The set below absorbs repeated notices for the same file.
    tree.AddFile(L"broken.box", "needle");
    AddBox("a.box", {{{L"broken.box", "needle"}}});
    EXPECT_THAT(Search(), ElementsAre(L"a.box\\broken.box", L"broken.box"));
    std::set<std::wstring> warned;
    for (const auto& file : host.notifiedItems.Get()) {
        EXPECT_NE(file->GetContentStats()->GetNotification(), nullptr);
        warned.insert(PathOf(As<IContainerItem>(file)));
    }
    EXPECT_THAT(warned, ElementsAre(tree.Path(L"a.box\\broken.box"), tree.Path(L"broken.box")));
}

TEST_P(CompositeSearch, AFileThatBreaksOffIsSearchedAsFarAsItGoes)
{
    script.interfaces = {IID_IExtCompositeBatchExtract};
    AddBox("a.box", Numbered(30, [](int /*i*/, ScriptedMember& member) { member.blockKey = 0; }));
    // The walk ends at member 15, so 0 and 10 are found, while 20, which would match, isn't
    // reached.
    Fail("GetBlockKey", L"15");
    EXPECT_THAT(Search(), ElementsAre(L"a.box\\0", L"a.box\\10"));
    EXPECT_GE(log.Count(L"Trying to traverse list"), 1U);
}

TEST_P(CompositeSearch, ACancelIsSeenInsideABatch)
{
    script.interfaces = {IID_IExtCompositeBatchExtract, IID_IExtCompositeProgress};
    AddBox("a.box", Numbered(50, [](int /*i*/, ScriptedMember& member) { member.blockKey = 0; }));
    script.onCall = [&](const ScriptedCall& call) {
        if (call.name == "WriteMember") {
            host.cancelled = true;
        }
        return S_OK;
    };
    // Member 0 holds the needle and still yields no result: the cancel set while it is written
    // stops the search, and none of the other 49 members in the block is written.
    EXPECT_THAT(Search(), IsEmpty());
    EXPECT_EQ(TakeCalls(L"WriteMember").size(), 1U);
}

}  // namespace
}  // namespace pathmoor::test
