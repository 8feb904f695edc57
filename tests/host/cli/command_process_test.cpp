// The command as a process: signals, pipes and terminals.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>

#include <array>
#include <chrono>
#include <csignal>

#include "cli/command.h"

namespace pathmoor::test {
namespace {

using namespace std::chrono_literals;

/// Far more than the command takes, and far less than the searches here would.
constexpr auto kPatience = 5s;

class CommandProcess : public CCommandTest {
protected:
    /// Returns when the command has begun to print into a pipe, which nobody empties.
    Process StartPrinting(const Strings& arguments)
    {
        std::array<int, 2> ends{};
        EXPECT_EQ(pipe(ends.data()), 0);
        m_reader = CDescriptor(ends[0]);
        const CDescriptor writer(ends[1]);
        Process process = Start(arguments, {.out = writer.Get()});
        pollfd printed{m_reader.Get(), POLLIN, 0};
        EXPECT_EQ(poll(&printed, 1, std::chrono::milliseconds(kPatience).count()), 1);
        return process;
    }

    /// SIGPIPE comes about by closing the pipe.
    void ExpectEndBy(int signal, const Process& process)
    {
        const auto start = std::chrono::steady_clock::now();
        if (signal == SIGPIPE) {
            m_reader = {};
        } else {
            kill(process.id, signal);
        }
        const Outcome outcome = Finish(process);
        EXPECT_LT(std::chrono::steady_clock::now() - start, kPatience);
        EXPECT_EQ(outcome.status, -signal);
        EXPECT_EQ(outcome.err, "");
    }

    std::string RunOnTerminal(const Strings& arguments, const Strings& environment) const
    {
        std::array<int, 2> ends{};
        EXPECT_EQ(openpty(&ends[0], &ends[1], nullptr, nullptr, nullptr), 0);
        const CDescriptor screen(ends[0]);
        Run(arguments, {.environment = environment, .out = CDescriptor(ends[1]).Get()});
        std::string shown;
        for (char byte = 0; read(screen.Get(), &byte, 1) == 1;) {
            shown += byte;
        }
        return shown;
    }

private:
    CDescriptor m_reader;
};

TEST_F(CommandProcess, EndsInTheMiddleOfAHugeFile)
{
    AddFile("first", "x");
    AddFile("huge");
    std::filesystem::resize_file(Root() / "huge", uint64_t{1} << 40);
    for (const int signal : {SIGINT, SIGTERM, SIGPIPE}) {
        ExpectEndBy(signal, StartPrinting({"-j1", "x", "first", "huge"}));
    }
}

TEST_F(CommandProcess, EndsWhileBlockedOnAFullPipeAndLeavesNoCopy)
{
    AddFile("phone/f", std::string(1 << 20, '\n'));
    for (const int signal : {SIGINT, SIGTERM, SIGPIPE}) {
        ExpectEndBy(signal, StartPrinting({"^", "--device", "phone"}));
    }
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
