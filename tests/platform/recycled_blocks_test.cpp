/*
 * Checks that memory blocks handed back are reused without two live objects ever sharing one. The
 * first test does so on a bare recycler, the second with reference-counted objects passed from
 * making threads to freeing threads through a locked queue. Built with the address sanitizer, a
 * third test expects a write to a returned block to end the process.
 */
#include "platform/recycled_blocks.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace pathmoor::test {
namespace {

TEST(RecycledBlocks, ABlockGivenBackIsTakenAgain)
{
    CBlockRecycler recycler(48);
    void* const first = recycler.Take();
    void* const second = recycler.Take();
    EXPECT_NE(first, second);
    recycler.Give(first);
    EXPECT_EQ(recycler.Take(), first);
    recycler.Give(first);
    recycler.Give(second);
}

/// An object that knows what it was made with, and counts its ends.
class CStamped {
public:
    // Every element gets the same value, so even a partial overwrite by another object shows up in
    // Holds.
    CStamped(int value, std::atomic<int>& ended) : m_ended(ended) { m_copies.fill(value); }
    CStamped(const CStamped&) = delete;
    CStamped& operator=(const CStamped&) = delete;
    ~CStamped() { ++m_ended; }

    bool Holds(int value) const
    {
        return std::ranges::all_of(m_copies, [&](int copy) { return copy == value; });
    }

private:
    std::array<int, 30> m_copies{};
    std::atomic<int>& m_ended;
};

// Two threads make objects while others free them, as the walk and the content threads do. Two
// live objects in one block would overwrite each other's stamps.
TEST(RecycledBlocks, ObjectsMadeHereAndFreedElsewhereStayWholeAndEndOnTheirLastReference)
{
    constexpr int kObjects = 20000;
    constexpr int kMakingThreads = 2;
    constexpr int kFreeingThreads = 4;
    constexpr int kKeptEvery = 100;
    // Declared before the containers of objects, because each destructor still counts here when
    // those are torn down.
    std::atomic<int> ended = 0;
    std::mutex lock;
    std::deque<std::pair<int, boost::shared_ptr<CStamped>>> made;
    std::atomic<int> spoilt = 0;
    std::atomic<int> making = kMakingThreads;

    std::vector<std::thread> freeing;
    for (int thread = 0; thread < kFreeingThreads; ++thread) {
        freeing.emplace_back([&] {
            for (;;) {
                // Lives outside the locked scope, so the reference is dropped after unlocking and
                // destructors run alongside the makers.
                std::pair<int, boost::shared_ptr<CStamped>> next;
                {
                    const std::lock_guard guard(lock);
                    if (made.empty()) {
                        // A maker counts itself out only after its last push, so an empty queue
                        // and zero here, seen under the lock, mean nothing more will come.
                        if (making == 0) {
                            return;
                        }
                        continue;
                    }
                    next = std::move(made.front());
                    made.pop_front();
                }
                spoilt += next.second->Holds(next.first) ? 0 : 1;
            }
        });
    }
    std::array<std::vector<boost::shared_ptr<CStamped>>, kMakingThreads> kept;
    std::vector<std::thread> makers;
    for (int maker = 0; maker < kMakingThreads; ++maker) {
        makers.emplace_back([&, maker] {
            for (int value = maker; value < kObjects; value += kMakingThreads) {
                auto object = MakeRecycled<CStamped>(value, ended);
                // Maker 1 keeps 1, 101, 201 and so on: 200 objects per maker, so 19600 should have
                // ended before the kept ones are released.
                if (value % kKeptEvery == maker) {
                    kept[maker].push_back(object);
                }
                const std::lock_guard guard(lock);
                made.emplace_back(value, std::move(object));
            }
            --making;
        });
    }
    for (std::thread& thread : makers) {
        thread.join();
    }
    for (std::thread& thread : freeing) {
        thread.join();
    }

    EXPECT_EQ(spoilt, 0);
    const int keptCount = static_cast<int>(kept[0].size() + kept[1].size());
    EXPECT_EQ(ended, kObjects - keptCount);
    for (int maker = 0; maker < kMakingThreads; ++maker) {
        for (size_t index = 0; index < kept[maker].size(); ++index) {
            // Rebuilds the stamp from the position: index 3 of maker 1 is 301.
            EXPECT_TRUE(kept[maker][index]->Holds(static_cast<int>(index) * kKeptEvery + maker));
        }
    }
    kept = {};
    EXPECT_EQ(ended, kObjects);
}

#if defined(__SANITIZE_ADDRESS__)
TEST(RecycledBlocksDeathTest, AUseOfABlockGivenBackIsCaught)
{
    CBlockRecycler recycler(64);
    // Volatile keeps the compiler from dropping the write below.
    auto* const block = static_cast<volatile char*>(recycler.Take());
    recycler.Give(const_cast<char*>(block));
    EXPECT_DEATH(block[32] = 1, "use-after-poison");
}
#endif

}  // namespace
}  // namespace pathmoor::test
