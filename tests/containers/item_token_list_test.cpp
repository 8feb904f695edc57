/*
 * Fills a token list with items and checks which entries it keeps, who owns their tokens and when
 * an item is refused. AddWithToken expects the item to have a token already, or a remembered
 * failure, and the extract parameters decide whether sub-items share a token and whether it must
 * give a file. The loop tests run CollectAccessTokens over a mocked container into the same kind
 * of list, watching its progress, its log entries and its handling of errors and cancellation.
 */
#include "common/base_access_token.h"
#include "common/progress_helper.h"
#include "common/temp_names.h"
#include "containers/fixtures.h"
#include "containers/token_loop.h"
#include "support/temp_tree.h"
#include "support/test_log.h"

namespace pathmoor::test {
namespace {

using testing::ElementsAre;

Ptr<CContainerFile> WithToken(const Ptr<CContainerFile>& file, CBaseAccessToken::Fields fields = {})
{
    file->SetAccessToken(CBaseAccessToken::Create(std::move(fields)));
    return file;
}

// The inner archive's key is the only thing that varies, so two such monikers differ in nothing
// but that entry.
Ptr<IMoniker> InsideMember(const std::wstring& key)
{
    return MonikerOf({{kComposite, L"outer.zip"},
                      {kCompositeFolder, L""},
                      {kComposite, key, key},
                      {kCompositeFolder, L""}});
}

class ItemTokenList : public testing::Test {
protected:
    // Passes the fixture's parameters by address, so a flag changed in a test applies from the
    // next call on.
    bool Add(const Ptr<IContainerItem>& item) { return m_list->AddWithToken(item, &m_parms); }

    const Ptr<IItemTokenList> m_list = PATHMOORLIB::CreateItemTokenList();
    CTokenExtractParms m_parms;
    CTestLog m_log;
};

TEST_F(ItemTokenList, KeepsTheFirstEntryOfEachOwnerUntilCleared)
{
    const auto file = WithToken(MakeFile());
    EXPECT_FALSE(Add(MakeFile(L"without a token")));
    EXPECT_TRUE(Add(file));
    // Adding a duplicate succeeds but creates no entry. The place matches despite its lower case,
    // and the first file's token stays.
    EXPECT_TRUE(Add(WithToken(MakeFile(L"a.txt", MonikerOf({{kFolder, LR"(c:\data)"}})))));
    ASSERT_EQ(m_list->GetCount(), 1);
    EXPECT_EQ(m_list->GetAt(0)->GetToken(), file->GetAccessToken());
    EXPECT_FALSE(m_list->GetAt(0)->IsParentToken());

    const auto copy = PATHMOORLIB::CreateItemTokenList();
    // Assign takes over the same entry objects and also the knowledge of their owners, so another
    // file from that place is still a duplicate in the copy.
    copy->Assign(m_list.get());
    copy->AddWithToken(WithToken(MakeFile()), &m_parms);
    EXPECT_EQ(copy->GetCount(), 1);
    EXPECT_EQ(copy->GetAt(0), m_list->GetAt(0));

    // Clear forgets the owners too, which lets the same file in again.
    m_list->Clear();
    Add(file);
    EXPECT_EQ(m_list->GetCount(), 1);
}

// Keys are compared exactly, because an archive can hold both "A.zip" and "a.zip".
TEST_F(ItemTokenList, MembersOfArchivesWhoseKeysDifferOnlyInCaseBothStay)
{
    Add(WithToken(MakeFile(L"a.txt", InsideMember(L"A.zip"))));
    Add(WithToken(MakeFile(L"a.txt", InsideMember(L"a.zip"))));
    EXPECT_EQ(m_list->GetCount(), 2);
}

TEST_F(ItemTokenList, SubItemsShareTheTokenOfTheirRootItemOnlyWhenAsked)
{
    const auto message = WithToken(MakeFile(L"message"));
    const auto first = WithToken(MakeFile(L"first", InsideMember(L"1:2")));
    const auto second = WithToken(MakeFile(L"second", InsideMember(L"1:2")));
    // With sharing on, an item without a parent is refused even though it has a token of its own.
    m_parms.subItemTokenShared = true;
    EXPECT_FALSE(Add(first));

    // Both items now lead to the message, so they yield one entry with the message as owner and
    // its token.
    first->SetParentItem(message);
    second->SetParentItem(message);
    EXPECT_TRUE(Add(first) && Add(second));
    ASSERT_EQ(m_list->GetCount(), 1);
    EXPECT_TRUE(m_list->GetAt(0)->IsParentToken());
    EXPECT_EQ(m_list->GetAt(0)->GetTokenOwner(), message);
    EXPECT_EQ(m_list->GetAt(0)->GetToken(), message->GetAccessToken());

    // Without sharing, each item is its own owner. Two entries join the shared one, which makes
    // three.
    m_parms.subItemTokenShared = false;
    EXPECT_TRUE(Add(first) && Add(second));
    EXPECT_EQ(m_list->GetCount(), 3);
}

TEST_F(ItemTokenList, AFailureIsRememberedOnTheItem)
{
    const auto file = MakeFile();
    // The failure is recorded through a different, temporary list. That this list sees it shows
    // that the status lives on the item, and it also lets an item without a token in.
    PATHMOORLIB::CreateItemTokenList()->AddWithoutToken(file, Result::kNotFound);
    ASSERT_TRUE(Add(file));
    EXPECT_EQ(m_list->GetAt(0)->GetStatus(), Result::kNotFound);
    EXPECT_EQ(m_list->GetAt(0)->GetToken(), nullptr);
    EXPECT_TRUE(m_list->GetAt(0)->IsParentToken());
}

TEST_F(ItemTokenList, ARequiredFileBearsTheNameOfItsItem)
{
    std::wstring path;
    ASSERT_EQ(MakeTempFileName(L"report.txt", nullptr, path), S_OK);
    WriteBytes(path, "content");
    const auto file = WithToken(MakeFile(L"report.txt"), {.tempPath = path, .hasFileData = true});
    // A path that somebody knows stays where it is, so the item needs a new token.
    file->GetAccessToken()->GetPath();
    m_parms.fileRequired = true;

    ASSERT_TRUE(Add(file));
    const auto token = m_list->GetAt(0)->GetToken();
    // The item receives the new token as well, so the list and the item agree on which file is in
    // use.
    EXPECT_EQ(token, file->GetAccessToken());
    EXPECT_TRUE(token->GetPath().ends_with(LR"(\report.txt)"));
    EXPECT_EQ(ReadBytes(token->GetPath()), "content");
}

TEST_F(ItemTokenList, ATokenThatCannotGiveARequiredFileIsRefused)
{
    m_parms.fileRequired = true;
    // This token does not claim file data, so the refusal is silent. The next one claims data but
    // has none, and the failed attempt to create a file from it is logged.
    EXPECT_FALSE(Add(WithToken(MakeFile(L"only text"))));
    EXPECT_THAT(m_log.Texts(), testing::IsEmpty());
    EXPECT_FALSE(Add(WithToken(MakeFile(L"no content"), {.hasFileData = true})));
    EXPECT_EQ(m_log.Count(L"Creating new similar named token"), 1);
    EXPECT_EQ(m_list->GetCount(), 0);
}

struct RecordedProgress final : CProgressHelper {
    // Cancellation depends on the steps reported so far: 0 cancels from the start, 1 after the
    // first item, and SIZE_MAX in practice not at all.
    bool IsCancelled() override { return steps.size() >= cancelAfter; }
    void SetProgress(int64_t done, int64_t total, const wchar_t* /*text*/) override
    {
        EXPECT_EQ(total, 3);
        steps.push_back(done);
    }

