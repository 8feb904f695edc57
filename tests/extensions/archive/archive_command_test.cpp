/*
 * Runs the search command with -z on packed files and compares what it prints, its error lines and
 * its exit status with what the members hold. Each test writes its archives through Pack and runs
 * once per entry of kModes. Output is compared without regard to order. A member's path is the
 * archive's path, a slash and the member's own path, and this repeats for archives inside
 * archives.
 */
#include "cli/command.h"
#include "extensions/archive/pack.h"

namespace pathmoor::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::UnorderedElementsAre;
using testing::UnorderedElementsAreArray;

class ArchiveCommand : public CCommandTest, public testing::WithParamInterface<std::string> {
protected:
    // Pack picks the format from the ending of the path, so the name of the file decides what is
    // written.
    void AddArchive(const std::string& path, const std::vector<PackedEntry>& entries) const
    {
        AddFile(path, Pack(path, entries));
    }

    Outcome Search(Strings arguments, const Launch& launch = {}) const
    {
        // Goes in front of the test's own arguments. The yardstick run over the plain tree calls
        // RunInMode directly and so does without -z.
        arguments.insert(arguments.begin(), "-z");
        return RunInMode(GetParam(), std::move(arguments), launch);
    }
};

INSTANTIATE_TEST_SUITE_P(, ArchiveCommand, testing::ValuesIn(kModes),
                         [](const auto& mode) { return mode.param; });

