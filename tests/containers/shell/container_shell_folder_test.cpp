/*
 * Checks containers that reach a disk folder through the shell, from moniker to listing to item
 * attributes. Root resolves a one-entry moniker for the temporary tree, and the tests list it
 * through the test host or ask it for an item directly. Failures are checked twice, as a result
 * code and as an entry in the log.
 */
#include "containers/folder/folder_fixture.h"
#include "platform/shell.h"

namespace pathmoor::test {
namespace {

/// The shell shows a folder on disk under its path, so these run against the system's own too.
class ShellFolder : public FolderFixture {
protected:
    Ptr<IContainer> Root() const
    {
        return Resolve(*m_host.library,
                       MonikerOf({{MonikerEntryType::kShellFolder, L" Disk", m_tree.Root()}}));
    }
};

// For tests that list a folder. On Windows the shell is first asked for the folder's items, and
// the test is skipped if it answers MK_E_NOOBJECT; elsewhere the setup does nothing.
class ShellListing : public ShellFolder {
protected:
    void SetUp() override
    {
#ifdef _WIN32
        ComPtr<IShellItem> folder;
        ASSERT_EQ(SHCreateItemFromParsingName(m_tree.Root().c_str(), nullptr, IID_IShellItem,
                                              folder.PutVoid()),
                  S_OK);
        ComPtr<IEnumShellItems> children;
        if (folder->BindToHandler(nullptr, BHID_EnumItems, IID_IEnumShellItems,
                                  children.PutVoid()) == MK_E_NOOBJECT) {
            GTEST_SKIP() << "This system's shell cannot list the items of a folder";
        }
#endif
    }
};

TEST_F(ShellListing, FolderAtAnyDepthHasOneEntryAndOnlyAListedOneHasAParent)
{
    const std::wstring path = m_tree.AddFolder(LR"(a\b)");
    m_tree.AddFile(LR"(a\b\file.txt)");
    const auto a = As<IContainer>(m_host.List(Root()).at(0));
    const auto b = As<IContainer>(m_host.List(a).at(0));
    // One entry carries the whole display path and the whole disk path, however deep the folder
    // lies; it is not a chain of one entry per level.
    const auto expected = MonikerOf({{MonikerEntryType::kShellFolder, LR"( Disk\a\b)", path}});
    EXPECT_EQ(b->GetMoniker()->GetXml(), expected->GetXml());
    EXPECT_EQ(b->GetName(), L"b");
    EXPECT_EQ(b->GetParent(), a);

    const auto resolved = Resolve(*m_host.library, ThroughXml(expected));
    EXPECT_EQ(resolved->GetParent(), nullptr);
    EXPECT_THAT(PathsOf(m_host.List(resolved)), ElementsAre(LR"( Disk\a\b\file.txt)"));
}

TEST_F(ShellListing, AcceptedFilesAreItemsAndFoldersNeverAre)
{
    m_tree.AddFolder(L"folder");
    for (int i = 0; i < 25; ++i) {
        m_tree.AddFile(std::to_wstring(i) + L".txt");
    }
    HRESULT hr = S_OK;
    // The 25 files and the folder. A listing that reached its end reports S_FALSE, not S_OK.
    EXPECT_EQ(m_host.List(Root(), &hr).size(), 26);
    EXPECT_EQ(hr, S_FALSE);

    m_host.recursive = false;
    // The folder is accepted here too, so its absence below comes from its being a folder and not
    // from the filter.
    m_host.accept = [](const IContainerItemAttributes& item) {
        return item.IsFolder() || item.GetName() == L"24.txt";
    };
    EXPECT_THAT(PathsOf(m_host.List(Root())), ElementsAre(LR"( Disk\24.txt)"));
}

// Needs no listing, hence the plain ShellFolder fixture, which runs even where the shell cannot
// enumerate.
TEST_F(ShellFolder, ItemIsFoundByItsParsingName)
{
    const std::wstring path = m_tree.AddFile(L"a.txt", "content");
    Ptr<IContainerItemAttributes> read;
    ASSERT_EQ(Root()->GetItemAttributes(path, read), S_OK);
    read = read->Clone();
    EXPECT_EQ(read->GetName(), L"a.txt");
    EXPECT_EQ(read->GetKey(), path);
    EXPECT_FALSE(read->IsFolder());
    // The file holds seven bytes; attributes read by name report 0 all the same.
    EXPECT_EQ(read->GetSize(), 0);
    EXPECT_EQ(read->GetAccessType(), AccessType::kThroughContainer);

    EXPECT_LT(Root()->GetItemAttributes(m_tree.Path(L"missing"), read), 0);
    EXPECT_EQ(m_log.Count(L"Loading attr from item"), 1);
}

TEST_F(ShellListing, FolderThatIsGoneFailsItsListing)
{
    const std::wstring path = m_tree.AddFolder(L"a");
    const auto folder = As<IContainer>(m_host.List(Root()).at(0));
    // The container was made while the folder existed, so the failure must come from the listing
    // itself.
    ASSERT_TRUE(RemoveDirectoryW(path.c_str()));
    HRESULT hr = S_OK;
    m_host.List(folder, &hr);
    EXPECT_LT(hr, 0);
    EXPECT_EQ(m_log.Count(L"Getting this shell item"), 1);
}

TEST_F(ShellListing, NameThatTheComputerFolderLacksIsReported)
{
    const auto location = Location(L"No such volume");
    location->type = LocationType::kShellFolder;
    m_host.inclusions = {location};
    // The search as a whole succeeds; the lost location shows only in the host's messages and in
    // the log.
    EXPECT_GE(m_host.Search(), 0);
    EXPECT_THAT(m_host.messages.Get(), ElementsAre(std::pair(MessageKind::kError, location->path)));
    EXPECT_EQ(m_log.Count(L"Locating shell folder item"), 1);
    EXPECT_EQ(m_log.reports.Get().at(0).record.hr, Result::kNotFound);
}

}  // namespace
}  // namespace pathmoor::test
