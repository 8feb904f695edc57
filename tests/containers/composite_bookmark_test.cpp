#include "containers/composite_bookmark.h"

#include <thread>

#include "containers/fixtures.h"
#include "support/test_host.h"
#include "support/test_log.h"

namespace pathmoor::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Return;

/// An entry object that only opens composite files, and tells what its interpreters can do.
struct MockLibrary : IPathmoorLibData {
    MOCK_METHOD(HRESULT, OpenComposite,
                (Ptr<IContainer>&, const Ptr<IMonikerEntry>&, const Ptr<IContainer>&,
                 const Ptr<IContainerItemAttributes>&, IWorkProgress*),
                (override));
    MOCK_METHOD(HRESULT, RegisterInterpreter, (const Ptr<IInterpreterDescriptor>&), (override));
    MOCK_METHOD(HRESULT, GetContainer, (const Ptr<IMoniker>&, IWorkProgress*, Ptr<IContainer>&),
                (override));
    MOCK_METHOD(HRESULT, GetItem,
                (const Ptr<IMoniker>&, const std::wstring&, IWorkProgress*, Ptr<IContainer>&,
                 Ptr<IContainerItem>&),
                (override));
    MOCK_METHOD(HRESULT, GetFileSystemContainer,
                (const Ptr<IMoniker>&, IWorkProgress*, Ptr<IContainer>&, uint32_t&), (override));
    MOCK_METHOD(HRESULT, Search,
                (IContainerItemList*, IResultMgr*, ISearchSettings*, IRunningStatus*), (override));
    MOCK_METHOD(HRESULT, SearchItemList,
                (IContainerItemTraversableList*, IContainerItemList*, IResultMgr*, ISearchSettings*,
                 IWorkProgress*),
                (override));
    MOCK_METHOD(HRESULT, IsPathInScope, (IResultMgr*, const std::wstring&, IRunningStatus*),
                (override));
    MOCK_METHOD(bool, IsComposite, (const std::wstring&, const std::wstring&), (override));
    MOCK_METHOD(void, ResetContainerFactory, (), (override));
    bool HasTextInterpreter(const std::wstring& /*path*/) override { return yieldsText; }
    bool IsTextSearchable(const std::wstring& /*path*/) override { return true; }

    bool yieldsText = false;
};

class Bookmark : public testing::Test {
protected:
    Bookmark()
    {
        EXPECT_CALL(*m_root, EnumerateItems)
            .WillRepeatedly([this](IContainerItemList* sink, auto...) {
                sink->AddItem(MakeFile(L"member", m_root->GetMoniker()));
                return S_OK;
            });
    }

    Ptr<CContainerCompositeBookmark> Make(bool listFileOnlyWhenText = false) const
    {
        return boost::make_shared<CContainerCompositeBookmark>(m_folder, MakeAttributes(L"a.zip"),
                                                               m_library, listFileOnlyWhenText);
    }

    void ExpectOneOpen(HRESULT result, const Ptr<IContainer>& root)
    {
        EXPECT_CALL(*m_library, OpenComposite)
            .WillOnce([=, this](auto& opened, auto& entry, auto& parent, auto&, auto* progress) {
                EXPECT_EQ(entry->GetText(), L"a.zip");
                EXPECT_EQ(parent, m_folder);
                m_openSawCancel = progress->IsCancelled();
                opened = root;
                return result;
            });
    }

    std::vector<std::wstring> List(const Ptr<IContainer>& container)
    {
        std::vector<std::wstring> names;
        for (const auto& item : m_host.List(container, &m_result)) {
            names.push_back(As<IContainerItemAttributes>(item)->GetName());
        }
        return names;
    }

    const Ptr<MockLibrary> m_library = boost::make_shared<MockLibrary>();
    const Ptr<IContainer> m_folder = MakeContainer();
    const Ptr<CMockContainer> m_root = MakeContainer(MonikerOf({{kComposite, L"a.zip"}}));
    CTestHost m_host{m_library};
    CTestLog m_log;
    HRESULT m_result = S_OK;
    bool m_openSawCancel = false;
};

TEST_F(Bookmark, KnowsItsPlaceAndListsItsFileWithoutOpeningIt)
{
    EXPECT_CALL(*m_library, OpenComposite).Times(0);
    const auto bookmark = Make();
    const Ptr<IContainerItem> asItem = bookmark;
    EXPECT_EQ(asItem->GetMoniker(), m_folder->GetMoniker());
    EXPECT_EQ(bookmark->GetSelf()->GetMoniker()->GetPath(), LR"(C:\Data\a.zip\)");
    EXPECT_EQ(bookmark->GetName(), L"a.zip");

    bookmark->SetBookmarksOnly(true);
    EXPECT_THAT(List(bookmark), ElementsAre(L"a.zip"));
    EXPECT_EQ(m_result, S_OK);
    EXPECT_TRUE(bookmark->IsAvailable());
}

