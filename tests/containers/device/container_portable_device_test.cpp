#include <gmock/gmock.h>

#include "platform/clock.h"
#include "platform/file_time.h"
#include "support/monikers.h"
#include "support/scripted_device.h"
#include "support/temp_tree.h"
#include "support/test_host.h"
#include "support/test_log.h"

namespace pathmoor::test {
namespace {

using testing::ElementsAre;
using testing::EndsWith;
using testing::IsEmpty;

constexpr MonikerEntryType kDevice = MonikerEntryType::kPortableDevice;
constexpr char kLookUp[] = "GetObjectIDsFromPersistentUniqueIDs";

class DeviceContainer : public testing::Test {
protected:
    void TearDown() override { EXPECT_THAT(TempFiles(), IsEmpty()); }

    Ptr<IContainer> Root() const { return Resolve(*m_host.library, m_device.AsMoniker()); }
    std::vector<std::wstring> ListRoot()
    {
        return PathsOf(m_host.List(Root()), CScriptedDevice::kName);
    }

    const Clock::CManual m_clock;
    CTestLog m_log;
    CScriptedDevice m_device;
    DeviceScript& m_script = *m_device.script;
    CTestHost m_host;
    TestExtractParms m_parms;
};

TEST_F(DeviceContainer, FolderAtAnyDepthHasTwoEntriesAndResolvesToWhatWasListed)
{
    m_script.AddFolder(L" Card").contentType = WPD_CONTENT_TYPE_FUNCTIONAL_OBJECT;
    m_script.AddFile(LR"( Card\DCIM\a.jpg)");
    const auto storage = As<IContainer>(m_host.List(Root()).at(0));
    const auto listed = As<IContainer>(m_host.List(storage).at(0));
    const auto expected = MonikerOf({{kDevice, L"Phone", m_script.deviceId},
                                     {kDevice, LR"( Card\DCIM)", LR"(uid: Card\DCIM)"}});
    EXPECT_EQ(listed->GetMoniker()->GetXml(), expected->GetXml());
    EXPECT_EQ(listed->GetName(), L"DCIM");
    EXPECT_EQ(listed->GetParent(), nullptr);

    const auto resolved = Resolve(*CTestHost().library, ThroughXml(expected));
    EXPECT_EQ(resolved->GetMoniker()->GetXml(), expected->GetXml());
    EXPECT_THAT(PathsOf(m_host.List(resolved)), ElementsAre(LR"(Phone\ Card\DCIM\a.jpg)"));
    EXPECT_EQ(m_device.Count(kLookUp), 1) << "The root needs no look-up";
}

TEST_F(DeviceContainer, ManagerDecidesWhatIsListed)
{
    m_script.AddFile(L"a");
    m_script.AddFolder(L"in");
    m_script.AddFolder(L"out");
    m_host.traversable = [](const std::wstring& path, bool, bool) {
        return path != LR"(Phone\out\)";
    };
    EXPECT_THAT(ListRoot(), ElementsAre(L"a", L"in", LR"(in\)", L"out"));

    m_host.traversable = [](const std::wstring&, bool, bool isOwnPath) { return !isOwnPath; };
    EXPECT_THAT(ListRoot(), ElementsAre(LR"(in\)", LR"(out\)"));

    m_host.traversable = nullptr;
    m_host.recursive = false;
    m_host.accept = [](const IContainerItemAttributes& item) { return item.GetName() == L"in"; };
    const ItemVector items = m_host.List(Root());
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0]->GetItemType(), ItemKind::kFoundFolder);
}

TEST_F(DeviceContainer, ChildrenAreFetchedAHundredAtATime)
{
    for (int i = 0; i < 250; ++i) {
        m_script.AddFile(std::to_wstring(i));
    }
    HRESULT hr = S_OK;
    EXPECT_EQ(m_host.List(Root(), &hr).size(), 250);
    EXPECT_EQ(hr, S_FALSE);
    EXPECT_EQ(m_device.Count("Next"), 4);

    m_device.Fail("Next", E_ABORT, 1, 1);
    EXPECT_EQ(m_host.List(Root(), &hr).size(), 100);
    EXPECT_EQ(hr, E_ABORT);
}

