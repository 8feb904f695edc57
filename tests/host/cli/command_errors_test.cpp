/*
 * Runs the command against folders, options and descriptors that make it fail, and checks the
 * exact messages, the matches that are still found and the exit status. The fixture's helpers lay
 * out the files, and launch settings provide the limits and output targets. A failure inside a
 * search leaves the other results standing but still turns the status into 2, while a bad argument
 * stops the command before it looks at a path.
 */
#include <fcntl.h>
#include <sys/resource.h>

#include "cli/command.h"

namespace pathmoor::test {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::StartsWith;
using testing::UnorderedElementsAreArray;

using CommandErrors = CCommandTest;

TEST_F(CommandErrors, EachFailureIsOneLineAndTheSearchGoesOn)
{
    for (const char* path : {"good/f", "locked/f", "locked/folder/f", "locked/secret", "deep/1/2/f",
                             "deep/1/f", "links/f", "zips/locked.zip", "zips/f"}) {
        AddFile(path, "x");
    }
    // The files had to be created first, since nothing can be added below a folder without
    // permissions.
    for (const char* path : {"locked/folder", "locked/secret", "zips/locked.zip"}) {
        fs::permissions(Root() / path, fs::perms::none);
    }
    // The folder at this depth, where "far" is at depth 1.
    const auto far = [](int depth) {
        // `far(1)` is `far` and `far(3)` is `far/d/d`.
        std::string path = "far";
        for (int level = 1; level < depth; ++level) {
            path += "/d";
        }
        return path;
    };
    // The file lies well below the default limit of 256, so a search that went past the limit
    // would show it as a match.
    AddFile(far(300) + "/f", "x");
    AddLink("links/dangling", "nowhere");
    AddLink("links/self", "self");
    const std::string denied = ": Permission denied";
    const std::string missing = ": No such file or directory";
    const std::string tooDeep = ": Deeper than the depth limit of ";
    // A folder at the limit is reported and not entered. Below `deep`, the folder `deep/1/2` is at
    // depth 2, so with a limit of 2 `deep/1/f` is found and `deep/1/2/f` is not. Started at `far`,
    // depth 256 is `far(257)`; started one level higher, at `Home`, it is `far(256)`.
    const struct {
        Strings arguments;
        Strings lines;
        Strings errors;
    } cases[] = {
        {{"-l", "x", "gone", "good"}, {"good/f"}, {"gone" + missing}},
        {{"-l", "x", "locked"}, {"locked/f"}, {"locked/folder" + denied, "locked/secret" + denied}},
        {{"--files", "locked/folder/", "good"}, {"good/f"}, {"locked/folder/" + denied}},
        {{"-l", "x", "--device", "locked"},
         {"locked/f"},
         {"locked/folder" + denied, "locked/secret" + denied}},
        {{"-l", "x", "--shell", "Home", "-g", "secret"},
         {},
         {"Home/locked/folder" + denied, "Home/locked/secret" + denied,
          "Home/" + far(256) + tooDeep + "256 (see --depth-limit)"}},
        {{"-lz", "x", "zips", "-g", "f"}, {"zips/f"}, {"zips/locked.zip" + denied}},
        {{"-l", "x", "deep", "--depth-limit", "2"},
         {"deep/1/f"},
         {"deep/1/2" + tooDeep + "2 (see --depth-limit)"}},
        {{"-l", "x", "far"}, {}, {far(257) + tooDeep + "256 (see --depth-limit)"}},
        {{"--files", "-L", "links"},
         {"links/f"},
         {"links/dangling" + missing, "links/self: Too many levels of symbolic links"}},
        {{"-l", "x", "good", "--shell", "Nowhere"}, {"good/f"}, {"Nowhere" + missing}},
        {{"x", "--device", "gone"}, {}, {"gone" + missing}},
    };
    // Taken by value, because the loop adds the program's name to the errors.
    for (auto [arguments, lines, errors] : cases) {
        for (std::string& error : errors) {
            error.insert(0, "pathmoor: ");
        }
        for (const std::string& mode : kModes) {
            SCOPED_TRACE(mode + " " + testing::PrintToString(arguments));
            const Outcome outcome = RunInMode(mode, arguments);
            // Both comparisons ignore order, so the modes may deliver results as they come, but a
            // missing, extra or repeated line still fails.
            EXPECT_THAT(outcome.Lines(), UnorderedElementsAreArray(lines));
            EXPECT_THAT(outcome.Errors(), UnorderedElementsAreArray(errors));
            // Matches do not soften the status: the first case finds `good/f` and still ends with
            // 2.
            EXPECT_EQ(outcome.status, 2);
        }
    }
}

TEST_F(CommandErrors, ABadOptionPatternOrGlobIsRefusedBeforeTheWalk)
{
    const std::string unclosed = "no ']' closes the '[' at offset 0";
    // Offsets count from 0. A `]` directly after `[!` is a member of the set and an escaped one is
    // too, so neither closes it. In `[[.m.]ail.txt` the `.]` ends the inner symbol and the outer
    // `[` stays open.
    const struct {
        Strings arguments;
        std::string error;
    } cases[] = {
        {{"--bad"}, "unknown option --bad (see pathmoor --help)"},
        {{"("}, "bad pattern: missing closing parenthesis at offset 1"},
        {{"a\nb"}, "bad pattern: a match cannot span lines"},
        {{"-g", "[", "x"}, "bad glob '[': " + unclosed},
        {{"--files", "-g", "*.c", "-g", "[!]"}, "bad glob '[!]': " + unclosed},
        {{"--files", "-g", "[\\]"}, "bad glob '[\\]': " + unclosed},
        {{"--files", "-g", "a\\"}, "bad glob 'a\\': nothing follows the '\\' at offset 1"},
        {{"--files", "-g", "[[:digits:]]"},
         "bad glob '[[:digits:]]': there is no class 'digits' at offset 1"},
        {{"--files", "-g", "[[.m.]ail.txt"}, "bad glob '[[.m.]ail.txt': " + unclosed},
        {{"--files", "-g", "[[.ab.]]*"},
         "bad glob '[[.ab.]]*': 'ab' is not one character at offset 1"},
        {{"--files", "-g", "[[=m]"}, "bad glob '[[=m]': no '=]' closes the '[=' at offset 1"},
        {{"--files", "-g", "[[.x"}, "bad glob '[[.x': no '.]' closes the '[.' at offset 1"},
        {{"--files", "-g", "[[=é"}, "bad glob '[[=é': no '=]' closes the '[=' at offset 1"},
    };
    // A check that goes round in circles fails here, and not at the test's timeout.
    constexpr rlim_t kMostCpuSeconds = 5;
    for (auto [arguments, error] : cases) {
        // This path does not exist. Had the walk begun, its own error would follow, and the
        // comparison with exactly one line would fail.
        arguments.push_back("gone");
        // A command that uses up the limit is killed by a signal, which shows as a negative status
        // and an empty or different error text.
        const Outcome outcome = Run(arguments, {.limits = {{RLIMIT_CPU, kMostCpuSeconds}}});
        EXPECT_EQ(outcome.err, "pathmoor: " + error + "\n") << testing::PrintToString(arguments);
        EXPECT_EQ(outcome.status, 2);
    }
    const Outcome help = Run({"--help"});
    EXPECT_THAT(help.out, StartsWith("Usage: pathmoor"));
    EXPECT_EQ(help.status, 0);
}

TEST_F(CommandErrors, APatternThatIsTooCostlyIsNotASilentMiss)
{
    // The first line matches cheaply. In the second, 60 letters can be split into ones and twos in
    // over two trillion ways, and `!` makes each of them fail, so the match limit of 1000 is hit.
    AddFile("f", "ab\n" + std::string(60, 'a') + "!b\n");
    const Outcome outcome = Run({"(*LIMIT_MATCH=1000)^(a|aa)+b"});
    // The match found before the limit was reached is still printed, next to the error for the
    // same file.
    EXPECT_EQ(outcome.out, "f:1:ab\n");
    EXPECT_THAT(outcome.Errors(),
                ElementsAre(StartsWith("pathmoor: f: The pattern is too costly")));
    EXPECT_EQ(outcome.status, 2);
}

TEST_F(CommandErrors, AFailedWriteIsAnError)
{
    AddFile("f", "x");
    // On Linux each write to this device fails with ENOSPC, which stands in for a full disk.
    const CDescriptor full(open("/dev/full", O_WRONLY));
    const Outcome outcome = Run({"x"}, {.out = full.Get()});
    EXPECT_EQ(outcome.err, "pathmoor: write error: No space left on device\n");
    EXPECT_EQ(outcome.status, 2);
}

TEST_F(CommandErrors, TheOutputFileIsNotSearched)
{
    AddFile("found", "x\n");
    // The file holds a match and is also standard output. If it were searched, the command would
    // append its result to its own input.
    const CDescriptor found(open((Root() / "found").c_str(), O_WRONLY | O_APPEND));
    EXPECT_EQ(Run({"x"}, {.out = found.Get()}).err,
              "pathmoor: found: Input file is also the output\n");
}

TEST_F(CommandErrors, AFolderThatCannotBeOpenedDoesNotPassForEmpty)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "The sanitizers need descriptors of their own";
#endif
    AddFile("a/f");
    // The three standard descriptors, and two to watch for signals.
    const Outcome outcome = Run({"--files"}, {.limits = {{RLIMIT_NOFILE, 5}}});
    // Those five use up the limit, so opening the start folder fails. The error must appear,
    // because an empty listing alone would look like a folder without files.
    EXPECT_EQ(outcome.err, "pathmoor: .: Too many open files\n");
}

}  // namespace
}  // namespace pathmoor::test
