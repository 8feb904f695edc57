/*
 * Checks how the words of a command line become options, and that lines which make no sense end in
 * a CFailure.
 */
#include "cli/options.h"

#include "cli/command.h"
#include "cli/failure.h"

namespace pathmoor::cli {
namespace {

using test::Strings;

TEST(Options, TakesWordsAsTheyAreWritten)
{
    // The first plain word is the pattern and later ones are paths, even an empty one. Values may
    // be attached, as in "-j3", and after the first "--" each word is a path, including "-F" and a
    // second "--".
    const Options options = ParseOptions({"-il0", "[a,b]", "-g", "[x,y]", "[c]", "-j3",
                                          "--exclude=e", "-g*.c", "", "--", "-F", "--"});
    EXPECT_EQ(options.pattern.text, "[a,b]");
    EXPECT_EQ(options.paths, (Strings{"[c]", "", "-F", "--"}));
    EXPECT_EQ(options.globs, (Strings{"[x,y]", "*.c"}));
    EXPECT_EQ(options.exclusions, Strings{"e"});
    EXPECT_EQ(options.threads, 3);
    EXPECT_TRUE(options.pattern.ignoreCase && options.pathsOnly && options.endPathsWithNul);
    EXPECT_FALSE(options.pattern.isFixed);
}

TEST(Options, RefusesWhatMakesNoSense)
{
    // Some words are valid alone and refused together, such as --sort with the immediate mode.
    const Strings lines[] = {
        {},
        {"-x", "a"},
        {"a", "--nonsense"},
        {"a", "-g"},
        {"a", "-j", "0"},
        {"a", "-j", "2x"},
        {"a", "--depth-limit", "99999999999"},
        {"a", "--mode", "fast"},
        {"a", "--sort", "colour"},
        {"a", "--sort", "name", "--mode", "immediate"},
        {"a", "--shell", "x", "--shell", "y"},
    };
    for (const Strings& line : lines) {
        EXPECT_THROW(ParseOptions(line), CFailure) << testing::PrintToString(line);
    }
}

}  // namespace
}  // namespace pathmoor::cli
