/*
 * Checks the mapping between Linux file names, which are bytes, and Windows names. A byte that
 * cannot stand in a Windows name becomes the character 0xF000 plus its value, so a colon, 0x3A,
 * turns into U+F03A. Fixed and random names go both ways and must come back byte for byte; further
 * tests feed in escapes that no real name produces, and whole paths.
 */
#include "platform/posix/names.h"

#include <algorithm>
#include <random>

#include <gtest/gtest.h>

namespace pathmoor::test {
namespace {

TEST(Names, EscapeWhatWindowsCannotHold)
{
    // Only a last dot or blank needs an escape, and "." and ".." keep their meaning. Characters
    // from the escape range itself are escaped byte by byte, or they would come back as something
    // else.
    const std::pair<std::string, std::wstring> cases[] = {
        {" a b.txt", L" a b.txt"},
        {"\u00E9\u20AC\U0001F600", L"\u00E9\u20AC\U0001F600"},
        {"\\:*?\"<>|\n", L"\uF05C\uF03A\uF02A\uF03F\uF022\uF03C\uF03E\uF07C\uF00A"},
        {"a  ", L"a \uF020"},
        {"...", L"..\uF02E"},
        {"..", L".."},
        {"\xFF\xC3", L"\uF0FF\uF0C3"},
        {"\xC0\xAF", L"\uF0C0\uF0AF"},            // An overlong slash.
        {"\xED\xA0\x80", L"\uF0ED\uF0A0\uF080"},  // A surrogate.
        {"\uF03A", L"\uF0EF\uF080\uF0BA"},
        {"\uF101a", L"\uF0EF\uF084\uF081a"},
        {"\uFFFF", L"\uF0EF\uF0BF\uF0BF"},
    };
    for (const auto& [native, windows] : cases) {
        EXPECT_EQ(ToWindowsName(native), windows);
        EXPECT_EQ(ToNativeName(windows), native);
    }
}

TEST(Names, AnyBytesSurviveTheRoundTrip)
{
    constexpr std::string_view kAwkward =
        "a. :\x01\x7F\x80\x84\x87\x88\x90\xBE\xBF\xC2\xE0\xED\xEF\xF0\xF4\xFF";
    // The fixed seed makes a failure repeatable.
    std::mt19937 random(1);
    for (int i = 0; i < 50'000; ++i) {
        std::string name(1 + random() % 6, '\0');
        std::ranges::generate(name, [&] { return kAwkward[random() % kAwkward.size()]; });
        ASSERT_EQ(ToNativeName(ToWindowsName(name)), name);
    }
}

TEST(Names, ForgedEscapesCannotLeaveTheFolder)
{
    for (const wchar_t* forged :
         {L"a\uF02Fb", L"a\uF000b", L".\uF02E", L"\uF02E", L"\uF101..", L"\uF101"}) {
        const std::string native = ToNativeName(forged);
        // The explicit length keeps the null among the characters searched for.
        EXPECT_EQ(native.find_first_of(std::string_view("/\0", 2)), std::string::npos);
        // Rules out ".", ".." and also an empty name, for which the search finds nothing either.
        EXPECT_NE(native.find_first_not_of('.'), std::string::npos);
    }
}

TEST(Paths, MapTheRootToOneDrive)
{
    const std::pair<std::string, std::wstring> cases[] = {
        {"/", L"Z:\\"},
        {"/a/b./", L"Z:\\a\\b\uF02E\\"},
        {"../a:", L"..\\a\uF03A"},
    };
    for (const auto& [native, windows] : cases) {
        EXPECT_EQ(ToWindowsPath(native), windows);
        EXPECT_EQ(ToNativePath(windows), native);
    }
    // These forms are accepted but not produced, so they are checked in one direction only.
    EXPECT_EQ(ToWindowsPath("//a//b"), LR"(Z:\a\b)");
    EXPECT_EQ(ToNativePath(L"\\\\?\\z:\\\uF101a"), "/a");
    EXPECT_EQ(ToNativePath(L"Z:"), "/");

    // Another drive, a network path and a path relative to a drive's current folder have no Linux
    // counterpart; the result is empty.
    for (const wchar_t* foreign : {LR"(C:\a)", LR"(\\host\a)", LR"(\\?\UNC\host\a)", L"Z:a"}) {
        EXPECT_EQ(ToNativePath(foreign), "");
    }
}

}  // namespace
}  // namespace pathmoor::test
