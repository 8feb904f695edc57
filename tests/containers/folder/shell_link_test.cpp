/*
 * Checks how shortcuts are recognised by path, and what attribute and link lookups return or leave
 * behind.
 */
#include "containers/folder/shell_link.h"

#include <gtest/gtest.h>

#include "pathmoor/errors.h"
#include "support/temp_tree.h"
#include "support/test_log.h"

namespace pathmoor::test {
namespace {

TEST(ShellLink, ShortcutIsKnownByAnExtensionThatFollowsAName)
{
    // One last backslash is ignored, but ".lnk" alone has no name before the extension and is no
    // shortcut.
    for (const wchar_t* path : {L"a.lnk", L"a.LNK", LR"(C:\x.lnk\)", L"a.txt.lnk"}) {
        EXPECT_TRUE(IsShortcutPath(path)) << path;
    }
    for (const wchar_t* path : {L"", L"lnk", L".lnk", L"x.lnk2", L"a.lnk.txt", LR"(a.lnk\b)"}) {
        EXPECT_FALSE(IsShortcutPath(path)) << path;
    }
}

TEST(ShellLink, AttributesOfAFileAreReadDespiteALastBackslash)
{
    const CTestLog log;
    const CTempTree tree;
    const std::wstring file = tree.AddFile(L"file");
    // The backslash would make the system look for a folder, so it has to go before the query.
    EXPECT_EQ(GetFileAttributesLogged(file + L'\\'), GetFileAttributesW(file.c_str()));
    EXPECT_TRUE(log.Texts().empty());
}

TEST(ShellLink, FailureLeavesTheOutputAsItWas)
{
    const CTempTree tree;
    // Filled beforehand, so that a failing call that clears or overwrites it is noticed.
    std::wstring path = L"kept";
    WIN32_FIND_DATAW data{};
    EXPECT_EQ(GetFinalPath(tree.Path(L"gone"), path), Result::kCannotOpenPath);
    EXPECT_LT(ResolveLink(tree.Path(L"gone.lnk"), path, data), 0);
    EXPECT_EQ(path, L"kept");
}

}  // namespace
}  // namespace pathmoor::test
