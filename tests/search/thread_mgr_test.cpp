#include "search/thread_mgr.h"

#include <future>

#include "made_up_items.h"
#include "search_fixture.h"

namespace pathmoor::test {
namespace {

TEST(ContentPool, KeepsToItsMaximumWhenSeveralThreadsHandFilesOver)
{
    constexpr size_t kProducers = 4;
    constexpr size_t kFiles = 20;
    for (int round = 0; round < 10; ++round) {
        CTestLog log;
        CTestHost host;
        host.onCall = [](std::string_view operation) {
            return operation == "SearchItem" ? E_FAIL : S_OK;
        };
        CSearchThreadMgr pool({.resultMgr = &host, .status = &host, .masterLog = nullptr}, nullptr);
        EXPECT_EQ(pool.SearchFile(nullptr, MakeUpItem({}), false), Result::kNoThreadPool);
        ASSERT_EQ(pool.Init(2), S_OK);

        std::vector<std::future<void>> producers;
        while (producers.size() < kProducers) {
            producers.push_back(std::async(std::launch::async, [&] {
                for (size_t i = 0; i < kFiles; ++i) {
                    EXPECT_EQ(pool.SearchFile(nullptr, MakeUpItem({}), false), S_OK);
                }
            }));
        }
        producers.clear();
        pool.WaitAllIdle();
        EXPECT_EQ(host.searched.Get().size(), kProducers * kFiles);
        EXPECT_EQ(pool.Shutdown(), S_OK);
        EXPECT_LE(log.threadExits, 2);
    }
}

}  // namespace
}  // namespace pathmoor::test
