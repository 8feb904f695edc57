#pragma once

#include <stdexcept>

#include <gmock/gmock.h>

#include "platform/clock.h"
#include "support/temp_tree.h"
#include "support/test_host.h"
#include "support/test_log.h"

namespace pathmoor::test {

using testing::ElementsAre;
using testing::IsEmpty;
using Message = TestHostRecord::Message;

/// How long a test waits for another thread before it fails.
constexpr Milliseconds kPatience{20'000};

/// A hook by which the `nth` call of one operation, counted from 1, throws.
inline std::function<HRESULT(std::string_view)> ThrowAt(std::string_view operation, int nth = 1)
{
    return [=, calls = std::make_shared<std::atomic<int>>()](std::string_view called) {
        if (called == operation && ++*calls == nth) {
            throw std::runtime_error("The host gave up");
        }
        return S_OK;
    };
}

struct SortSpec final : ISortSpec {
    SortSpec(SortColumn by, bool down) : column(by), descending(down) {}
    SortColumn GetSortColumn() const override { return column; }
    bool IsDescending() const override { return descending; }

    SortColumn column;
    bool descending;
};

inline std::wstring NameOf(const Ptr<IContainerItem>& item)
{
    return As<IContainerItemAttributes>(item)->GetName();
}

/// A tree, a host that searches it, and the log.
class SearchFixture : public testing::Test {
protected:
    /// Each of them holds the needle.
    void AddMatches(std::initializer_list<std::wstring_view> files) const
    {
        for (const std::wstring_view file : files) {
            tree.AddFile(file, "needle");
        }
    }

    HRESULT SearchTree() { return host.Search(tree.Root()); }
    std::vector<std::wstring> Results() const { return host.ResultPaths(tree.Root()); }
    /// The display path of a container in the tree.
    std::wstring Folder(const std::wstring& relative) const { return tree.Path(relative) + L'\\'; }

    /// The paths, from the tree's root, in the order in which the searchers got them.
    std::vector<std::wstring> Searched() const
    {
        std::vector<std::wstring> paths = host.searched.Get();
        for (std::wstring& path : paths) {
            path.erase(0, tree.Root().size() + 1);
        }
        return paths;
    }

    CTempTree tree;
    CTestLog log;
    CTestHost host;
};

/// The same, once for each schedule mode.
class EveryModeFixture : public SearchFixture, public testing::WithParamInterface<ScheduleMode> {
public:
    static std::string NameOfMode(const testing::TestParamInfo<ScheduleMode>& info)
    {
        constexpr const char* kNames[] = {"Scheduler", "Immediate", "Deferred"};
        return kNames[static_cast<int>(info.param)];
    }

protected:
    EveryModeFixture() { host.mode = GetParam(); }
};

#define PATHMOOR_IN_EVERY_MODE(Suite) \
    INSTANTIATE_TEST_SUITE_P(, Suite, testing::ValuesIn(kAllModes), EveryModeFixture::NameOfMode)

}  // namespace pathmoor::test
