/*
 * Runs the command on small trees of files and compares its output lines, error text and exit
 * status with tables of expected results. Most tests hand their table to Replay, which runs each
 * entry in each of kModes and leaves the order of lines open. The tests of sorting and of
 * undivided files call Run directly, because there the order of lines is what counts. The tree is
 * built before the first run, and the runs of a test share it.
 */
#include <sys/stat.h>

#include <fmt/format.h>

#include "cli/command.h"
#include "platform/posix/names.h"
#include "support/link_file.h"

namespace pathmoor::test {
namespace {

using namespace std::string_literals;
using testing::UnorderedElementsAreArray;

// The folder is the one that the command starts in: with "a/sub" the argument ".." means "a", and
// its file f is printed as "../f".
struct Case {
    Strings arguments;
    Strings lines;
    std::string folder{};
};

class CommandSearch : public CCommandTest {
protected:
    // Lines are compared without order but with their number, so a path given three times must be
    // printed three times. Nothing may reach the error output in these cases, so a file that is
    // skipped must be skipped silently.
    void Replay(const std::vector<Case>& cases) const
    {
        for (const Case& one : cases) {
            for (const std::string& mode : kModes) {
                SCOPED_TRACE(mode + " " + testing::PrintToString(one.arguments));
                const Outcome outcome = RunInMode(mode, one.arguments, {.folder = one.folder});
                EXPECT_THAT(outcome.Lines(), UnorderedElementsAreArray(one.lines));
                EXPECT_EQ(outcome.err, "");
                // As with grep, a search that finds nothing ends with 1 and not with 0.
                EXPECT_EQ(outcome.status, one.lines.empty() ? 1 : 0);
            }
        }
    }
};

TEST_F(CommandSearch, PrintsWhatMatches)
{
    AddFile("a.txt", "one\nTwo\n");
    AddFile("sub/.hidden", "t.o\n");
    // The suffix s keeps the NUL in the string; it makes the file binary, so a match is reported
    // without its line.
    AddFile("sub/é.c", "two\0"s);
    // This is "two" in UTF-16, little-endian with a byte order mark. It is expected back as UTF-8,
    // "wide:1:two".
    AddFile("wide", "\xFF\xFEt\0w\0o\0"s);
    // Nobody writes to this pipe, so a plain open for reading would block. The last case names it
    // directly and still expects no line and no error.
    ASSERT_EQ(mkfifo((Root() / "fifo").c_str(), S_IRWXU), 0);
    // Globs ignore case, as "*.TXT" finds a.txt. A "]" right after "[" belongs to the set, and
    // "[[:t]" is just a set of three characters because no class is closed in it. With --files and
    // -0 the NUL replaces the newline, so both paths arrive as one line.
    Replay({
        {{"t.o"}, {"sub/.hidden:1:t.o", "sub/é.c: binary file matches", "wide:1:two"}},
        {{"-F", "t.o"}, {"sub/.hidden:1:t.o"}},
        {{"-il", "-j1", "two"}, {"a.txt", "sub/é.c", "wide"}},
        {{"-0", "one"}, {"a.txt\0"s + "1:one"}},
        {{"--files", "-0", "a.txt", "wide"}, {"a.txt\0wide\0"s}},
        {{"--files"}, {"a.txt", "sub/.hidden", "sub/é.c", "wide"}},
        {{"--files", "-g", "?.c", "-g", "*.TXT", "-g", "*den"}, {"sub/é.c", "sub/.hidden"}},
        {{"--files", "-g", "[]w]ide", "-g", "[[:punct:]]h*", "-g", "\\a.[[:t]xt"},
         {"wide", "sub/.hidden", "a.txt"}},
        {{"--files", "-g", "[[.é.]].c", "-g", "[[=w=]]ide"}, {"sub/é.c", "wide"}},
        {{"three"}, {}},
        {{"", "fifo"}, {}},
    });
}

TEST_F(CommandSearch, SpellsPathsAsTheyWereGiven)
{
    // The name holds what a Windows path cannot carry unchanged: a backslash, a colon, a star, and
    // a dot and a space at its end. The byte \xFF is not valid UTF-8 either. All of it must be
    // printed byte for byte.
    const std::string odd = "odd/a\\b:*\xFF. ";
    AddFile("a/f", "x");
    // These folders differ only in case and must stay apart, both as arguments and as exclusions.
    AddFile("A/f", "x");
    AddFile("a/sub/g", "x");
    AddFile("a/sub/G", "x");
    AddFile(odd + '/' + odd, "x");
    AddLink("link", "a/sub");
    AddLink("file-link", "a/f");
    const std::string absolute = Root() / "A";
    // "link/../f" is a/f, since the ".." applies to the target a/sub; resolved as mere text it
    // would be "f", which is not there. An exclusion covers whole names, so "a/su" leaves a/sub
    // alone, and it also holds for a file that is reached through a link.
    const std::vector<Case> cases = {
        {{"./A", "A/", absolute}, {"./A/f", "A/f", absolute + "/f"}},
        {{"A", "A", "A"}, {"A/f", "A/f", "A/f"}},
        {{"A", "a"}, {"A/f", "a/f", "a/sub/g", "a/sub/G"}},
        {{"a/sub/g", "a/sub/G", "a//sub/g"}, {"a/sub/g", "a/sub/G", "a//sub/g"}},
        {{"..", "."}, {"../f", "../sub/g", "../sub/G", "./g", "./G"}, "a/sub"},
        {{"link", "file-link", "link/../f"}, {"link/g", "link/G", "file-link", "link/../f"}},
        {{odd}, {odd + '/' + odd}},
        {{"a", "A", "--exclude", "A", "--exclude", "./a/sub/G"}, {"a/f", "a/sub/g"}},
        {{"a", "--exclude", "a/su", "--exclude", "a/sub/"}, {"a/f"}},
        {{"link", "--exclude", "a/sub/g"}, {"link/G"}},
        {{"link", "--exclude", "link/g"}, {"link/G"}},
        {{"a/f", "a/sub", "--exclude", "a"}, {}},
    };
    // Each file contains "x", so listing files and searching them must give the same paths.
    for (const Strings& start : {Strings{"--files"}, Strings{"-l", "x"}}) {
        std::vector<Case> searches = cases;
        for (Case& one : searches) {
            // The options go in front because the first plain word after "-l" has to be the
            // pattern, not a path.
            one.arguments.insert(one.arguments.begin(), start.begin(), start.end());
        }
        Replay(searches);
    }
}

TEST_F(CommandSearch, FollowsLinksAndShortcutsOnlyWhenAsked)
{
    AddFile("top/f", "needle");
    AddFile("other/g", "needle");
    AddLink("top/folder", "../other");
    AddLink("top/file", "../other/g");
    // This link and "other/back" close cycles. With -L the search must still end, and top/f is
    // expected once.
    AddLink("top/sub/loop", "..");
    AddLink("other/back", "../top");
    const auto windowsPath = [&](const char* path) {
        return ToWindowsPath((Root() / path).native());
    };
    WriteShortcut(windowsPath("top/folder.lnk"), windowsPath("other"), true);
    WriteShortcut(windowsPath("top/file.lnk"), windowsPath("other/g"), false);
    // The target does not exist; following this shortcut must give neither a line nor an error.
    WriteShortcut(windowsPath("top/gone.lnk"), windowsPath("gone"), false);
    // Only the name is that of a shortcut, so the file is searched as plain text even with -L.
    AddFile("top/text.lnk", "needle");
    Replay({
        {{"-l", "needle", "top"}, {"top/f", "top/text.lnk"}},
        {{"-lL", "needle", "top"},
         {"top/f", "top/file", "top/folder/g", "top/file.lnk", "top/folder.lnk/g", "top/text.lnk"}},
        {{"-lL", "needle", "top/text.lnk"}, {"top/text.lnk"}},
        {{"-L", "--files", "top", "--exclude", "top/folder", "-g", "g"}, {"top/folder.lnk/g"}},
    });
}

TEST_F(CommandSearch, SearchesAShellFolderAndADevice)
{
    AddFile("phone/a b/f", "no\nyes\n");
    AddFile("g", "yes");
    AddLink("phone/loop", ".");
    // A device path is printed from the device's own name: ".." given in "phone/a b" still yields
    // "phone/a b/f". Excluding "Home/phone" does not touch the same folder when it is searched as
    // a device.
    Replay({
        {{"yes", "--shell", "Home"}, {"Home/g:1:yes", "Home/phone/a b/f:2:yes"}, "phone"},
        {{"yes", "--device", "./phone/"}, {"phone/a b/f:2:yes"}},
        {{"-l", "yes", "--device", "..", "../../g"}, {"phone/a b/f", "../../g"}, "phone/a b"},
        {{"--files", "--shell", "Home", "--exclude", "Home/phone", "--device", "phone"},
         {"Home/g", "phone/a b/f"}},
    });
}

TEST_F(CommandSearch, SortsAcrossFoldersAndLocations)
{
    AddFile("one/c", "x");
    AddFile("one/sub/a", "xxx");
    AddFile("two/b", "xxxx");
    AddFile("two/d", "xx");
    // The sizes are 1 for c, 2 for d, 3 for a and 4 for b. The folders are passed as "two", "one",
    // so the order of the arguments never passes for a sorted one.
    const std::pair<Strings, Strings> cases[] = {
        {{"--sort", "name"}, {"one/sub/a", "two/b", "one/c", "two/d"}},
        {{"--sort", "path"}, {"one/c", "one/sub/a", "two/b", "two/d"}},
        {{"--sort", "size", "--descending"}, {"two/b", "one/sub/a", "two/d", "one/c"}},
    };
    for (const auto& [order, expected] : cases) {
        for (Strings arguments : {Strings{"--files", "two", "one"}, {"-l", "x", "two", "one"}}) {
            arguments.insert(arguments.end(), order.begin(), order.end());
            EXPECT_EQ(Run(arguments).Lines(), expected) << testing::PrintToString(arguments);
        }
    }
}

TEST_F(CommandSearch, KeepsTheLinesOfAFileTogether)
{
    constexpr size_t kFiles = 6;
    constexpr size_t kLines = 30'000;
    for (size_t file = 0; file < kFiles; ++file) {
        AddFile(std::to_string(file), std::string(kLines, '\n'));
    }
    const Strings lines = Run({"-j", "6", "^"}).Lines();
    ASSERT_EQ(lines.size(), kFiles * kLines);
    for (size_t i = 0; i < lines.size(); ++i) {
        ASSERT_EQ(lines[i], fmt::format("{}:{}:", lines[i - i % kLines].front(), i % kLines + 1));
    }
}

}  // namespace
}  // namespace pathmoor::test
