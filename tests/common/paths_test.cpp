#include "common/paths.h"

#include <array>

#include <gtest/gtest.h>

#include "common/code_page.h"
#include "support/temp_tree.h"
#include "support/test_log.h"

namespace pathmoor::test {
namespace {

template <size_t Columns>
using Table = std::vector<std::array<std::wstring, Columns>>;

TEST(Paths, RootsAndLongPrefixesOfDrivesAndShares)
{
    const Table<3> cases = {
        {LR"(C:\dir\file)", LR"(C:\)", LR"(C:\dir\file)"},
        {L"C:", LR"(C:\)", L"C:"},
        {LR"(\\server\share\dir)", LR"(\\server\share\)", LR"(\\server\share\dir)"},
        {LR"(\\server\share)", LR"(\\server\share\)", LR"(\\server\share)"},
        {LR"(\\?\C:\dir)", LR"(\\?\C:\)", LR"(C:\dir)"},
        {LR"(\\?\UNC\server\share\dir)", LR"(\\?\UNC\server\share\)", LR"(\\server\share\dir)"},
    };
    for (const auto& [path, root, stripped] : cases) {
        EXPECT_EQ(GetPathRoot(path), root);
        EXPECT_EQ(StripLongPathPrefix(path), stripped);
    }
}

TEST(Paths, JoinTrimsTheFolderAndTheEnd)
{
    const Table<3> cases = {
        {LR"(C:\dir )", L"a.txt", LR"(C:\dir\a.txt)"},
        {LR"(C:\dir \)", L"a.txt", LR"(C:\dir \a.txt)"},
        {L"", LR"(sub\)", LR"(sub\)"},
        {L"  ", L"a.txt", L"a.txt"},
        {LR"(C:\)", L"", L"C:"},
    };
    for (const auto& [folder, name, joined] : cases) {
        EXPECT_EQ(JoinPath(folder, name), joined);
    }
}

TEST(Paths, SplitKeepsTheBackslashOfARootOnly)
{
    const Table<3> cases = {
        {LR"(C:\a.txt)", LR"(C:\)", L"a.txt"},
        {LR"(C:\dir\sub\\)", LR"(C:\dir)", L"sub"},
        {L"a/b", L"unchanged", L"unchanged"},
        {LR"(C:\)", L"unchanged", L"unchanged"},
    };
    for (const auto& [path, expectedFolder, expectedName] : cases) {
        std::wstring folder = L"unchanged";
        std::wstring name = L"unchanged";
        EXPECT_EQ(SplitPath(path, &folder, &name), expectedName != L"unchanged");
        EXPECT_EQ(folder, expectedFolder);
        EXPECT_EQ(name, expectedName);
    }
}

TEST(Paths, TheExtensionBelongsToTheLastComponent)
{
    EXPECT_EQ(GetExtension(LR"(C:\dir.x\file)", L"none"), L"none");
    EXPECT_EQ(GetExtension(L"a.tar.GZ", L"none"), L"gz");
    EXPECT_EQ(GetExtension(L"a.", L"none"), L"");
}

TEST(Paths, FileExistsIgnoresBackslashesAtTheEnd)
{
    const CTempTree tree;
    EXPECT_TRUE(FileExists(tree.AddFile(L"a.txt") + LR"(\\)"));
    EXPECT_TRUE(FileExists(GetPathRoot(tree.Root())));
    EXPECT_FALSE(FileExists(tree.Path(L"b.txt")));
    EXPECT_FALSE(FileExists(L""));
}

TEST(CodePage, TextSurvivesUtf8AndAFailureIsReportedOnce)
{
    CTestLog log;
    EXPECT_EQ(ToMultiByte(CP_UTF8, L"\u00e4\U0001F600"), "\xC3\xA4\xF0\x9F\x98\x80");
    EXPECT_EQ(Utf8ToWide("\xC3\xA4\xF0\x9F\x98\x80"), L"\u00e4\U0001F600");
    EXPECT_EQ(Utf8ToWide(""), L"");
    EXPECT_TRUE(log.Texts().empty());

    constexpr UINT kNoSuchCodePage = 12345;
    std::string narrow = "old";
    EXPECT_EQ(WideToMultiByte(kNoSuchCodePage, L"a", narrow), Result::kNotSupported);
    EXPECT_EQ(narrow, "");
    EXPECT_EQ(log.Count(L"Finding string size"), 1U);
}

}  // namespace
}  // namespace pathmoor::test
