// What only Linux can show of the temporary folder: its mode, and links inside it.

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "pathmoor/tessary.h"
#include "platform/posix/names.h"

namespace pathmoor {
namespace {

namespace fs = std::filesystem;

fs::path NativeFolder()
{
    std::wstring folder;
    EXPECT_EQ(TESSARY::GetQVXTempPath(folder), S_OK);
    return ToNativePath(folder);
}

TEST(NativeTemporaryFolder, IsForTheUserAlone)
{
    EXPECT_EQ(fs::status(NativeFolder()).permissions(), fs::perms::owner_all);
}

TEST(NativeTemporaryFolder, LiesUnderTmpdirAndIsRemovedWithoutFollowingLinks)
{
    // The new process runs this test from its start, so it must be told the same folder.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const bool isChild = std::getenv("PATHMOOR_TEST_TMPDIR") != nullptr;
    const fs::path parent = isChild ? std::getenv("PATHMOOR_TEST_TMPDIR") : NativeFolder() / "tmp";
    fs::create_directories(parent / "kept");
    std::ofstream(parent / "kept" / "file") << "abc";

    setenv("PATHMOOR_TEST_TMPDIR", parent.c_str(), 1);
    EXPECT_EXIT(
        {
            setenv("TMPDIR", parent.c_str(), 1);
            fs::create_directory_symlink(parent / "kept", NativeFolder() / "link");
            std::exit(NativeFolder().parent_path() == parent ? EXIT_SUCCESS : EXIT_FAILURE);
        },
        testing::ExitedWithCode(EXIT_SUCCESS), "");
    unsetenv("PATHMOOR_TEST_TMPDIR");

    EXPECT_TRUE(fs::exists(parent / "kept" / "file"));
    EXPECT_EQ(std::distance(fs::directory_iterator(parent), {}), 1);
}

}  // namespace
}  // namespace pathmoor