TEST_F(Bookmark, OffersItsFileOnceAndBeforeItsContent)
{
    ExpectOneOpen(S_OK, m_root);
    const auto bookmark = Make();
    EXPECT_THAT(List(bookmark), ElementsAre(L"a.zip", L"member"));
    EXPECT_THAT(List(bookmark), ElementsAre(L"member"));
    EXPECT_EQ(PathOf(bookmark->GetFileItem()), LR"(C:\Data\a.zip)");
    EXPECT_FALSE(bookmark->GetBookmarkAttributes()->IsTextSearchable());
}

TEST_F(Bookmark, MayOfferItsFileOnlyWhenItYieldsText)
{
    ExpectOneOpen(S_OK, m_root);
    EXPECT_THAT(List(Make(true)), ElementsAre(L"member"));

    m_library->yieldsText = true;
    ExpectOneOpen(S_OK, m_root);
    EXPECT_THAT(List(Make(true)), ElementsAre(L"a.zip", L"member"));
}

TEST_F(Bookmark, ListsItsContentAlsoWhenTheManagerRefusesItsFile)
{
    m_host.accept = [](const auto&) { return false; };
    ExpectOneOpen(S_OK, m_root);
    EXPECT_THAT(List(Make()), ElementsAre(L"member"));

    m_host.accept = nullptr;
    m_host.traversable = [](const std::wstring& path, bool isFolder, bool isOwnPath) {
        return path != LR"(C:\Data\a.zip\)" || isFolder || !isOwnPath;
    };
    ExpectOneOpen(S_OK, m_root);
    EXPECT_THAT(List(Make()), ElementsAre(L"member"));
}

TEST_F(Bookmark, AFileThatDoesNotOpenIsOfferedAsItIsAndNeverTriedAgain)
{
    ExpectOneOpen(Result::kCannotOpenPath, m_root);
    const auto bookmark = Make(true);
    EXPECT_THAT(List(bookmark), ElementsAre(L"a.zip"));
    EXPECT_TRUE(bookmark->GetBookmarkAttributes()->IsTextSearchable());
    EXPECT_THAT(List(bookmark), IsEmpty());
    EXPECT_EQ(m_result, Result::kCannotOpenPath);
    EXPECT_EQ(bookmark->GetAccessTokens({}, nullptr, nullptr, nullptr), Result::kCannotOpenPath);
    EXPECT_EQ(bookmark->GetAccessType(), AccessType::kNone);
    EXPECT_FALSE(bookmark->IsAvailable());
    EXPECT_EQ(m_log.Count(L"Getting composite container"), 1);
}

TEST_F(Bookmark, AnOpenThatGivesNoContainerFails)
{
    ExpectOneOpen(S_OK, nullptr);
    Ptr<IContainer> root;
    EXPECT_EQ(Make()->OpenBookmarkedComposite(root), Result::kNoInterpreter);
    EXPECT_EQ(m_log.Count(L"Looking for a bookmarked interpreter"), 1);
}

TEST_F(Bookmark, OnlyTheListingThatCausesAnOpenCanCancelIt)
{
    m_host.cancelled = true;
    ExpectOneOpen(S_OK, m_root);
    List(Make());
    EXPECT_TRUE(m_openSawCancel);

    const auto bookmark = Make();
    bookmark->SetBookmarksOnly(true);
    List(bookmark);
    ExpectOneOpen(S_OK, m_root);
    EXPECT_EQ(bookmark->GetAccessType(), AccessType::kOnDisk);
    EXPECT_FALSE(m_openSawCancel);
}

TEST_F(Bookmark, ThreadsThatAskForTokensDuringAListingShareOneOpen)
{
    constexpr int kThreads = 4;
    ExpectOneOpen(S_OK, m_root);
    EXPECT_CALL(*m_root, GetAccessToken).Times(kThreads).WillRepeatedly(Return(S_FALSE));
    const auto bookmark = Make();
    std::vector<std::jthread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&] {
            EXPECT_EQ(bookmark->GetAccessToken(MakeFile(), nullptr, nullptr, nullptr), S_FALSE);
        });
    }
    EXPECT_THAT(List(bookmark), ElementsAre(L"a.zip", L"member"));
}

}  // namespace
}  // namespace pathmoor::test