    size_t cancelAfter = SIZE_MAX;
    std::vector<int64_t> steps;
};

/// Three items, of which the second gets no token.
class TokenLoopTest : public ItemTokenList {
protected:
    HRESULT Collect(TokenLoop loop)
    {
        const ItemVector items = {WithToken(MakeFile(L"1")), MakeFile(L"2"),
                                  WithToken(MakeFile(L"3"))};
        const auto container = MakeContainer();
        // Only the second item fails. The lambda compares with the local items by reference, which
        // works because the loop runs before they go out of scope.
        EXPECT_CALL(*container, GetAccessToken).WillRepeatedly([&](const auto& item, auto...) {
            return item == items[1] ? Result::kNotFound : S_OK;
        });
        // Set for both kinds of loop, yet the strict one still ends at the first failure.
        m_parms.continueOnError = true;
        return CollectAccessTokens(L"Test", loop, *container, items, m_list.get(), &m_parms,
                                   &m_progress);
    }

    RecordedProgress m_progress;
};

TEST_F(TokenLoopTest, AStrictLoopEndsAtTheFirstFailureAndCannotBeCancelled)
{
    // Cancelled from the start, but the strict loop still adds the first item and ends only
    // because the second fails.
    m_progress.cancelAfter = 0;
    EXPECT_EQ(Collect(TokenLoop::kStrict), Result::kNotFound);
    EXPECT_EQ(m_list->GetCount(), 1);
    EXPECT_EQ(m_log.Count(L"Getting access token"), 1);
}

TEST_F(TokenLoopTest, AnInterruptibleLoopRecordsAFailureAndGoesOn)
{
    EXPECT_EQ(Collect(TokenLoop::kInterruptible), S_OK);
    // The failed item gets an entry with its status, so entries stay in step with the items, and
    // it counts as a progress step too.
    ASSERT_EQ(m_list->GetCount(), 3);
    EXPECT_EQ(m_list->GetAt(1)->GetStatus(), Result::kNotFound);
    EXPECT_THAT(m_progress.steps, ElementsAre(1, 2, 3));
}

TEST_F(TokenLoopTest, AnInterruptibleLoopStopsWhenCancelled)
{
    m_progress.cancelAfter = 1;
    // Cancelling is no error: the result is S_OK and the entry collected before it stays.
    EXPECT_EQ(Collect(TokenLoop::kInterruptible), S_OK);
    EXPECT_EQ(m_list->GetCount(), 1);
}

}  // namespace
}  // namespace pathmoor::test
