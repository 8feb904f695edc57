/*
 * Feeds made-up failures to the error reporter and checks the text that the user would see. The
 * tests move the trail to a place, log failed steps there and may add a message, as a search
 * would. Finish then ends the search and reads back the memory file that the messages and the
 * output write to.
 */
#include "cli/error_reporter.h"

#include <sys/mman.h>

#include <future>

#include <boost/make_shared.hpp>
#include <gmock/gmock.h>

#include "platform/posix/descriptor.h"
#include "support/test_host.h"

namespace pathmoor::cli {
namespace {

constexpr char kIncomplete[] =
    "pathmoor: the search is incomplete: A new step: Permission denied\n";

/// A search of the folder "top", whose failures the tests make up.
class ErrorReporter : public testing::Test {
protected:
    // The code is the same for each failure, so only the step and the place on the trail decide
    // what is reported.
    void Log(const wchar_t* step) { reporter.LogError({E_ACCESSDENIED, step, 0, false, 1}, L""); }

    /// All that the user has been told when the search is over.
    std::string Finish()
    {
        // This comes before the size is taken, because it can still write a line.
        reporter.ReportUnexplained();
        std::string text(lseek(file.Get(), 0, SEEK_END), '\0');
        EXPECT_EQ(pread(file.Get(), text.data(), text.size(), 0), std::ssize(text));
        return text;
    }

    // Members are initialised in the order of declaration, so each must stay below those it is
    // built from.
    const CDescriptor file{memfd_create("messages", 0)};
    CMessages messages{file.Get()};
    COutput output{file.Get(), messages, nullptr};
    test::CTestHost status;
    const Options options{};
    const Locations locations{boost::make_shared<CLocation>(
        CLocation::Kind::kFolder, LocationPaths{"top", L"Z:\\top", L"Z:\\top\\", "top/", "/top/"})};
    const Job job{options, locations, nullptr, {}, output, messages, status};
    CTrail trail{locations};
    CErrorReporter reporter{job, trail};
};

TEST_F(ErrorReporter, AnUnknownFailureOnAnotherThreadIsAnError)
{
    // The call to get waits for the thread, so the failure is logged before Finish runs.
    std::async(std::launch::async, [&] { Log(L"A new step"); }).get();
    EXPECT_EQ(Finish(), kIncomplete);
    EXPECT_TRUE(messages.HadError());
}

TEST_F(ErrorReporter, AWarningExplainsOnlyWhatFailedAtItsOwnArchive)
{
    // The warning accounts for "Another step" inside the archive, but not for the step that failed
    // here, which therefore still makes the search incomplete.
    trail.Enter("top/folder/");
    Log(L"A new step");
    trail.Enter("top/a.zip/");
    Log(L"Another step");
    reporter.AddMessage(MessageKind::kWarning, L"Z:\\top\\a.zip\\");
    EXPECT_EQ(Finish(),
              std::string("pathmoor: top/a.zip: warning: Cannot be opened as an archive\n") +
                  kIncomplete);
}

TEST_F(ErrorReporter, TheStepsThatLeadToAKnownFailureAddNoLine)
{
    trail.Enter("top/folder/");
    Log(L"A new step");
    Log(L"Trying to traverse list");
    EXPECT_EQ(Finish(), "pathmoor: top/folder: Permission denied\n");
}

}  // namespace
}  // namespace pathmoor::cli
