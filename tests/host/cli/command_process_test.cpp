// The command as a process: signals, pipes and terminals.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>

#include <array>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstring>

#include "cli/command.h"

namespace pathmoor::test {
namespace {

using namespace std::literals;

/// Far more than the command takes, and far less than the searches here would.
constexpr auto kPatience = 5s;

std::string ReadToEnd(const CDescriptor& source)
{
    std::string text;
    std::array<char, PIPE_BUF> block{};
    for (ssize_t size = 0; (size = read(source.Get(), block.data(), block.size())) > 0;) {
        text.append(block.data(), size);
    }
    return text;
}

/// A signal that stops a command, and how the command then ends. SIGPIPE comes about by closing
/// the pipe; when the command inherits it as ignored, the pipe is an output that fails.
struct Ending {
    int signal;
    std::vector<int> ignored;
    int status;
    std::string err;
};

const Ending kEndings[] = {
    {SIGINT, {}, -SIGINT, ""},
    {SIGTERM, {}, -SIGTERM, ""},
    {SIGPIPE, {}, -SIGPIPE, ""},
    {SIGPIPE, {SIGPIPE}, 2, "pathmoor: write error: Broken pipe\n"},
};

class CommandProcess : public CCommandTest {
protected:
    /// Returns when the command has begun to print into a pipe, which nobody empties.
    Process StartPrinting(const Strings& arguments, const std::vector<int>& ignored = {})
    {
        std::array<int, 2> ends{};
        EXPECT_EQ(pipe(ends.data()), 0);
        m_reader = CDescriptor(ends[0]);
        const CDescriptor writer(ends[1]);
        Process process = Start(arguments, {.out = writer.Get(), .ignored = ignored});
        pollfd printed{m_reader.Get(), POLLIN, 0};
        EXPECT_EQ(poll(&printed, 1, std::chrono::milliseconds(kPatience).count()), 1);
        return process;
    }

    void ExpectEnd(const Ending& ending, const Strings& arguments)
    {
        SCOPED_TRACE(testing::PrintToString(ending.ignored) + " " + strsignal(ending.signal));
        const Process process = StartPrinting(arguments, ending.ignored);
        const auto start = std::chrono::steady_clock::now();
        if (ending.signal == SIGPIPE) {
            m_reader = {};
        } else {
            kill(process.id, ending.signal);
        }
        const Outcome outcome = Finish(process);
        EXPECT_LT(std::chrono::steady_clock::now() - start, kPatience);
        EXPECT_EQ(outcome.status, ending.status);
        EXPECT_EQ(outcome.err, ending.err);
    }

    /// Lets the command print to its end.
    std::string ReadPipe() const { return ReadToEnd(m_reader); }

    std::string RunOnTerminal(const Strings& arguments, const Strings& environment) const
    {
        std::array<int, 2> ends{};
        EXPECT_EQ(openpty(&ends[0], &ends[1], nullptr, nullptr, nullptr), 0);
        const CDescriptor screen(ends[0]);
        Run(arguments, {.environment = environment, .out = CDescriptor(ends[1]).Get()});
        return ReadToEnd(screen);
    }

private:
    CDescriptor m_reader;
};

TEST_F(CommandProcess, EndsInTheMiddleOfAHugeFile)
{
    AddFile("first", "x");
    AddFile("huge");
    std::filesystem::resize_file(Root() / "huge", uint64_t{1} << 40);
    for (const Ending& ending : kEndings) {
        ExpectEnd(ending, {"-j1", "x", "first", "huge"});
    }
}

TEST_F(CommandProcess, EndsWhileBlockedOnAFullPipeAndLeavesNoCopy)
{
    AddFile("phone/f", std::string(1 << 20, '\n'));
    for (const Ending& ending : kEndings) {
        ExpectEnd(ending, {"^", "--device", "phone"});
    }
}

TEST_F(CommandProcess, AnArchiveThatGoesBeforeItsDeferredSearchIsOneErrorLine)
{
    // The one content thread is held in "a" by the pipe, and the walk waits for it with "b".
    AddFile("a/f", std::string(1 << 20, '\n'));
    AddFile("b/f", "x");
    AddFile("c/f.gz",
            "\x1F\x8B\x08\x00\x00\x00\x00\x00\x02\x03"
            "\xAB\x00\x00\x83\x16\xDC\x8C\x01\x00\x00\x00"sv);
    AddFile("d/f", "x");
    const Process process = StartPrinting({"-z", "--sort", "path", "^"});
    std::filesystem::remove(Root() / "c/f.gz");

    EXPECT_TRUE(ReadPipe().ends_with("b/f:1:x\nd/f:1:x\n"));
    const Outcome outcome = Finish(process);
    EXPECT_THAT(outcome.Errors(), testing::ElementsAre(testing::StartsWith("pathmoor: c/f.gz: ")));
    EXPECT_EQ(outcome.status, 2);
}

TEST_F(CommandProcess, LoadsNoLibraryFromTheFolderThatItSearches)
{
    AddFile("libc.so.6", "x");
    EXPECT_EQ(Run({"-l", "x"}).out, "libc.so.6\n");
}

TEST_F(CommandProcess, ColoursOnATerminalUnlessToldNotTo)
{
    AddFile("f", "abcb\n");
    EXPECT_EQ(RunOnTerminal({"b*"}, {}),
              "\x1b[35mf\x1b[0m:\x1b[32m1\x1b[0m:a\x1b[1;31mb\x1b[0mc\x1b[1;31mb\x1b[0m\r\n");
    EXPECT_EQ(RunOnTerminal({"b*"}, {"NO_COLOR=1"}), "f:1:abcb\r\n");
}

}  // namespace
}  // namespace pathmoor::test
