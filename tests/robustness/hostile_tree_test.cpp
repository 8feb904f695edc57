// One tree with all that a walk can trip over, through the command, which runs without root's right
// to read everything.

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <climits>
#include <sstream>

#include "cli/command.h"
#include "support/odd_names.h"

namespace pathmoor::test {
namespace {

namespace fs = std::filesystem;
using testing::UnorderedElementsAreArray;

/// The paths that `-l0` or `--files -0` has printed.
Strings PrintedPaths(const Outcome& outcome)
{
    Strings paths;
    std::istringstream stream(outcome.out);
    // Splitting at the null character keeps a name with a line break in one piece. The terminator
    // after the last path adds no empty entry.
    for (std::string path; std::getline(stream, path, '\0');) {
        paths.push_back(path);
    }
    return paths;
}

/// Whether an error names the path, or a folder on the way to it.
bool IsBlamed(std::string path, const Outcome& outcome)
{
    // Errors are expected to show a line break as a question mark, so "a\nb" is looked up as
    // "a?b".
    std::ranges::replace(path, '\n', '?');
    // Climbs from "tree/a/f" through "tree/a" and "tree" to the empty path, which ends the loop.
    // The path must be relative: the parent of "/" is "/" again, and the loop would not end.
    for (fs::path part = path; !part.empty(); part = part.parent_path()) {
        // The colon after the name makes it a match of the whole path, so an error for "tree/ab"
        // does not count for "tree/a".
        if (outcome.err.find("pathmoor: " + part.native() + ": ") != std::string::npos) {
            return true;
        }
    }
    return false;
}

/// The schedule mode, and whether links are followed.
class HostileTree : public CCommandTest,
                    public testing::WithParamInterface<std::tuple<std::string, bool>> {
protected:
    HostileTree()
    {
        AddOddNames();
        AddLongPath();
        AddLinks();
        AddUnreadableEntries();
        // The fifo is in neither list of expectations: a walk has to pass it by without a match,
        // an error or a wait for a writer.
        EXPECT_EQ(mkfifo((Root() / "tree/fifo").c_str(), S_IRWXU), 0);
    }

    static const std::string& Mode() { return std::get<0>(GetParam()); }
    static bool FollowsLinks() { return std::get<1>(GetParam()); }

    static Strings Arguments(Strings arguments)
    {
        arguments.insert(arguments.end(), {"--mode", Mode()});
        if (FollowsLinks()) {
            arguments.emplace_back("-L");
        }
        return arguments;
    }

    Strings m_matches;
    Strings m_errors;

private:
    // Creates the file and records it as expected in one step, so the tree and the list cannot
    // drift apart. Paths are relative to the root, as the command prints them.
    void AddMatch(const std::string& path)
    {
        AddFile("tree/" + path, "needle");
        m_matches.push_back("tree/" + path);
    }

    void AddError(const std::string& path, const std::string& reason)
    {
        m_errors.push_back("pathmoor: tree/" + path + ": " + reason);
    }

    /// Each as a file and as a folder.
    void AddOddNames()
    {
        for (const std::string& name : OddNames()) {
            AddMatch("files/" + name);
            AddMatch("folders/" + name + "/f");
        }
    }

    /// No call takes such a path, so it is built from its end.
    void AddLongPath()
    {
        const std::string name(200, 'd');
        AddFile("tree/long/f", "needle");
        std::string path = "f";
        // Each pass puts the whole chain one folder deeper by two renames with short paths, and
        // adds 201 characters to the front of `path`. With a PATH_MAX of 4096 the length goes 1,
        // 202, 403 and so on, and the loop ends after 21 passes at 4222.
        for (; path.size() <= PATH_MAX; path.insert(0, name + '/')) {
            fs::create_directory(Root() / "outer");
            fs::rename(Root() / "tree/long", Root() / "outer" / name);
            fs::rename(Root() / "outer", Root() / "tree/long");
        }
        m_matches.push_back("tree/long/" + path);
    }

    void AddLinks()
    {
        AddMatch("links/a/f");
        AddFile("outside/f", "needle");
        // Targets are relative to the folder of the link: "a/up" leads from tree/links/a to tree,
        // and "out" to the folder beside the tree. "here" and "a/up" lead back to a folder above,
        // and the fifo and the endless device have no content to finish, so none of these four may
        // add a match or an error.
        for (const auto& [link, target] : {std::pair{"here", "."},
                                           {"a/up", "../.."},
                                           {"ping", "pong"},
                                           {"pong", "ping"},
                                           {"dangling", "nowhere"},
                                           {"fifo", "../fifo"},
                                           {"zero", "/dev/zero"},
                                           {"file", "a/f"},
                                           {"out", "../../outside"},
                                           {"locked", "../locked/folder"}}) {
            AddLink(std::string("tree/links/") + link, target);
        }
        // Closes a cycle that leaves the tree: links/out leads to outside, and from there back to
        // links, where the walk has been already.
        AddLink("outside/back", "../tree/links");
        // Without -L a link is expected to give nothing at all, not even an error for a dangling
        // one.
        if (FollowsLinks()) {
            m_matches.insert(m_matches.end(), {"tree/links/file", "tree/links/out/f"});
            AddError("links/ping", "Too many levels of symbolic links");
            AddError("links/pong", "Too many levels of symbolic links");
            AddError("links/dangling", "No such file or directory");
            AddError("links/locked", "Permission denied");
        }
    }

    void AddUnreadableEntries()
    {
        // A readable neighbour, which must be found in spite of the entries around it.
        AddMatch("locked/open");
        for (const char* path :
             {"file", "folder/f", "names-only/f", "names-only/sub/f", "blind/f"}) {
            AddFile(std::string("tree/locked/") + path, "needle");
        }
        // Rights are taken away only after all files exist, since nothing could be created in
        // these folders afterwards. A folder with only the read right gives its names but no
        // access to them; one with only the execute right cannot be listed.
        for (const auto& [path, rights] : {std::pair{"file", fs::perms::none},
                                           {"folder", fs::perms::none},
                                           {"names-only", fs::perms::owner_read},
                                           {"blind", fs::perms::owner_exec}}) {
            fs::permissions(Root() / "tree/locked" / path, rights);
        }
        // The error names the point where the walk gets stuck. In "names-only" that is each entry,
        // because the names are known; "folder" and "blind" are blamed themselves, because their
        // content stays unknown.
        for (const char* path : {"file", "folder", "names-only/f", "names-only/sub", "blind"}) {
            AddError(std::string("locked/") + path, "Permission denied");
        }
    }
};

INSTANTIATE_TEST_SUITE_P(, HostileTree,
                         testing::Combine(testing::ValuesIn(kModes), testing::Bool()),
                         [](const auto& test) {
                             return std::get<0>(test.param) +
                                    (std::get<1>(test.param) ? "_following_links" : "");
                         });

TEST_P(HostileTree, EveryMatchIsFoundAndEveryLossIsNamed)
{
    const Outcome outcome = Run(Arguments({"-l0", "needle", "tree"}));
    // The order depends on the threads, so it is left open, but a path printed twice would fail.
    EXPECT_THAT(PrintedPaths(outcome), UnorderedElementsAreArray(m_matches));
    EXPECT_THAT(outcome.Errors(), UnorderedElementsAreArray(m_errors));
    // The status is 2 although there are matches, because some entries could not be read.
    EXPECT_EQ(outcome.status, 2);
}

TEST_P(HostileTree, WhatIsLostForWantOfDescriptorsIsNamed)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "The sanitizer needs descriptors of its own";
#endif
    // Eight content threads compete for very few descriptors, so what gets lost differs from run
    // to run. The test therefore asks only that each match is either printed exactly once or
    // covered by an error for it or a folder above it.
    for (uint64_t limit = 5; limit <= 16; ++limit) {
        const Outcome outcome =
            Run(Arguments({"-l0", "-j8", "needle", "tree"}), {.limits = {{RLIMIT_NOFILE, limit}}});
        const Strings found = PrintedPaths(outcome);
        EXPECT_THAT(found, testing::IsSubsetOf(m_matches));
        for (const std::string& path : m_matches) {
            ASSERT_TRUE(std::ranges::count(found, path) == 1 || IsBlamed(path, outcome))
                << path << " with " << limit << " descriptors\n"
                << outcome.err;
        }
        EXPECT_EQ(outcome.status, 2);
    }
}

TEST_P(HostileTree, WhatVanishesDuringTheSearchIsNamed)
{
    // The one content thread is held up in this file, by an output that nobody reads yet.
    std::string lines;
    // Ends at 71,429 lines of 7 bytes, 500,003 in all. The output is longer still, far more than a
    // pipe holds by default on Linux, so the writer blocks until the test reads.
    while (lines.size() < 500'000) {
        lines += "needle\n";
    }
    AddFile("going/first", lines);
    const Strings vanishing = {"going/a/1", "going/a/2", "going/a/3", "going/a/sub/f", "going/b/f"};
    for (const std::string& path : vanishing) {
        AddFile(path, "needle");
    }
    AddFile("going/staying/f", "needle");

    int ends[2];
    ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
    const CDescriptor reader(ends[0]);
    // The write end belongs to a temporary that ends with this statement. If the test kept it
    // open, the read loop below would never see the end of the output.
    const Process process =
        Start(Arguments({"-j1", "needle", "going"}), {.out = CDescriptor(ends[1]).Get()});
    pollfd output{reader.Get(), POLLIN, 0};
    // Waits without a time limit for the first output, which shows that the search is under way.
    // Nothing is read yet, so the pipe can fill up.
    ASSERT_EQ(poll(&output, 1, -1), 1);
    // In one step each, so that no folder is seen half empty.
    fs::rename(Root() / "going/a", Root() / "gone-a");
    fs::rename(Root() / "going/b", Root() / "gone-b");

    std::string printed;
    std::string block(PIPE_BUF, '\0');
    // Reads to the end before `Finish`, as the process cannot end while it waits for room in the
    // pipe.
    for (ssize_t size = 0; (size = read(reader.Get(), block.data(), block.size())) > 0;) {
        printed.append(block, 0, size);
    }
    const Outcome outcome = Finish(process);
    EXPECT_NE(printed.find("going/staying/f:1:needle\n"), std::string::npos);
    for (const std::string& path : vanishing) {
        // The blame may fall on the file or on its folder, depending on how far the walk had come
        // when the folder was renamed.
        EXPECT_TRUE(IsBlamed(path, outcome)) << path << '\n' << outcome.err;
    }
    EXPECT_THAT(outcome.Errors(), testing::Each(testing::EndsWith(": No such file or directory")));
    EXPECT_EQ(outcome.status, 2);
}

}  // namespace
}  // namespace pathmoor::test
