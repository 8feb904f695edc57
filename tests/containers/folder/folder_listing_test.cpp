#include "containers/folder/folder_listing.h"

#include <gtest/gtest.h>

#include "support/test_host.h"

namespace pathmoor::test {
namespace {

// Neither Linux nor Wine can give a link the system attribute, so no real folder shows this.
TEST(FolderListing, LinkIsSkippedOnRequestOnlyWhenItIsBothHiddenAndSystem)
{
    constexpr DWORD kLink = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
    constexpr DWORD kProtectedLink = kLink | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    CTestHost host;
    host.followReparsePoints = true;
    EXPECT_TRUE(MayFollowReparsePoint(host, kProtectedLink));

    host.skipHiddenSystemReparsePoints = true;
    EXPECT_FALSE(MayFollowReparsePoint(host, kProtectedLink));
    EXPECT_TRUE(MayFollowReparsePoint(host, kLink | FILE_ATTRIBUTE_HIDDEN));
    EXPECT_TRUE(MayFollowReparsePoint(host, kLink | FILE_ATTRIBUTE_SYSTEM));
}

}  // namespace
}  // namespace pathmoor::test