/// More than two blocks of members, with names that the library would take for equal or odd.
std::vector<PackedEntry> Tree()
{
    std::vector<PackedEntry> tree = {
        {"docs/a.txt", "first needle\nnothing\nlast needle"},
        {"docs/A.TXT", "upper needle\n"},
        {"docs/Größe 日本.txt", "needle in ünïcode\n"},
        {"odd: name?/with|bars*.", "odd needle\n"},
        {"empty", ""},
        {"large.log", Noise(300'000, 1) + "\nneedle at the end\n"},
    };
    for (size_t i = 0; i < 600; ++i) {
        const std::string number = std::to_string(i);
        // 0, 7, 14 and so on up to 595 are 86 files with one matching line each; the others make
        // sure that files without a match are unpacked as well.
        tree.push_back({"many/" + number + ".c", i % 7 == 0 ? "needle " + number : "hay"});
    }
    return tree;
}

// Lines of different files come in no fixed order, so both sides are sorted before they are
// compared.
Strings Sorted(Strings lines)
{
    std::ranges::sort(lines);
    return lines;
}

TEST_P(ArchiveCommand, APackedTreeGivesTheLinesOfTheUnpackedOne)
{
    const auto tree = Tree();
    for (const PackedEntry& file : tree) {
        AddFile("plain/" + file.path, file.content);
    }
    const Strings plain = Sorted(RunInMode(GetParam(), {"needle"}, {.folder = "plain"}).Lines());
    // Two lines in docs/a.txt, one in each of four other files and 86 below many/ make 92. Checked
    // so that the comparisons below cannot pass on empty output.
    ASSERT_EQ(plain.size(), 92);

    // A 7z in a tar.gz in a zip: three levels, each of which adds its name to the prefix of a
    // line.
    const std::string middle = Pack(".tar.gz", {{"deep/inner.7z", Pack(".7z", tree)}});
    AddArchive("dir/outer.zip", {{"middle.tar.gz", middle}});
    for (const char* name : {"a.zip", "a.tar.gz", "a.7z"}) {
        AddArchive(name, tree);
    }
    for (const auto& [location, prefix] : std::vector<std::pair<std::string, std::string>>{
             {"a.zip", "a.zip/"},
             {"a.tar.gz", "a.tar.gz/"},
             {"a.7z", "a.7z/"},
             {"dir", "dir/outer.zip/middle.tar.gz/deep/inner.7z/"}}) {
        Strings expected = plain;
        // "docs/a.txt" in the plain output becomes "a.zip/docs/a.txt"; the rest of the line must
        // not change.
        std::ranges::for_each(expected, [&](std::string& line) { line.insert(0, prefix); });
        const Outcome outcome = Search({"needle", location});
        EXPECT_EQ(Sorted(outcome.Lines()), expected) << location;
        EXPECT_EQ(outcome.err, "");
        EXPECT_EQ(outcome.status, 0);
    }
}

TEST_P(ArchiveCommand, MembersAreListedAndPickedByName)
{
    AddArchive("a.zip", {{"docs/a.txt", "needle"},
                         {"b.md", "needle"},
                         {"day.txt.gz", Pack(".gz", {{"stored", "needle"}})}});
    // An archive is listed both as a file and through its members. The content of day.txt.gz is
    // called day.txt after the file, not "stored" as its header says.
    EXPECT_THAT(Search({"--files"}).Lines(),
                UnorderedElementsAre("a.zip", "a.zip/docs/a.txt", "a.zip/b.md", "a.zip/day.txt.gz",
                                     "a.zip/day.txt.gz/day.txt"));
    // The pattern picks members, not the archives on the way: a.zip and day.txt.gz do not match it
    // and are opened nevertheless.
    EXPECT_THAT(Search({"-l", "-g", "*.txt", "needle"}).Lines(),
                UnorderedElementsAre("a.zip/docs/a.txt", "a.zip/day.txt.gz/day.txt"));
}

TEST_P(ArchiveCommand, OnlyAFileThatDoesNotOpenIsSearchedAsBytes)
{
    AddFile("text.zip", "needle");
    AddArchive("a.tar", {{"real", "needle"}, {"inner.gz", "needle"}});
    const Outcome outcome = Search({"-l", "needle"});
    // The tar is uncompressed and contains the word in its own bytes, yet a.tar itself is not a
    // result, because it opened as an archive.
    EXPECT_THAT(outcome.Lines(), UnorderedElementsAre("text.zip", "a.tar/real", "a.tar/inner.gz"));
    EXPECT_THAT(outcome.Errors(),
                UnorderedElementsAre(HasSubstr("text.zip: "), HasSubstr("a.tar/inner.gz: ")));
    // Neither file that failed to open was lost, since its bytes were searched, so the two error
    // lines do not change the status.
    EXPECT_EQ(outcome.status, 0);
}

TEST_P(ArchiveCommand, HostileNamesTouchNothing)
{
    const std::string victim = Root() / "victim";
    const std::string longName = "long." + std::string(300, 'x');
    // With 305 bytes this is longer than the 255 that common Linux file systems take for a name,
    // so the member cannot be unpacked under its own name.
    AddArchive("a.tar", {{"link", Root(), PackedEntry::kSymbolicLink},
                         {"link/victim", "needle"},
                         {"../../root/victim", "needle"},
                         {victim, "needle"},
                         {"x.\\..\\..\\root\\victim", "needle"},
                         {longName, "needle"},
                         {"caf\xE9", "needle"},
                         {"twice", "needle"},
                         {"twice", "needle"}});
    const Outcome outcome = Search({"-l", "needle"});
    // Names are printed as they are stored. The link itself is no result, and the two members of
    // the same name each are one.
    EXPECT_THAT(
        outcome.Lines(),
        UnorderedElementsAre("a.tar/link/victim", "a.tar/../../root/victim", "a.tar" + victim,
                             "a.tar/x.\\..\\..\\root\\victim", "a.tar/" + longName, "a.tar/caf\xE9",
                             "a.tar/twice", "a.tar/twice"));
    EXPECT_EQ(outcome.err, "");
    EXPECT_FALSE(std::filesystem::exists(victim));
}

TEST_P(ArchiveCommand, EachLossIsOneErrorLineAndTheRestIsSearched)
{
    const std::vector<PackedEntry> entries = {
        {"first", "needle"}, {"flawed", Noise(500'000, 1)}, {"last", "needle"}};
    std::string damaged = Pack(".zip", entries);
    // The noise makes up nearly the whole archive, so its middle lies inside "flawed" and the
    // members around it stay whole.
    damaged.replace(damaged.size() / 2, 100, 100, '\xFF');
    // Cut inside "flawed": "first" has been read by then, and "last" is gone with the rest of the
    // stream.
    const std::string cut = Pack(".tgz", entries).substr(0, 150'000);
    const std::string secret = Pack(".zip", {{"secret", "needle"}}, "encryption=aes256");
    std::string altered = Pack(".tgz", {entries[0], {"z.zip", Pack(".zip", {entries[0]})}});
    altered[altered.size() - 8] ^= 1;  // In gzip's CRC.

    // Each row is an archive, the members that must still be found, and the start of its single
    // error line. The error names a member where just that member is lost, and the archive where
    // its stream is cut or its checksum is wrong.
    const struct {
        std::string name;
        std::string bytes;
        Strings found;
        std::string error;
    } cases[] = {
        {"damaged.zip", damaged, {"damaged.zip/first", "damaged.zip/last"}, "damaged.zip/flawed: "},
        {"cut.tgz", cut, {"cut.tgz/first"}, "cut.tgz: "},
        {"sum.tgz", altered, {"sum.tgz/first", "sum.tgz/z.zip/first"}, "sum.tgz: "},
        {"secret.zip", secret, {}, "secret.zip/secret: "},
        {"outer.tar",
         Pack(".tar", {{"cut.tgz", cut}, {"z.zip", Pack(".zip", {entries[0]})}}),
         {"outer.tar/cut.tgz/first", "outer.tar/z.zip/first"},
         "outer.tar/cut.tgz: "},
        {"locked.zip",
         Pack(".zip", {{"inner.zip", damaged}}, "encryption=zipcrypt"),
         {},
         "locked.zip/inner.zip: "},
    };
    for (const auto& [name, bytes, found, error] : cases) {
        SCOPED_TRACE(name);
        AddFile(name, bytes);
        const Outcome outcome = Search({"-l", "needle", name});
        EXPECT_THAT(outcome.Lines(), UnorderedElementsAreArray(found));
        EXPECT_THAT(outcome.Errors(), ElementsAre(HasSubstr(error)));
        // Something could not be searched, which outweighs the matches that were found.
        EXPECT_EQ(outcome.status, 2);
    }
}

TEST_P(ArchiveCommand, AMemberThatDoesNotFitIsOneErrorLine)
{
    AddArchive("a.tgz", {{"first", "needle"}, {"large", Noise(200'000, 1)}, {"last", "needle"}});
    // The limit holds for the launched command only. The large member needs 200,000 bytes and may
    // not write more than 100,000, while its neighbours fit.
    const Outcome outcome = Search({"-l", "needle"}, {.limits = {{RLIMIT_FSIZE, 100'000}}});
    EXPECT_THAT(outcome.Lines(), UnorderedElementsAre("a.tgz/first", "a.tgz/last"));
    EXPECT_THAT(outcome.Errors(), ElementsAre(HasSubstr("a.tgz/large: ")));
    EXPECT_EQ(outcome.status, 2);
}

// A zip's dates pass through the C library's time zone, on each thread that reads a header.
TEST_P(ArchiveCommand, ArchivesAreOpenedWhileOthersAreUnpacked)
{
    Strings expected;
    for (size_t i = 0; i < 8; ++i) {
        const std::string name = std::to_string(i) + ".zip";
        std::vector<PackedEntry> members;
        for (size_t j = 0; j < 20; ++j) {
            members.push_back({std::to_string(j), "needle"});
            // Eight archives with 20 members give 160 lines, each expected exactly once.
            expected.push_back(name + '/' + members.back().path);
        }
        AddArchive(name, members);
    }
    const Outcome outcome = Search({"-l", "needle"});
    EXPECT_THAT(outcome.Lines(), UnorderedElementsAreArray(expected));
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(outcome.status, 0);
}

// Each archive with a member in the scheduler's queues is open.
TEST_P(ArchiveCommand, ManyArchivesStayWithinTheUsualLimitOnOpenFiles)
{
    constexpr size_t kUsualLimit = 1024;
    std::vector<PackedEntry> nested;
    // Each gzip file is stored twice, loose in the folder and inside all.tgz, which gives 2048
    // matches. One descriptor held per archive would exceed the limit of 1024 with either half.
    for (size_t i = kUsualLimit; i != 0; --i) {
        const std::string name = std::to_string(i) + ".gz";
        nested.push_back({name, Pack(name, {{"a", "needle"}})});
        AddFile(name, nested.back().content);
    }
    AddArchive("all.tgz", nested);
    const Outcome outcome = Search({"-l", "needle"}, {.limits = {{RLIMIT_NOFILE, kUsualLimit}}});
    EXPECT_EQ(outcome.Lines().size(), 2 * nested.size());
    EXPECT_THAT(outcome.Errors(), IsEmpty());
}

}  // namespace
}  // namespace pathmoor::test
