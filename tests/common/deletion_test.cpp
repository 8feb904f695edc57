#include <thread>

#include <gmock/gmock.h>

#include "common/delete_file_mgr.h"
#include "pathmoor/exports.h"
#include "support/items.h"
#include "support/temp_tree.h"
#include "support/test_log.h"

namespace pathmoor::test {
namespace {

using namespace PATHMOORLIB;
using namespace std::chrono_literals;

// A folder stands for a file that cannot be deleted: DeleteFileW refuses it on both targets.

class Deletion : public testing::Test {
protected:
    Deletion() { CreateDeleteFileMgr(m_manager); }

    /// Returns once the background task has been through its whole queue.
    void AwaitSweep()
    {
        // The second marker is taken by a sweep that began after the first had gone. All have one
        // name, so a task that took a new marker for its own leftover would delete one too early.
        for (int i = 0; i < 2; ++i) {
            const std::wstring marker = m_tree.AddFile(L"marker");
            ASSERT_EQ(m_manager->RequestDelete(marker), Result::kDeleteQueued);
            while (Exists(marker)) {
                std::this_thread::yield();
            }
        }
    }

    /// Lets the path fail that often, then makes it a file and lets `wait` pass.
    bool IsDeletedAfter(int failures, Milliseconds wait)
    {
        const std::wstring path = m_tree.AddFolder(L"stubborn");
        m_manager->RequestDelete(path);
        AwaitSweep();
        for (int i = 1; i < failures; ++i) {
            Clock::Advance(5001ms);
            AwaitSweep();
        }
        RemoveDirectoryW(path.c_str());
        WriteBytes(path, "");
        Clock::Advance(wait);
        AwaitSweep();
        return !Exists(path);
    }

    Clock::CManual m_clock;
    CTempTree m_tree;
    Ptr<IDeleteFileMgr> m_manager;
};

TEST_F(Deletion, APathIsNotTriedAgainWithinFiveSeconds)
{
    EXPECT_FALSE(IsDeletedAfter(1, 5000ms));
}

TEST_F(Deletion, APathIsGivenUpAfterItsHundredAndFirstFailure)
{
    EXPECT_TRUE(IsDeletedAfter(100, 5001ms));
    EXPECT_FALSE(IsDeletedAfter(101, 5001ms));
}

TEST_F(Deletion, StopRacingWithRequestsReturnsAndLosesNoPath)
{
    std::atomic<bool> done = false;
    std::thread stopper([&] {
        while (!done) {
            m_manager->Stop();
            std::this_thread::yield();
        }
    });
    for (int i = 0; i < 200; ++i) {
        m_manager->RequestDelete(m_tree.AddFile(std::to_wstring(i)));
    }
    done = true;
    stopper.join();
    AwaitSweep();
    EXPECT_THAT(ListFolder(m_tree.Root()), testing::IsEmpty());
}

TEST_F(Deletion, TempFilesGoThroughTheHostsServiceWhenThereIsOne)
{
    const std::wstring folder = m_tree.AddFolder(L"folder");
    EXPECT_EQ(DeleteTempFile(m_tree.AddFile(L"a")), S_OK);
    EXPECT_EQ(DeleteTempFile(folder), Result::kFileStillExists);
    EXPECT_EQ(CDeleteFileMgr().RequestDelete(folder), Result::kFileStillExists);

    const CScopedService service(ServiceId::kDeleteFileMgr, As<IUnknownMgr>(m_manager));
    EXPECT_EQ(DeleteTempFile(m_tree.AddFile(L"b")), Result::kDeleteQueued);
    AwaitSweep();
    EXPECT_THAT(ListFolder(m_tree.Root()), testing::ElementsAre(L"folder"));
}

TEST_F(Deletion, WaitingDeletesAReadOnlyFileAndEndsWithItsTime)
{
    const std::wstring file = m_tree.AddFile(L"a");
    SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(DeleteFileWait(file, 0), S_OK);
    EXPECT_FALSE(Exists(file));

    const Milliseconds start = Clock::Now();
    EXPECT_EQ(m_manager->DeleteAndWait(m_tree.AddFolder(L"b"), 1000), Result::kFileStillExists);
    EXPECT_EQ(Clock::Now() - start, 1200ms);
}

TEST_F(Deletion, AListIgnoresCaseAndDeletesAtItsEnd)
{
    Ptr<IDeleteFileList> list;
    CreateDeleteFileList(list);
    for (const wchar_t* name : {L"kept", L"twice", L"twice"}) {
        list->Add(m_tree.AddFile(name));
    }
    EXPECT_TRUE(list->Remove(m_tree.Path(L"KEPT")));
    EXPECT_FALSE(list->Remove(m_tree.Path(L"kept")));
    EXPECT_EQ(list->DeleteAll(), 1U);
    EXPECT_TRUE(list->Remove(m_tree.AddFile(L"twice")));
    EXPECT_TRUE(list->Contains(m_tree.Path(L"TWICE")));
    list.reset();
    EXPECT_THAT(ListFolder(m_tree.Root()), testing::ElementsAre(L"kept"));
}

}  // namespace
}  // namespace pathmoor::test
