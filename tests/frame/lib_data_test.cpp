/*
 * Checks how long the library object keeps containers, and which part of a moniker it treats as
 * file system. The fixture resolves folders through the library and keeps weak pointers, so a test
 * sees the moment when the cache lets go. Age, an explicit reset, and resets that race with
 * lookups are covered in turn.
 */
#include <atomic>
#include <thread>

#include <boost/weak_ptr.hpp>
#include <gtest/gtest.h>

#include "platform/clock.h"
#include "support/monikers.h"
#include "support/test_host.h"

namespace pathmoor::test {
namespace {

using enum MonikerEntryType;

class EntryObject : public testing::Test {
protected:
    /// Expires as soon as the cache forgets the container.
    boost::weak_ptr<IContainer> Cache(const std::wstring& path) const
    {
        // The strong pointer is a temporary that dies on return, so the cache is what keeps the
        // container alive.
        return Resolve(*m_library, FolderMoniker(path));
    }

    const Ptr<IPathmoorLibData> m_library = CTestHost().library;
};

TEST_F(EntryObject, ContainerIsForgottenFiveMinutesAfterItsLastUse)
{
    const Clock::CManual manual;
    const auto used = Cache(LR"(C:\used)");
    const auto idle = Cache(LR"(C:\idle)");

    // Exactly five minutes is still within the limit, so `idle` survives the next lookup. The
    // lookup of `used` restarts its time: one millisecond later `used` is 1 ms old and `idle` is
    // past five minutes.
    Clock::Advance(std::chrono::minutes(5));
    Cache(LR"(C:\used)");
    EXPECT_FALSE(idle.expired());

    Clock::Advance(Milliseconds(1));
    // Expiry is checked after one more lookup, not after the clock's move alone.
    Cache(LR"(C:\other)");
    EXPECT_TRUE(idle.expired());
    EXPECT_FALSE(used.expired());
}

TEST_F(EntryObject, ResetEmptiesTheCache)
{
    const auto cached = Cache(LR"(C:\data)");
    EXPECT_FALSE(cached.expired());
    m_library->ResetContainerFactory();
    EXPECT_TRUE(cached.expired());
    EXPECT_FALSE(Cache(LR"(C:\data)").expired());
}

TEST_F(EntryObject, ResetNeverPullsTheFactoryFromUnderAResolution)
{
    const auto moniker =
        MonikerOf({{kFolder, LR"(C:\data)"}, {kShortcut, L"a.lnk"}, {kFolder, L"sub"}});
    std::atomic<int> resolving = 3;
    std::vector<std::jthread> threads;
    // The count is read once, before a thread starts, so a thread that ends early cannot reduce
    // how many are started.
    for (int i = resolving; i > 0; --i) {
        threads.emplace_back([&] {
            for (int round = 0; round < 300; ++round) {
                EXPECT_TRUE(Resolve(*m_library, moniker)->GetMoniker()->IsEqual(moniker));
            }
            --resolving;
        });
    }
    // Resets go on until the last worker is done, so they overlap the lookups throughout. The
    // threads are declared last and therefore join before the counter and the moniker go away.
    while (resolving > 0) {
        m_library->ResetContainerFactory();
        std::this_thread::yield();
    }
}

TEST_F(EntryObject, FileSystemContainerIsThatOfTheLeadingFoldersAndShortcuts)
{
    Ptr<IContainer> container;
    // A marker value: with no leading file system entry the result is S_FALSE and the index is
    // left as it was.
    uint32_t last = 99;
    for (const auto& moniker : {MonikerOf({}), MonikerOf({{kComposite, L"a.zip"}})}) {
        EXPECT_EQ(m_library->GetFileSystemContainer(moniker, nullptr, container, last), S_FALSE);
        EXPECT_EQ(last, 99U);
    }

    // Entries 0 and 1 are a folder and a shortcut, and the composite at 2 ends the run, so the
    // last index is 1. The folder at 3 comes too late to count.
    const auto moniker = MonikerOf(
        {{kFolder, LR"(C:\data)"}, {kShortcut, L"a.lnk"}, {kComposite, L"a.zip"}, {kFolder, L"x"}});
    ASSERT_EQ(m_library->GetFileSystemContainer(moniker, nullptr, container, last), S_OK);
    EXPECT_EQ(last, 1U);
    EXPECT_EQ(container->GetName(), L"a.lnk");

    EXPECT_EQ(m_library->GetFileSystemContainer(MonikerOf({{kShortcut, L"a.lnk"}}), nullptr,
                                                container, last),
              Result::kNoParentContainer);
    // The index is written even though the container could not be made: it was 1 before this call.
    EXPECT_EQ(last, 0U);
}

}  // namespace
}  // namespace pathmoor::test
