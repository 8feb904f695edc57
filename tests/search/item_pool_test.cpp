#include "search/item_pool.h"

#include <future>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

namespace pathmoor {
namespace {

using Pool = CItemPool<int>;

TEST(ItemPool, HandsOutTheFirstFreeObject)
{
    Pool pool;
    pool.WaitAllIdle();
    pool.Add(boost::make_shared<int>(1));
    pool.Add(boost::make_shared<int>(2));

    auto first = pool.Acquire();
    const auto second = pool.Acquire();
    EXPECT_EQ(first.Get(), 1);
    EXPECT_EQ(second.Get(), 2);

    auto moved = std::move(first);
    first = {};
    EXPECT_FALSE(pool.HasIdle());
    EXPECT_FALSE(pool.TryAcquire());
    moved = {};
    EXPECT_EQ(pool.Acquire().Get(), 1);
}

TEST(ItemPool, WaitersGoOnWhenATokenEnds)
{
    Pool pool;
    pool.Add(boost::make_shared<int>(0));
    auto token = pool.Acquire();
    auto acquirer = std::async(std::launch::async, [&] { return pool.Acquire().Get(); });
    auto waiter = std::async(std::launch::async, [&] { pool.WaitAllIdle(); });

    EXPECT_EQ(waiter.wait_for(Milliseconds(20)), std::future_status::timeout);
    token.Get() = 7;
    token = {};
    EXPECT_EQ(acquirer.get(), 7);
    waiter.get();
}

TEST(ItemPool, AnObjectHasOneHolderAtATime)
{
    constexpr int kThreads = 6;
    constexpr int kRounds = 2000;
    Pool pool;
    const Ptr<int> counters[] = {boost::make_shared<int>(0), boost::make_shared<int>(0)};
    std::vector<std::future<void>> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.push_back(std::async(std::launch::async, [&] {
            for (int round = 0; round < kRounds; ++round) {
                ++pool.Acquire().Get();
            }
        }));
    }
    pool.Add(counters[0]);
    pool.Add(counters[1]);
    threads.clear();
    EXPECT_EQ(*counters[0] + *counters[1], kThreads * kRounds);
}

}  // namespace
}  // namespace pathmoor