TEST_F(DeviceContainer, AttributesAreWhatTheDeviceReports)
{
    const FILETIME modified = ToFileTime(132'500'000'000'000'000);
    DeviceObject& full = m_script.AddFile(L"song.mp3");
    full.objectName = L"Song";
    full.size = 5'000'000'000;
    full.created = 40'000.0;
    SYSTEMTIME local{};
    FILETIME shifted{};
    ASSERT_TRUE(FileTimeToLocalFileTime(&modified, &shifted) &&
                FileTimeToSystemTime(&shifted, &local));
    full.modified = SystemTimeToDate(local);
    DeviceObject& bare = m_script.AddFile(L"bare", "unsized");
    bare.fileName.reset();
    bare.size.reset();
    bare.objectName = L"Title";

    Ptr<IContainerItemAttributes> read;
    ASSERT_EQ(Root()->GetItemAttributes(L"uid:song.mp3", read), S_OK);
    read = read->Clone();
    EXPECT_EQ(read->GetName(), L"song.mp3");
    EXPECT_EQ(read->GetKey(), L"uid:song.mp3");
    EXPECT_EQ(read->GetSize(), 5'000'000'000);
    EXPECT_EQ(ToTicks(read->GetModifiedTime()), ToTicks(modified));
    EXPECT_EQ(ToTicks(read->GetCreatedTime()), ToTicks(LocalDateToFileTime(40'000.0)));
    EXPECT_EQ(read->GetAccessType(), AccessType::kThroughContainer);

    ASSERT_EQ(Root()->GetItemAttributes(L"uid:bare", read), S_OK);
    EXPECT_EQ(read->GetName(), L"Title");
    EXPECT_EQ(read->GetSize() + ToTicks(read->GetModifiedTime()) + ToTicks(read->GetCreatedTime()),
              0);
}

TEST_F(DeviceContainer, ChildThatCannotBeDescribedIsReportedAndLeftOut)
{
    m_script.AddFile(L"unreadable");
    m_script.AddFile(L"nameless").fileName.reset();
    m_script.AddFile(L"untyped").contentType.reset();
    m_script.AddFile(L"good");
    m_script.AddFile(L"keyless").uniqueId.reset();
    m_device.Fail("GetValues", E_FAIL, 1);
    EXPECT_THAT(ListRoot(), ElementsAre(L"good"));
    for (const auto* step : {L"Querying for object properties", L"Getting name of object",
                             L"Getting content type", L"Getting key for object"}) {
        EXPECT_EQ(m_log.Count(step), 1) << step;
    }
}

TEST_F(DeviceContainer, KeyMustNameExactlyOneObject)
{
    m_script.AddFile(L"one");
    m_script.AddFile(L"twin");
    m_script.AddFile(L"other").uniqueId = L"uid:twin";
    Ptr<IContainerItemAttributes> read;
    EXPECT_EQ(Root()->GetItemAttributes(L"uid:none", read), Result::kInvalidPath);
    EXPECT_EQ(Root()->GetItemAttributes(L"uid:twin", read), Result::kInvalidPath);
    EXPECT_EQ(m_log.Count(L"Checking object id count"), 2);

    m_script.givesNumericIds = true;
    EXPECT_EQ(Root()->GetItemAttributes(L"uid:one", read), Result::kInvalidPath);
    EXPECT_EQ(m_log.Count(L"Checking object id type"), 1);
}

TEST_F(DeviceContainer, MonikerThatLeadsNowhereFails)
{
    const auto resolve = [&](const std::vector<TestEntry>& entries) {
        Ptr<IContainer> container;
        return m_host.library->GetContainer(MonikerOf(entries), nullptr, container);
    };
    EXPECT_EQ(resolve({{kDevice, L"Phone", L"unplugged"}}), HRESULT_FROM_WIN32(ERROR_NOT_FOUND));
    EXPECT_EQ(resolve({{kDevice, L"Phone", m_script.deviceId}, {kDevice, L"a", L"uid:a"}}),
              Result::kInvalidPath);
    EXPECT_EQ(resolve({{MonikerEntryType::kFolder, LR"(C:\)"}, {kDevice, L"a", L"uid:a"}}),
              Result::kNoParentContainer);
}

TEST_F(DeviceContainer, FileIsCopiedOnceIntoATemporaryFileThatGoesWithItsItem)
{
    const std::string content = std::string(2500, 'x') + "end";
    m_script.AddFile(L"a.txt", content);
    m_script.longestRead = 1000;
    const auto item = m_host.List(Root()).at(0);
    Ptr<IAccessToken> token;
    ASSERT_EQ(Root()->GetAccessToken(item, &token, &m_parms, nullptr), S_OK);
    EXPECT_EQ(ReadBytes(token->GetPath()), content);
    EXPECT_THAT(TempFiles(), ElementsAre(EndsWith(L".txt")));

    m_script.calls.Take();
    Ptr<IAccessToken> again;
    ASSERT_EQ(Root()->GetAccessToken(item, &again, &m_parms, nullptr), S_OK);
    EXPECT_EQ(again, token);
    EXPECT_THAT(m_script.calls.Get(), IsEmpty());
}

TEST_F(DeviceContainer, FoundFolderGetsATokenWithoutACopy)
{
    m_script.AddFolder(L"folder");
    Ptr<IAccessToken> token;
    ASSERT_EQ(Root()->GetAccessToken(m_host.List(Root()).at(1), &token, &m_parms, nullptr), S_OK);
    EXPECT_EQ(token->GetPath(), LR"(Phone\folder)");
    EXPECT_EQ(m_device.Count("GetStream"), 0);
}

TEST_F(DeviceContainer, FailedCopyLeavesNeitherTokenNorFile)
{
    m_script.AddFile(L"a.txt", std::string(40'000, 'x'));
    const auto item = m_host.List(Root()).at(0);
    const Milliseconds start = Clock::Now();
    for (const auto& [operation, passes] :
         {std::pair{kLookUp, 0}, {"Transfer", 0}, {"GetStream", 0}, {"Read", 1}}) {
        m_device.Fail(operation, E_ABORT, 1, passes);
        EXPECT_EQ(Root()->GetAccessToken(item, nullptr, &m_parms, nullptr), E_ABORT) << operation;
        EXPECT_FALSE(As<ITokenizableItem>(item)->HasAccessToken());
        EXPECT_THAT(TempFiles(), IsEmpty());
    }
    EXPECT_EQ((Clock::Now() - start).count(), 150) << "No deletion had to wait for an open file";
}

TEST_F(DeviceContainer, FailingItemEndsATokenListUnlessAskedToGoOn)
{
    for (const auto* name : {L"a", L"b", L"c"}) {
        m_script.AddFile(name);
    }
    for (const bool goOn : {false, true}) {
        m_parms.continueOnError = goOn;
        m_device.Fail("GetStream", E_ABORT, 1, 1);
        const auto tokens = PATHMOORLIB::CreateItemTokenList();
        EXPECT_EQ(Root()->GetAccessTokens(m_host.List(Root()), tokens.get(), &m_parms, nullptr),
                  goOn ? S_OK : E_ABORT);
        ASSERT_EQ(tokens->GetCount(), goOn ? 3 : 1);
        if (goOn) {
            EXPECT_EQ(tokens->GetAt(1)->GetStatus(), E_ABORT);
        }
    }
}

TEST_F(DeviceContainer, StopEndsTheWaitOfAListing)
{
    m_device.Fail("EnumObjects", HRESULT_FROM_WIN32(ERROR_BUSY));
    m_host.cancelled = true;
    HRESULT hr = S_OK;
    m_host.List(Root(), &hr);
    EXPECT_EQ(hr, HRESULT_FROM_WIN32(ERROR_BUSY));
    EXPECT_EQ(m_device.Count("EnumObjects"), 1);
}

}  // namespace
}  // namespace pathmoor::test
