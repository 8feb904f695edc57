#include <gmock/gmock.h>

#include "platform/clock.h"
#include "support/monikers.h"
#include "support/scripted_device.h"
#include "support/temp_tree.h"
#include "support/test_host.h"
#include "support/test_log.h"

namespace pathmoor::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class DeviceSearch : public testing::Test {
protected:
    void TearDown() override { EXPECT_THAT(TempFiles(), IsEmpty()); }

    HRESULT Search(CTestHost& host) const
    {
        host.inclusions = {m_device.AsLocation()};
        return host.Search();
    }

    const Clock::CManual m_clock;
    CTestLog m_log;
    CScriptedDevice m_device;
    DeviceScript& m_script = *m_device.script;
};

TEST_F(DeviceSearch, EveryModeFindsWhatASearchByPathFinds)
{
    const CTempTree tree;
    for (int i = 0; i < 40; ++i) {
        const std::wstring folders[] = {L"", LR"(Card\)", LR"(Card\a & b\)", LR"(Card\a & b\c\)"};
        const std::wstring path = folders[i % 4] + std::to_wstring(i) + L".txt";
        const std::string content = std::string(i * 2000, 'x') + (i % 3 == 1 ? "needle" : "");
        tree.AddFile(path, content);
        m_script.AddFile(path, content);
    }
    CTestHost byPath;
    ASSERT_GE(byPath.Search(tree.Root()), 0);
    ASSERT_EQ(byPath.results.GetCount(), 13);

    for (const ScheduleMode mode : kAllModes) {
        CTestHost host;
        host.mode = mode;
        EXPECT_GE(Search(host), 0);
        EXPECT_EQ(host.ResultPaths(CScriptedDevice::kName), byPath.ResultPaths(tree.Root()));
        EXPECT_THAT(host.unreadable.Get(), IsEmpty());
    }
    EXPECT_THAT(m_log.Texts(), IsEmpty());
}

TEST_F(DeviceSearch, StoredItemIsReadAndSearchedAgain)
{
    m_script.AddFile(L"top.txt", "needle");
    m_script.AddFile(LR"(Card\sub\deep.txt)", "needle");
    CTestHost first;
    ASSERT_GE(Search(first), 0);
    ASSERT_EQ(first.results.GetCount(), 2);
    // Object ids do not outlast a connection.
    m_script.objects.clear();
    m_script.AddFile(LR"(Card\sub\deep.txt)", "new needle");
    m_script.AddFile(L"top.txt", "new needle");

    CTestHost later;
    ItemVector stored;
    for (const auto& found : first.results.Items()) {
        const auto item = ThroughStore(found);
        std::string content;
        EXPECT_EQ(ReadItem(Resolve(*later.library, item->GetMoniker()), item, content), S_OK);
        EXPECT_EQ(content, "new needle");
        stored.push_back(ThroughStore(found));
    }
    EXPECT_GE(later.SearchItems(stored), 0);
    EXPECT_EQ(later.ResultPaths(), first.ResultPaths());
}

TEST_F(DeviceSearch, BusyDeviceIsWaitedForInEveryCallThatReachesIt)
{
    m_script.AddFile(LR"(Card\a.txt)", "needle");
    for (const char* operation : {"Open", "GetValues", "EnumObjects", "Next",
                                  "GetObjectIDsFromPersistentUniqueIDs", "GetStream", "Read"}) {
        m_device.Fail(operation, HRESULT_FROM_WIN32(ERROR_BUSY), 3);
        CTestHost host;
        EXPECT_GE(Search(host), 0);
        EXPECT_THAT(host.ResultPaths(), ElementsAre(LR"(Phone\Card\a.txt)")) << operation;
    }
    EXPECT_THAT(m_log.Texts(), IsEmpty());
}

TEST_F(DeviceSearch, DeviceThatDoesNotAnswerIsReported)
{
    m_script.AddFile(L"a.txt", "needle");
    for (const auto& [operation, step] : {std::pair{"Open", L"Opening device"},
                                          {"GetValues", L"Getting device name"},
                                          {"EnumObjects", L"Getting enum ifc for folder"}}) {
        m_device.Fail(operation, HRESULT_FROM_WIN32(ERROR_BUSY));
        CTestHost host;
        EXPECT_GE(Search(host), 0);
        EXPECT_THAT(host.messages.Get(), ElementsAre(std::pair(MessageKind::kError, LR"(Phone\)")));
        EXPECT_GT(m_log.Count(step), 0) << operation;
    }
}

}  // namespace
}  // namespace pathmoor::test
