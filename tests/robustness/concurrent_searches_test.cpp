/*
 * Runs two searches at a time for each schedule mode, all on one library, while the searches
 * themselves and the waiting test thread reset its container factory. No reset may cost a match,
 * write to the log or leave anything behind.
 */
#include <future>

#include "robustness/small_world.h"
#include "support/test_log.h"

namespace pathmoor::test {
namespace {

class ConcurrentSearches : public CSmallWorld {
protected:
    /// Each search also throws away the containers that the others are using.
    void SearchRepeatedly(const Ptr<IPathmoorLibData>& library, ScheduleMode mode) const
    {
        const CComApartment apartment;
        for (int round = 0; round < 20; ++round) {
            CTestHost host(library);
            Aim(host, mode);
            host.onSearchItem = [&](const auto&, bool) { library->ResetContainerFactory(); };
            EXPECT_EQ(host.Search(), S_OK);
            EXPECT_EQ(Found(host), Matches());
        }
    }
};

TEST_F(ConcurrentSearches, ShareAnEntryObjectWhileItsFactoryIsReset)
{
    const CTestLog log;
    Ptr<IPathmoorLibData> library;
    ASSERT_EQ(PATHMOORLIB::InitPathmoorData(library), S_OK);
    Register(*library);

    std::vector<std::future<void>> searches;
    for (const ScheduleMode mode : kAllModes) {
        for (int twice = 0; twice < 2; ++twice) {
            // The mode is copied because the loop variable is gone before the thread may read it.
            // The library is shared by reference, which holds because every future is waited for
            // below.
            searches.push_back(
                std::async(std::launch::async, [&, mode] { SearchRepeatedly(library, mode); }));
        }
    }
    for (std::future<void>& search : searches) {
        // Each timeout of 1 ms brings another reset, for as long as this search runs.
        while (search.wait_for(Milliseconds(1)) == std::future_status::timeout) {
            library->ResetContainerFactory();
        }
        search.get();
    }
    library->ResetContainerFactory();
    EXPECT_THAT(log.Texts(), testing::IsEmpty());
    ExpectNothingLeft();
}

}  // namespace
}  // namespace pathmoor::test
