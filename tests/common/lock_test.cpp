#include "pathmoor/lock.h"

#include <optional>
#include <thread>

#include <gtest/gtest.h>

namespace pathmoor::test {
namespace {

TEST(Lock, ASectionKnowsItsOwnerAndDepth)
{
    CQVCriticalSection section;
    std::optional<CAutoLock> outer(std::in_place, section);
    {
        CAutoLock inner(section);
        EXPECT_EQ(section.GetDepth(), 2);
        inner.Unlock();
    }
    EXPECT_EQ(section.GetDepth(), 1);
    EXPECT_EQ(section.GetOwner(), GetCurrentThreadId());
    outer.reset();
    EXPECT_EQ(section.GetDepth(), 0);
    EXPECT_EQ(section.GetOwner(), 0U);
}

TEST(Lock, ThreadsTakeTurns)
{
    constexpr int kRounds = 20000;
    CQVCriticalSection section;
    int count = 0;
    const auto work = [&] {
        for (int i = 0; i < kRounds; ++i) {
            const CAutoLock lock(section);
            count += section.GetDepth();
        }
    };
    std::thread other(work);
    work();
    other.join();
    EXPECT_EQ(count, 2 * kRounds);
}

}  // namespace
}  // namespace pathmoor::test
