#include <thread>

#include "containers/folder/folder_fixture.h"
#include "support/folder_link.h"
#include "support/link_file.h"

namespace pathmoor::test {
namespace {

using testing::EndsWith;

class Shortcut : public FolderFixture {
protected:
    Shortcut()
    {
        m_host.followShortcuts = true;
        m_host.followReparsePoints = true;
    }

    /// The container for the root's entry of that name, whatever that is.
    Ptr<IContainer> OpenShortcut(const std::wstring& name) const
    {
        return Resolve(*m_host.library, MonikerOf({{MonikerEntryType::kFolder, m_tree.Root()},
                                                   {MonikerEntryType::kShortcut, name}}));
    }

    static bool HasTarget(const Ptr<IContainerItem>& item)
    {
        return As<IContainerItemAttributes>(item)->GetExtraInfo() == L"00000001";
    }

    CTempTree m_elsewhere;
};

TEST_F(Shortcut, ToAFolderIsEnteredOnlyWhenFollowedAndRecursive)
{
    WriteShortcut(m_tree.Path(L"a.lnk"), m_elsewhere.Root(), true);
    m_host.searchShortcutTargets = true;
    const ItemVector children = m_host.List(Open(m_tree.Root()));
    ASSERT_EQ(children.size(), 2U);
    EXPECT_EQ(As<IContainer>(children[0])->GetName(), L"a.lnk");
    EXPECT_EQ(children[0]->GetMoniker()->GetPath(), m_tree.Path(L""));
    EXPECT_FALSE(HasTarget(children[1]));

    m_host.recursive = false;
    EXPECT_THAT(ListRoot(), ElementsAre(L"a.lnk"));
    m_host.recursive = true;
    m_host.followShortcuts = false;
    EXPECT_THAT(ListRoot(), ElementsAre(L"a.lnk"));
}

TEST_F(Shortcut, FoldersBehindItAreAddressedFromItsTarget)
{
    m_elsewhere.AddFile(LR"(sub\deep\file)", "deep");
    WriteShortcut(m_tree.Path(L"a.lnk"), m_elsewhere.Root(), true);
    const auto shortcut = OpenShortcut(L"a.lnk");

    const ItemVector files = Walk(shortcut);
    ASSERT_EQ(files.size(), 1U);
    EXPECT_THAT(files[0]->GetMoniker()->GetXml(),
                EndsWith(LR"(<mke t="5" k="">a.lnk</mke><mke t="1" k="">sub\deep\</mke></mk>)"));

    const auto deep = Resolve(*m_host.library, ThroughXml(files[0]->GetMoniker()));
    std::wstring target;
    std::wstring path;
    ASSERT_EQ(shortcut->GetSearchPath(target), S_OK);
    ASSERT_EQ(deep->GetSearchPath(path), S_OK);
    EXPECT_THAT(target, testing::StartsWith(LR"(\\?\)"));
    EXPECT_EQ(path, target + LR"(\sub\deep)");
    EXPECT_EQ(deep->GetParent(), shortcut);
    EXPECT_EQ(Read(files[0]), "deep");
}

TEST_F(Shortcut, ContentIsTheTargetsOnlyWhenTargetsAreSearched)
{
    WriteShortcut(m_tree.Path(L"a.LNK"), m_elsewhere.AddFile(L"target.txt", "target"), false);
    EXPECT_EQ(Read(Find(L"a.LNK")), ReadBytes(m_tree.Path(L"a.LNK")));

    m_host.searchShortcutTargets = true;
    for (const bool resolvedByListing : {true, false}) {
        m_host.followShortcuts = resolvedByListing;
        const auto item = Find(L"a.LNK");
        EXPECT_EQ(Read(item), "target");
        EXPECT_EQ(As<ITokenizableItem>(item)->GetAccessToken()->GetName(), L"target.txt");
        EXPECT_TRUE(HasTarget(item));
    }
}

TEST_F(Shortcut, WithoutAFileTargetIsReadItselfAndLosesItsMarker)
{
    m_tree.AddFile(L"damaged.lnk", "not a shortcut");
    WriteShortcut(m_tree.Path(L"dangling.lnk"), m_elsewhere.Path(L"gone"), false);
    WriteShortcut(m_tree.Path(L"folder.lnk"), m_elsewhere.Root(), true);
    m_host.followShortcuts = false;
    m_host.searchShortcutTargets = true;

    for (const wchar_t* name : {L"damaged.lnk", L"dangling.lnk", L"folder.lnk"}) {
        const auto item = Find(name);
        EXPECT_TRUE(HasTarget(item)) << name;
        EXPECT_EQ(Read(item), ReadBytes(m_tree.Path(name))) << name;
        EXPECT_FALSE(HasTarget(item)) << name;
    }
}

TEST_F(Shortcut, DamagedOneFailsItsStepAndTheListingGoesOn)
{
    m_tree.AddFile(L"damaged.lnk", "not a shortcut");
    m_tree.AddFile(L"other");
    EXPECT_THAT(ListRoot(), ElementsAre(L"damaged.lnk", L"other"));
    EXPECT_THAT(m_log.Texts(), ElementsAre(testing::HasSubstr(L"Loading link")));
}

TEST_F(Shortcut, ContainerWithoutAFolderBehindItFailsWithTheReason)
{
    m_tree.AddFile(L"damaged.lnk", "not a shortcut");
    WriteShortcut(m_tree.Path(L"dangling.lnk"), m_elsewhere.Path(L"gone"), true);
    WriteShortcut(m_tree.Path(L"file.lnk"), m_elsewhere.AddFile(L"file"), false);
    const struct {
        std::wstring name;
        HRESULT result;
        std::wstring step;
    } cases[] = {
        {L"missing.lnk", Result::kBadShortcutTarget,
         L"Getting attributes for link: " + m_tree.Path(L"missing.lnk")},
        {L"damaged.lnk", Result::kBadShortcutTarget,
         L"Retrieving path for short-cut (0x20): " + m_tree.Path(L"damaged.lnk")},
        {L"dangling.lnk", Result::kCannotOpenPath, L"Opening path: " + m_elsewhere.Path(L"gone")},
        {L"file.lnk", Result::kBadShortcutTarget, L"Checking shortcut attributes: "},
    };
    for (const auto& [name, result, step] : cases) {
        const auto shortcut = OpenShortcut(name);
        HRESULT hr = S_OK;
        m_host.List(shortcut, &hr);
        EXPECT_EQ(hr, result) << name;
        EXPECT_EQ(m_log.Count(step), 1U) << testing::PrintToString(m_log.Texts());
        EXPECT_TRUE(shortcut->IsAvailable());
    }
}

TEST_F(Shortcut, LoopThroughTwoShortcutsEnds)
{
    WriteShortcut(m_tree.Path(L"there.lnk"), m_elsewhere.Root(), true);
    WriteShortcut(m_elsewhere.Path(L"back.lnk"), m_tree.Root(), true);
    EXPECT_THAT(
        PathsOf(Walk(Open(m_tree.Root())), m_tree.Root()),
        ElementsAre(L"there.lnk", LR"(there.lnk\back.lnk)", LR"(there.lnk\back.lnk\there.lnk)"));
}

TEST_F(Shortcut, LinkToTheRootIsWalkedOnceAndOnlyWhenFollowed)
{
    m_tree.AddFile(LR"(sub\file)");
    if (!MakeFolderLink(m_tree.Path(LR"(sub\up)"), m_tree.Root())) {
        GTEST_SKIP() << kNoFolderLinks;
    }
    m_host.skipHiddenSystemReparsePoints = true;
    EXPECT_THAT(PathsOf(Walk(Open(m_tree.Root())), m_tree.Root()),
                ElementsAre(LR"(sub\file)", LR"(sub\up\sub\file)"));

    m_host.followReparsePoints = false;
    EXPECT_THAT(PathsOf(Walk(Open(m_tree.Root())), m_tree.Root()), ElementsAre(LR"(sub\file)"));
}

TEST_F(Shortcut, ThreadsResolveItsTargetAndItsItemsAtOnce)
{
    WriteShortcut(m_elsewhere.Path(L"inner.lnk"), m_elsewhere.AddFile(L"file", "content"), false);
    WriteShortcut(m_tree.Path(L"a.lnk"), m_elsewhere.Root(), true);
    const auto shortcut = OpenShortcut(L"a.lnk");
    const auto factory = PATHMOORLIB::CreateContainerFactory();

    ItemVector items(4);
    std::vector<std::jthread> threads;
    for (auto& item : items) {
        ASSERT_EQ(factory->CreateItemFromData(shortcut->GetMoniker(), ItemKind::kFile, L"inner.lnk",
                                              L"", 0, {}, {}, {}, 0, L"1", nullptr, nullptr, item),
                  S_OK);
    }
    for (const auto& item : items) {
        threads.emplace_back([&] {
            const CComApartment apartment;
            std::string content;
            EXPECT_EQ(ReadItem(shortcut, item, content), S_OK);
            EXPECT_EQ(content, "content");
        });
    }
    for (const auto& item : items) {
        EXPECT_EQ(As<IContainerItemAttributes>(item)->Clone()->GetExtraInfo(), L"00000001");
    }
}

}  // namespace
}  // namespace pathmoor::test
