#include "containers/folder/folder_fixture.h"
#include "support/folder_link.h"

namespace pathmoor::test {
namespace {

using Folder = FolderFixture;

TEST_F(Folder, StoredMonikerLeadsBackToTheContentOfEveryFile)
{
    m_tree.AddFile(L"top.txt", "top");
    m_tree.AddFile(LR"(a & b\it's\deep.txt)", "deep");
    m_tree.AddFolder(L"empty");

    EXPECT_THAT(ReadAllAfterStoring(m_tree.Root()), UnorderedElementsAre("top", "deep"));
    EXPECT_THAT(m_log.Texts(), IsEmpty());
}

TEST_F(Folder, ManagerDecidesBetweenContainerAndFoundFolder)
{
    m_tree.AddFolder(L"sub");
    const ItemVector both = m_host.List(Open(m_tree.Root()));
    ASSERT_EQ(both.size(), 2U);
    EXPECT_EQ(both[0]->GetItemType(), ItemKind::kContainer);
    EXPECT_EQ(both[1]->GetItemType(), ItemKind::kFoundFolder);

    m_tree.AddFile(L"file");
    m_host.recursive = false;
    EXPECT_THAT(ListRoot(), ElementsAre(L"file", L"sub"));

    m_host.recursive = true;
    m_host.accept = [](const IContainerItemAttributes&) { return false; };
    EXPECT_THAT(ListRoot(), ElementsAre(L"sub\\"));
}

TEST_F(Folder, SubFolderExtendsTheLastEntryAndHangsFromNothing)
{
    m_tree.AddFolder(L"sub");
    const auto sub = As<IContainer>(Find(L"sub\\"));

    std::wstring path;
    EXPECT_EQ(sub->GetSearchPath(path), S_OK);
    EXPECT_EQ(path, m_tree.Path(L"sub\\"));
    EXPECT_EQ(sub->GetName(), L"sub");
    EXPECT_EQ(sub->GetMoniker()->GetCount(), 1);
    EXPECT_EQ(As<IContainerItem>(sub)->GetMoniker()->GetCount(), 0);
    EXPECT_EQ(sub->GetParent(), nullptr);
    EXPECT_TRUE(sub->IsAvailable());
    EXPECT_EQ(Open(m_tree.Path(L"sub"))->GetName(), L"sub");
}

TEST_F(Folder, HostIsAskedInOrderAndAboutStoppingAfterEveryEntry)
{
    m_tree.AddFile(L"only");
    std::vector<std::string_view> calls;
    m_host.onCall = [&](std::string_view call) {
        calls.push_back(call);
        return S_OK;
    };
    ListRoot();

    // The two dot entries may come anywhere in the listing.
    EXPECT_EQ(std::erase(calls, "ShouldStop"), 3U);
    EXPECT_THAT(calls, ElementsAre("FollowShortcuts", "SearchShortcutTargets", "IsRecursive",
                                   "AcceptItem", "GetResultSource"));
}

TEST_F(Folder, ListingEndsWithTheEntryAtWhichTheManagerStops)
{
    m_tree.AddFile(L"a");
    m_tree.AddFile(L"b");
    m_host.accept = [&](const IContainerItemAttributes&) { return m_host.cancelled = true; };
    EXPECT_EQ(ListRoot().size(), 1U);
}

TEST_F(Folder, HostThatThrowsFailsTheListing)
{
    m_tree.AddFile(L"a");
    m_host.accept = [](const IContainerItemAttributes&) -> bool { throw std::logic_error("no"); };
    HRESULT hr = S_OK;
    m_host.List(Open(m_tree.Root()), &hr);
    EXPECT_EQ(hr, Result::kStdException);
    EXPECT_EQ(m_log.Count(L"ContainerDir"), 1U);
}

TEST_F(Folder, MissingFolderIsEmptyButNotAvailable)
{
    const auto missing = Open(m_tree.Path(L"missing"));
    EXPECT_THAT(m_host.List(missing), IsEmpty());
    EXPECT_THAT(m_log.Texts(), IsEmpty());

    EXPECT_FALSE(missing->IsAvailable());
    EXPECT_THAT(m_log.Texts(), ElementsAre(L"Unable to read attributes for: " +
                                           m_tree.Path(L"missing\\") + L". Err: 2"));
    EXPECT_FALSE(Open(m_tree.AddFile(L"file"))->IsAvailable());
}

TEST_F(Folder, EmptyPathIsTheRootOfTheDriveAndNotTheCurrentFolder)
{
    std::wstring path;
    EXPECT_EQ(Open(L"")->GetSearchPath(path), S_OK);
    EXPECT_EQ(path, L"\\");
}

TEST_F(Folder, MissingChildIsReportedWithItsPath)
{
    Ptr<IContainerItemAttributes> attributes;
    EXPECT_EQ(Open(m_tree.Root())->GetItemAttributes(L"gone", attributes), E_FAIL);
    EXPECT_THAT(m_log.Texts(),
                ElementsAre(L"Unable to load file attributes for: " + m_tree.Path(L"gone")));
}

TEST_F(Folder, MemoryEstimateCountsTheNameAsWindowsHoldsIt)
{
    // Forty bytes, and two for each UTF-16 unit of the name.
    const std::vector<std::pair<std::wstring, uint64_t>> cases = {
        {L"abc", 46}, {L"\U0001F600", 44}, {L"a\U0001F600\u00E9", 48}};
    for (const auto& [name, size] : cases) {
        m_tree.AddFile(name);
        EXPECT_EQ(As<IContainerFile>(Find(name))->GetAttributes()->GetMemorySize(), size);
    }
}

TEST_F(Folder, TokenIsTheFileItselfAndIsMadeOnce)
{
    const std::wstring path = m_tree.AddFile(L"a.txt");
    const auto item = Find(L"a.txt");
    const auto folder = Open(m_tree.Root());
    TestExtractParms parms;
    ASSERT_EQ(folder->GetAccessToken(item, nullptr, &parms, nullptr), S_OK);
    const Ptr<IAccessToken> stored = As<ITokenizableItem>(item)->GetAccessToken();

    Ptr<IAccessToken> token;
    ASSERT_EQ(folder->GetAccessToken(item, &token, &parms, nullptr), S_OK);
    EXPECT_EQ(token, stored);
    EXPECT_EQ(token->GetPath(), path);
    EXPECT_EQ(token->GetName(), L"a.txt");
    EXPECT_EQ(token->GetOrigin(), AccessType::kOnDisk);
    EXPECT_TRUE(token->HasItemName() && token->HasFileData());
}

TEST_F(Folder, TokenListTakesTheItemsUpToOneThatIsNoFile)
{
    m_tree.AddFile(L"a");
    m_tree.AddFile(L"b");
    m_tree.AddFile(LR"(sub\c)");
    const auto tokens = PATHMOORLIB::CreateItemTokenList();
    TestExtractParms parms;

    EXPECT_EQ(Open(m_tree.Root())
                  ->GetAccessTokens({Find(L"a"), Find(L"sub\\"), Find(L"b")}, tokens.get(), &parms,
                                    nullptr),
              Result::kInvalidData);
    ASSERT_EQ(tokens->GetCount(), 1);
    EXPECT_EQ(tokens->GetAt(0)->GetToken()->GetPath(), m_tree.Path(L"a"));
}

TEST_F(Folder, BlanksAroundAFolderNameStayInEveryPath)
{
    // Windows keeps a last blank only behind the long-path prefix.
    const std::wstring root = LR"(\\?\)" + m_tree.Root();
    const std::wstring outer = root + LR"(\target\ outer )";
    m_tree.AddFile(LR"(target\ outer\file)", "twin");
    ASSERT_TRUE(CreateDirectoryW(outer.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW((outer + LR"(\ inner )").c_str(), nullptr));
    WriteBytes(outer + LR"(\file)", "outer");
    WriteBytes(outer + LR"(\ inner \file)", "inner");
    EXPECT_THAT(ReadAllAfterStoring(outer), UnorderedElementsAre("outer", "inner"));

    // Behind a link, a folder's search path ends in the blank itself.
    m_tree.AddFile(LR"(last\file)", "last");
    if (!MakeFolderLink(m_tree.AddFolder(L"start") + LR"(\link)", m_tree.Path(L"target")) ||
        !MakeFolderLink(outer + LR"(\link)", m_tree.Path(L"last"))) {
        GTEST_SKIP() << kNoFolderLinks;
    }
    m_host.followReparsePoints = true;
    EXPECT_THAT(ReadAllAfterStoring(m_tree.Path(L"start")),
                UnorderedElementsAre("twin", "outer", "inner", "last"));
    EXPECT_THAT(m_log.Texts(), IsEmpty());
}

}  // namespace
}  // namespace pathmoor::test
