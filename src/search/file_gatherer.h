#pragma once

// The way of files on disk from the walk to the search thread. Listing such a file takes a few
// microseconds and no other thread can help with it, so the walk sets the pace of most searches.
// Two things spare it the cost of sharing memory with the other threads:
//
// - Files go over in handfuls, and not one by one.
// - The last few hundred are held on to. By the time one is let go it has usually been searched, so
//   the thread that allocated it is the one that frees it.

#include <array>

#include "search/scheduler_thread.h"

namespace pathmoor {

/// For one thread at a time.
class CFileGatherer {
public:
    explicit CFileGatherer(CSearchSchedulerThread& target) : m_target(target) {}

    void Add(const Ptr<IContainer>& container, const Ptr<IContainerItem>& file);
    /// Hands over what is gathered, waiting for room.
    void Flush();

private:
    static constexpr int32_t kHandful = 48;
    static constexpr size_t kRecentFiles = 256;

    void HoldOnTo(const Ptr<IContainerItem>& file);

    CSearchSchedulerThread& m_target;
    Ptr<CScheduleContainer> m_batch;
    std::array<Ptr<IContainerItem>, kRecentFiles> m_recent;  ///< A ring.
    size_t m_added = 0;
};

}  // namespace pathmoor
