/*
 * Prepares a list of files for work container by container. `CollectUnsearched` picks the files,
 * `SortByContainer` brings those of equal containers together, and repeated calls of `TakeGroup`
 * cut the result into groups. The sort has to come first, because `TakeGroup` looks only at
 * neighbours and would otherwise split a container over several groups.
 */
#include "search/item_groups.h"

#include <algorithm>
#include <iterator>

#include "containers/container_file.h"
#include "platform/clock.h"

namespace pathmoor {
namespace {

constexpr Milliseconds kCancelQuestionInterval{50};

/// Neighbouring items that share one moniker object, as those of one listing do.
struct Run {
    Ptr<IMoniker> moniker;
    ItemVector::iterator begin;
    ItemVector::iterator end;
};

// Puts runs without a moniker first. Two of those count as equal, as a strict order needs.
bool IsBefore(const Run& a, const Run& b)
{
    return a.moniker != b.moniker && b.moniker && (!a.moniker || a.moniker->IsLess(b.moniker));
}

bool IsSameContainer(const Ptr<IMoniker>& a, const Ptr<IMoniker>& b)
{
    return a == b || (a && a->IsEqual(b));
}

}  // namespace

ItemVector CollectUnsearched(IContainerItemTraversableList& items, bool searchAgain,
                             bool releaseAsYouGo, IWorkProgress& progress)
{
    const int32_t count = items.GetCount();
    ItemVector kept;
    kept.reserve(count);
    Milliseconds lastAsked{0};
    for (int32_t i = 0; i < count; ++i) {
        if (const Milliseconds now = Clock::Now(); now - lastAsked > kCancelQuestionInterval) {
            lastAsked = now;
            if (progress.IsCancelled()) {
                // What was kept so far is still returned; the items from `i` on are neither looked
                // at nor released.
                break;
            }
        }
        Ptr<IContainerItem> item = items.GetAt(i);
        const auto* file = ItemAs<IContainerFile>(item);
        // A file without a line list is kept. One that has it is kept only if it lacks the content
        // flag and `searchAgain` is set.
        if (file && (!file->HasLineList() || (!file->GetContentFlag() && searchAgain))) {
            kept.push_back(std::move(item));
        }
        if (releaseAsYouGo) {
            items.ReleaseAt(i);
        }
    }
    return kept;
}

void SortByContainer(ItemVector& items)
{
    // Comparing monikers is slow, and there are far fewer runs than items.
    std::vector<Run> runs;
    for (auto item = items.begin(); item != items.end(); ++item) {
        Ptr<IMoniker> moniker = (*item)->GetMoniker();
        if (runs.empty() || runs.back().moniker != moniker) {
            runs.push_back({std::move(moniker), item, item});
        }
        // `end` starts at the item itself and steps past it here. Items with monikers A A B A give
        // the runs [0,2), [2,3) and [3,4); if A is less than B, the stable sort makes that [0,2),
        // [3,4), [2,3).
        ++runs.back().end;
    }
    std::ranges::stable_sort(runs, IsBefore);

    ItemVector sorted;
    sorted.reserve(items.size());
    for (const Run& run : runs) {
        std::move(run.begin, run.end, std::back_inserter(sorted));
    }
    items = std::move(sorted);
}

CContainerItemList TakeGroup(ItemVector& items, size_t& next)
{
    // Read before the loop, which moves the item out of its place. `next` must be a valid index,
    // as the first item is taken without a comparison.
    const Ptr<IMoniker> moniker = items[next]->GetMoniker();
    CContainerItemList group;
    do {
        group.GetItems().push_back(std::move(items[next++]));
    } while (next < items.size() && IsSameContainer(items[next]->GetMoniker(), moniker));
    return group;
}

bool NeedsContainer(const ItemVector& items)
{
    return std::ranges::any_of(items, [](const Ptr<IContainerItem>& item) {
        const auto* tokenizable = ItemAs<ITokenizableItem>(item);
        return tokenizable && !tokenizable->HasAccessToken();
    });
}

}  // namespace pathmoor
