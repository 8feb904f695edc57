/*
 * Checks which literal text the examination of a regex reports as present in every match.
 */
#include "cli/regex_traits.h"

#include <gtest/gtest.h>

namespace pathmoor::cli {
namespace {

TEST(RegexTraits, RequiresOnlyWhatEveryMatchHolds)
{
    // In "abc{0,1000}d" the c may be absent, which leaves "ab". In "long{|b}" the brace opens no
    // repeat, so the bar still separates alternatives and nothing is required.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {R"(\w+_resume\()", "_resume("},
        {"^ab.cde$", "cde"},
        {"abcé?x", "abc"},
        {"abc{0,1000}d", "ab"},
        {"a(long|longer)?bc", "bc"},
        {R"(ab[]long\]er(]c)", "ab"},
        {"[^]long]ab", "ab"},
        {R"(ab(\)long))", "ab"},
        {R"(a\|b)", "a|b"},
        {"long|b", ""},
        {"long{|b}", ""},
        {"(?i)long", ""},
        {"(?x)l o n g", ""},
        {R"(\x41bc)", ""},
        {"[[:alpha:]long]", ""},
    };
    for (const auto& [regex, required] : cases) {
        EXPECT_EQ(Examine(regex).required, required) << regex;
    }
}

}  // namespace
}  // namespace pathmoor::cli
