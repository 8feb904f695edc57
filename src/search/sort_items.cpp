#include <algorithm>
#include <atomic>
#include <exception>
#include <numeric>
#include <thread>

#include <boost/sort/sample_sort/sample_sort.hpp>

#include "search/result_sorting.h"

namespace pathmoor {
namespace {

/// Up to this many items are sorted on the calling thread.
constexpr size_t kMostForOneThread = 2048;

}  // namespace

void SortItems(ItemVector& items, const ItemComparator& isBefore)
{
    // The parallel sort does not survive an exception. So it sorts indices, and after the first
    // failure all items are equal, which lets it run out.
    std::atomic<bool> failed = false;
    std::exception_ptr failure;  // Written by the thread that set `failed`.
    const auto isIndexBefore = [&](size_t a, size_t b) {
        try {
            return !failed && isBefore(items[a], items[b]);
        } catch (...) {
            if (!failed.exchange(true)) {
                failure = std::current_exception();
            }
            return false;
        }
    };

    std::vector<size_t> order(items.size());
    std::iota(order.begin(), order.end(), 0);
    const unsigned cores = std::thread::hardware_concurrency();
    if (items.size() > kMostForOneThread && cores > 1) {
        boost::sort::sample_sort(order.begin(), order.end(), isIndexBefore, cores);
    } else {
        std::stable_sort(order.begin(), order.end(), isIndexBefore);
    }
    if (failure) {
        std::rethrow_exception(failure);
    }

    ItemVector sorted;
    sorted.reserve(items.size());
    for (const size_t index : order) {
        sorted.push_back(std::move(items[index]));
    }
    items = std::move(sorted);
}

}  // namespace pathmoor
