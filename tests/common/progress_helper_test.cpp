#include "common/progress_helper.h"

#include <gtest/gtest.h>

namespace pathmoor::test {
namespace {

struct Manager {
    bool ShouldStop() const { return stop; }
    bool stop = false;
};

TEST(ProgressHelper, ACancelReachesEveryDescendant)
{
    Manager manager;
    CCancelHelper<Manager> root(&manager);
    CProgressHelper helper(static_cast<IWorkProgress*>(&root));
    Ptr<IWorkProgress> child;
    Ptr<IWorkProgress> grandchild;
    helper.CreateChild(child, 0, 1, nullptr);
    child->CreateChildEx(grandchild, 0, 1, 1, nullptr);
    EXPECT_FALSE(grandchild->IsCancelled());
    manager.stop = true;
    EXPECT_TRUE(grandchild->IsCancelled());
    EXPECT_FALSE(CCancelHelper<Manager>(nullptr).IsCancelled());
}

TEST(ProgressHelper, ReportsReachAParentProgressButNotAParentStatus)
{
    struct Parent : CProgressHelper {
        void SetProgress(int64_t done, int64_t, const wchar_t*) override { sum += done; }
        int64_t sum = 0;
    } parent;
    CProgressHelper(static_cast<IWorkProgress*>(&parent)).SetProgress(1, 9, nullptr);
    CProgressHelper(static_cast<IRunningStatus*>(&parent)).SetProgress(2, 9, nullptr);
    EXPECT_EQ(parent.sum, 1);
}

}  // namespace
}  // namespace pathmoor::test
