#include <thread>

#include "common/base_access_token.h"
#include "containers/fixtures.h"
#include "containers/result_item_wrapper.h"
#include "support/temp_tree.h"

namespace pathmoor::test {
namespace {

using testing::_;
using testing::Return;

struct MockLineList : ILineList {
    uint32_t GetCount() const override { return 3; }
    int32_t GetHitCount() const override { return 0; }
    uint64_t GetMemorySize() const override { return 1000; }
    void SetParentMutex(IParentMutex* item) override { parent = item; }
    MOCK_METHOD(HRESULT, Search, (IUnknownIfc*, ILineSource*), (override));

    IParentMutex* parent = nullptr;
};

struct MockLineSource : ILineSource {
    MOCK_METHOD(Ptr<IUnknownIfc>, AcquireHandle, (const Ptr<CQVCriticalSection>&, int32_t),
                (override));
};

/// Holds text, of which no file can be written.
struct MockUnwritableToken : IAccessToken, ITextAccessToken {
    std::wstring GetName() const override { return {}; }
    std::wstring GetPath() override { return {}; }
    bool IsAvailable() const override { return false; }
    bool HasStream() const override { return false; }
    bool HasItemName() const override { return false; }
    bool HasFileData() const override { return false; }
    void DeleteTemp() override {}
    AccessType GetOrigin() const override { return AccessType::kThroughContainer; }
    HRESULT GetStream(Ptr<IQVStream>& /*stream*/) override { return E_FAIL; }
    HRESULT GetStatus() const override { return S_OK; }
    TextKind GetTextKind() const override { return TextKind::kInMemory; }
    std::wstring GetText() const override { return L"text"; }
    Ptr<IFileStream> GetTextStream() const override { return nullptr; }
    MOCK_METHOD(void, SetText, (const std::wstring&), (override));
    MOCK_METHOD(void, SetTextStream, (const Ptr<IFileStream>&), (override));
    MOCK_METHOD(void, ClearText, (), (override));
};

Ptr<ISearchContentStats> StatsWithText(const std::wstring& text)
{
    auto stats = boost::make_shared<CSearchContentStats>();
    stats->SetText(text, 0);
    return stats;
}

TEST(ContainerFile, KindFollowsTheLastEntryOfTheMoniker)
{
    const auto kindIn = [](const Ptr<IMoniker>& moniker) {
        return MakeFile(L"a", moniker)->GetItemType();
    };
    EXPECT_EQ(kindIn(MonikerOf({{kComposite, L"a.zip"}, {kCompositeFolder, L""}})), 17);
    EXPECT_EQ(kindIn(MonikerOf({{kComposite, L"a.zip"}, {kFolder, L"b"}})), 1);
    EXPECT_EQ(kindIn(MonikerOf({})), 1);
    EXPECT_EQ(kindIn(nullptr), 1);

    // A host may go on building the moniker that it made an item with.
    const Ptr<IMoniker> growing = MonikerOf({{kFolder, LR"(C:\Data)"}});
    const Ptr<IContainerItem> item = MakeFile(L"a", growing);
    growing->AddPathEntry(kComposite, L"a.zip");
    EXPECT_EQ(item->GetItemType(), 17);
}

TEST(ContainerFile, AFoundFolderIsOneWhateverItsAttributesSay)
{
    const Ptr<IContainerItem> item =
        boost::make_shared<CContainerDirResult>(DataFolder(), MakeAttributes(L"Sub"));
    const CResultItemWrapper folder(item);
    EXPECT_EQ(item->GetItemType(), ItemKind::kFoundFolder);
    EXPECT_TRUE(folder.GetAttributes()->IsFolder());
    EXPECT_EQ(folder.GetAttributes()->GetSize(), 0);
    EXPECT_EQ(folder.GetFile()->RunLineSearch(nullptr, nullptr), S_OK);
    EXPECT_EQ(folder.GetFullPath(), LR"(C:\Data\Sub)");
    EXPECT_EQ(folder.GetLineList(), nullptr);
    EXPECT_EQ(folder.GetNotification(), nullptr);
}

TEST(ContainerFile, TheQuickCastAgreesWithTheSlowOne)
{
    for (const Ptr<IContainerItem>& item : ItemVector{MakeFile(), MakeContainer(), nullptr}) {
        EXPECT_EQ(ItemAs<ITokenizableItem>(item), dynamic_cast<ITokenizableItem*>(item.get()));
        EXPECT_EQ(ItemAs<IContainer>(item), dynamic_cast<IContainer*>(item.get()));
    }
}

TEST(ContainerFile, StoringNullLetsGoOfTheTokenOutsideTheSharedLock)
{
    const auto file = MakeFile();
    const auto shared = file->GetMutex();
    int32_t depthAtRelease = -1;
    CBaseAccessToken token({});
    file->SetAccessToken({&token, [&](IAccessToken*) { depthAtRelease = shared->GetDepth(); }});
    EXPECT_TRUE(file->HasAccessToken());

    file->SetAccessToken(nullptr);
    EXPECT_FALSE(file->HasAccessToken());
    EXPECT_EQ(depthAtRelease, 0);
}

TEST(ContainerFile, ALineListOrACachedFileListBringsALockOfItsOwn)
{
    const auto shared = MakeFile()->GetMutex();
    const auto withLines = MakeFile();
    const auto withFiles = MakeFile();
    EXPECT_EQ(withLines->GetMutex(), shared);
    EXPECT_EQ(withLines->GetLineCount(), 0);
    EXPECT_EQ(withLines->GetContentState(), kInitialContentState);
    EXPECT_FALSE(withLines->GetContentFlag() || withFiles->HasCachedFileList());
    const uint64_t bareSize = withLines->GetMemorySize();

    const auto lines = boost::make_shared<MockLineList>();
    const auto stats = boost::make_shared<CSearchContentStats>();
    stats->SetContentFlag(true);
    EXPECT_EQ(withLines->SetLineList(lines, stats), S_OK);
    EXPECT_EQ(lines->parent, withLines.get());
    EXPECT_EQ(withLines->GetLineCount(), 3);
    EXPECT_TRUE(withLines->GetContentFlag());
    EXPECT_EQ(withLines->GetMemorySize(), bareSize + 1000 + stats->GetMemorySize());
    EXPECT_NE(withLines->GetMutex(), shared);

    EXPECT_EQ(withFiles->GetCachedFileList(), withFiles->GetCachedFileList());
    EXPECT_TRUE(withFiles->HasCachedFileList());
    EXPECT_NE(withFiles->GetMutex(), shared);
    EXPECT_NE(withFiles->GetMutex(), withLines->GetMutex());
}

TEST(ContainerFile, ALockTakenBeforeTheMoveAlsoHoldsTheNewSection)
{
    const auto file = MakeFile();
    auto lock = file->GetScopedLock();
    file->GetCachedFileList();
    EXPECT_EQ(file->GetMutex()->GetOwner(), GetCurrentThreadId());
    lock.reset();
    EXPECT_EQ(file->GetMutex()->GetDepth(), 0);
    EXPECT_EQ(MakeFile()->GetMutex()->GetDepth(), 0);
}

TEST(ContainerFile, OneThreadAtATimeHoldsTheLockWhileItemsMove)
{
    struct Shared {
        Ptr<CContainerFile> file = MakeFile();
        std::atomic<int> holders = 0;
    };
    std::vector<Shared> items(500);
    const auto work = [&](int32_t thread) {
        for (auto& [file, holders] : items) {
            file->GetValueCache()->SetInt64(100 + thread, thread);
            const auto lock = file->GetScopedLock();
            EXPECT_EQ(++holders, 1);
            file->GetCachedFileList();
            std::this_thread::yield();
            --holders;
        }
    };
    constexpr int32_t kThreads = 4;
    std::vector<std::jthread> threads;
    for (int32_t i = 0; i < kThreads; ++i) {
        threads.emplace_back(work, i);
    }
    threads.clear();

    for (const Shared& item : items) {
        for (int32_t i = 0; i < kThreads; ++i) {
            ASSERT_TRUE(item.file->GetValueCache()->GetInt64(100 + i, nullptr));
        }
    }
}

TEST(ContainerFile, TheTextOfStatisticsMovesOnlyIntoATokenThatHasNone)
{
    const auto file = MakeFile();
    file->SetContentStats(StatsWithText(L"kept"));
    EXPECT_EQ(file->GetContentStats()->GetText(), L"kept");

    const auto token = CBaseAccessToken::Create({});
    file->SetAccessToken(token);
    for (const auto* text : {L"first", L"second"}) {
        file->SetContentStats(StatsWithText(text));
        EXPECT_EQ(token->GetText(), L"first");
        EXPECT_FALSE(file->GetContentStats()->HasText());
    }
}

class LineSearch : public testing::Test {
protected:
    LineSearch()
    {
        m_file->SetLineList(m_lines, m_stats);
        EXPECT_CALL(m_source, AcquireHandle(m_file->GetMutex(), 100))
            .WillRepeatedly(Return(boost::make_shared<IUnknownIfc>()));
    }

