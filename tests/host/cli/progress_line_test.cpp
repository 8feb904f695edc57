/*
 * Drives the progress line with a clock that the test moves itself, and reads what it prints from
 * a pipe after each step.
 */
#include "cli/progress_line.h"

#include <fcntl.h>

#include <array>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "platform/posix/descriptor.h"

namespace pathmoor::cli {
namespace {

using namespace std::chrono_literals;

TEST(ProgressLine, AppearsLateIsThrottledAndMakesWayForAnError)
{
    std::array<int, 2> ends{};
    // With O_NONBLOCK a read from the empty pipe fails at once instead of waiting, and written()
    // turns that into an empty string.
    ASSERT_EQ(pipe2(ends.data(), O_NONBLOCK), 0);
    const CDescriptor reader(ends[0]);
    const CDescriptor writer(ends[1]);
    const auto written = [&] {
        // The zeros and the byte held back from read keep the text terminated.
        std::array<char, 256> text{};
        return read(reader.Get(), text.data(), text.size() - 1) > 0 ? std::string(text.data()) : "";
    };

    const Clock::CManual clock;
    CMessages messages(writer.Get());
    CProgressLine line(messages, 22);
    const auto progress = boost::make_shared<CNotifyParmsFileProgress>();
    progress->foundCount = 7;
    progress->searchedCount = 3;
    const auto notifyAfter = [&](Milliseconds time) {
        Clock::Advance(time);
        line.NotifyWithParms(nullptr, NotifyCode::kFileProgress, progress);
        return written();
    };

    EXPECT_EQ(notifyAfter(100ms), "");
    EXPECT_EQ(notifyAfter(1s), "\r\x1b[K3 of 7 files searched");
    EXPECT_EQ(notifyAfter(1ms), "");
    // The error first erases the progress line, and the newline in the path is printed as "?" so
    // that the message stays on one line.
    messages.Error("a\nb", "Gone");
    EXPECT_EQ(written(), "\r\x1b[Kpathmoor: a?b: Gone\n");
    EXPECT_NE(notifyAfter(1s), "");
    // Once progress has ended, the line is erased and not drawn again, although a second has
    // passed.
    messages.TryEndProgress();
    EXPECT_EQ(notifyAfter(1s), "\r\x1b[K");
}

}  // namespace
}  // namespace pathmoor::cli
