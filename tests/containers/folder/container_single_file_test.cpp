#include "containers/folder/container_dir.h"
#include "containers/folder/folder_fixture.h"
#include "support/link_file.h"
#include "support/scripted_interpreter.h"

namespace pathmoor::test {
namespace {

class FileSearchRoot : public FolderFixture {
protected:
    /// Null when the file yields no root.
    Ptr<IContainer> RootFor(const std::wstring& name, bool includeFile, HRESULT expected = S_OK)
    {
        CTestList roots;
        EXPECT_EQ(CreateRootDirContainer(m_tree.Root())
                      ->CreateFileSearchRoot(name, m_host.library, &roots, includeFile, &m_host),
                  expected);
        EXPECT_LE(roots.GetCount(), 1);
        return roots.GetCount() == 0 ? nullptr : As<IContainer>(roots.GetAt(0));
    }

    MonikerEntryType TypeOfRootFor(const std::wstring& name)
    {
        return RootFor(name, true)->GetMoniker()->GetLastEntry()->GetType();
    }

    const CScriptedInterpreter m_interpreter;
};

TEST_F(FileSearchRoot, ListsItsOneFileWhenTheManagerWantsIt)
{
    const std::wstring path = m_tree.AddFile(L"a.txt", "content");
    m_tree.AddFile(L"other");
    const auto root = RootFor(L"a.txt", true);
    ASSERT_TRUE(root);

    std::wstring searchPath;
    EXPECT_EQ(root->GetSearchPath(searchPath), S_OK);
    EXPECT_EQ(searchPath, path);
    EXPECT_EQ(root->GetParent(), nullptr);

    const ItemVector items = m_host.List(root);
    ASSERT_THAT(PathsOf(items), ElementsAre(path));
    std::string content;
    EXPECT_EQ(ReadItem(root, items[0], content), S_OK);
    EXPECT_EQ(content, "content");

    m_host.accept = [](const IContainerItemAttributes&) { return false; };
    EXPECT_THAT(m_host.List(root), IsEmpty());
}

TEST_F(FileSearchRoot, NoneForAFileThatIsMissingOrNotIncluded)
{
    m_tree.AddFile(L"a.txt");
    EXPECT_FALSE(RootFor(L"a.txt", false));
    EXPECT_FALSE(RootFor(L"gone", true, Result::kNotFound));
    EXPECT_THAT(m_log.Texts(), ElementsAre(testing::HasSubstr(L"Getting file attributes")));
}

TEST_F(FileSearchRoot, IsTheShortcutOnlyWhenThatIsFollowedToAFolder)
{
    WriteShortcut(m_tree.Path(L"folder.lnk"), m_tree.AddFolder(L"sub"), true);
    WriteShortcut(m_tree.Path(L"file.lnk"), m_tree.AddFile(L"file"), false);
    EXPECT_EQ(TypeOfRootFor(L"folder.lnk"), MonikerEntryType::kNoContainer);

    m_host.followShortcuts = true;
    EXPECT_EQ(TypeOfRootFor(L"folder.lnk"), MonikerEntryType::kShortcut);
    EXPECT_EQ(TypeOfRootFor(L"file.lnk"), MonikerEntryType::kNoContainer);
}

TEST_F(FileSearchRoot, OfACompositeFileIsItsBookmarkWhichLeavesOutTheFileThatWasNamed)
{
    m_interpreter.script->files = {{"packed", {.members = {{L"member", "content"}}}}};
    m_interpreter.Register(*m_host.library, L"zip");
    m_tree.AddFile(L"a.zip", "packed");
    const auto listRoot = [&](bool includeFile) {
        const auto root = RootFor(L"a.zip", includeFile);
        EXPECT_TRUE(As<IContainerBookmark>(root));
        return PathsOf(m_host.List(root), m_tree.Root());
    };

    EXPECT_THAT(listRoot(true), ElementsAre(LR"(a.zip\member)"));
    EXPECT_THAT(listRoot(false), ElementsAre(L"a.zip", LR"(a.zip\member)"));
}

TEST_F(FileSearchRoot, TokenListIsEmptiedAndTakesOnlyTheFirstItem)
{
    const std::wstring path = m_tree.AddFile(L"a");
    m_tree.AddFile(L"b");
    const auto root = RootFor(L"a", true);
    const auto tokens = PATHMOORLIB::CreateItemTokenList();
    tokens->AddWithoutToken(Find(L"b"), E_FAIL);
    TestExtractParms parms;

    EXPECT_EQ(root->GetAccessTokens({Find(L"a"), Find(L"b")}, tokens.get(), &parms, nullptr), S_OK);
    ASSERT_EQ(tokens->GetCount(), 1);
    EXPECT_EQ(tokens->GetAt(0)->GetToken()->GetPath(), path);

    EXPECT_EQ(root->GetAccessTokens({As<IContainerItem>(root)}, tokens.get(), &parms, nullptr),
              E_FAIL);
    EXPECT_THAT(m_log.Texts(), IsEmpty());
}

}  // namespace
}  // namespace pathmoor::test