    const Ptr<CContainerFile> m_file = MakeFile();
    const Ptr<MockLineList> m_lines = boost::make_shared<MockLineList>();
    const Ptr<ISearchContentStats> m_stats = StatsWithText(L"stale");
    MockLineSource m_source;
};

TEST_F(LineSearch, RunsUntilItHasSucceededOnce)
{
    EXPECT_CALL(*m_lines, Search(_, &m_source)).WillOnce(Return(E_FAIL)).WillOnce(Return(S_FALSE));
    for (const bool done : {false, true, true}) {
        EXPECT_EQ(m_file->RunLineSearch(nullptr, &m_source), S_OK);
        EXPECT_EQ(m_stats->IsLineSearchDone(), done);
    }
    EXPECT_FALSE(m_stats->HasText());
}

TEST_F(LineSearch, FailsWhenTheSourceRefuses)
{
    EXPECT_CALL(m_source, AcquireHandle).WillOnce(Return(nullptr));
    EXPECT_CALL(*m_lines, Search).Times(0);
    EXPECT_EQ(m_file->RunLineSearch(nullptr, &m_source), E_FAIL);
}

TEST_F(LineSearch, MovesTheTextOfTheTokenIntoAFile)
{
    const auto token = CBaseAccessToken::Create({.name = L"a.txt"});
    token->SetText(L"x");
    m_file->SetAccessToken(token);
    EXPECT_CALL(*m_lines, Search);
    m_file->RunLineSearch(nullptr, &m_source);
    EXPECT_EQ(token->GetTextKind(), TextKind::kNone);
    EXPECT_EQ(ReadBytes(token->GetPath()), std::string("\xFF\xFEx\0", 4));
}

TEST_F(LineSearch, KeepsTheTextOfTheTokenWhenNoFileCanBeWritten)
{
    const auto token = boost::make_shared<MockUnwritableToken>();
    m_file->SetAccessToken(token);
    EXPECT_CALL(*m_lines, Search);
    EXPECT_CALL(*token, ClearText).Times(0);
    m_file->RunLineSearch(nullptr, &m_source);
}

}  // namespace
}  // namespace pathmoor::test
