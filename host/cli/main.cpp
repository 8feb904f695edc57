// The pathmoor command, which is also the worked example of a host.
//
//   options                              what the user asks for
//   result_mgr, settings                 the search as the library sees it: start reading here
//   location, scope, filters, trail      where the walk goes
//   content_searcher, file_lister        what becomes of each file
//   archives                             how an extension is registered
//   error_reporter, progress_line        what the library tells, as lines for the user
//   cancellation                         signals, as the cancel question
//   byte_source, matcher, line_searcher, printer, output, messages
//                                        a grep, which needs no library

#include <sys/ioctl.h>

#include <algorithm>
#include <cstdlib>

#include "cli/archives.h"
#include "cli/cancellation.h"
#include "cli/failure.h"
#include "cli/filters.h"
#include "cli/progress_line.h"
#include "cli/result_mgr.h"
#include "pathmoor/pathmoor.h"
#include "platform/com_ptr.h"

namespace pathmoor::cli {
namespace {

enum ExitStatus { kFound = 0, kNothingFound = 1, kFailed = 2 };

std::string_view Environment(const char* name)
{
    const char* const value = std::getenv(name);
    return value ? value : "";
}

bool IsCapableTerminal(int descriptor)
{
    return isatty(descriptor) != 0 && Environment("TERM") != "dumb";
}

/// Null where it could not be shown: notifications are not free.
std::unique_ptr<CProgressLine> MakeProgressLine(CMessages& messages)
{
    constexpr size_t kUsualColumns = 80;
    if (!IsCapableTerminal(STDERR_FILENO)) {
        return nullptr;
    }
    winsize size{};
    ioctl(STDERR_FILENO, TIOCGWINSZ, &size);
    return std::make_unique<CProgressLine>(messages, size.ws_col > 0 ? size.ws_col : kUsualColumns);
}

void Search(const Options& options, COutput& output, CMessages& messages, IRunningStatus& status)
{
    const auto matcher = options.listFiles ? nullptr : MakeMatcher(options.pattern);
    std::ranges::for_each(options.globs, CheckGlob);

    // Shortcuts, shell folders and devices are COM objects.
    const CComApartment apartment;
    Ptr<IPathmoorLibData> library;
    Check(PATHMOORLIB::InitPathmoorData(library));
    if (options.enterArchives) {
        RegisterArchives(*library);
    }

    const Locations locations = MakeLocations(options, *library, messages);
    if (!locations.empty()) {
        const PrintStyle style{IsCapableTerminal(STDOUT_FILENO) && Environment("NO_COLOR").empty(),
                               options.endPathsWithNul};
        const Job job{options, locations, matcher.get(), style, output, messages, status};
        CResultMgr(job, *library, MakeProgressLine(messages).get()).Search();
    }
}

ExitStatus Run(const Options& options, CMessages& messages)
{
    CCancellation cancellation(STDOUT_FILENO, messages);
    COutput output(STDOUT_FILENO, messages, [&](int error) { cancellation.FailWrite(error); });
    try {
        if (options.answer.empty()) {
            Search(options, output, messages, cancellation);
        } else {
            output.Write(output.TakeTurn(), options.answer);
        }
    } catch (const std::exception& failure) {
        messages.Error("", failure.what());
    }
    messages.EndProgress();
    output.Flush(output.TakeTurn());
    cancellation.EndIfSignalled();
    return messages.HadError() ? kFailed : output.WasUsed() ? kFound : kNothingFound;
}

}  // namespace
}  // namespace pathmoor::cli

int main(int argc, char** argv)
{
    using namespace pathmoor::cli;
    CMessages messages(STDERR_FILENO);
    try {
        return Run(ParseOptions({argv + 1, argv + argc}), messages);
    } catch (const std::exception& failure) {
        messages.Error("", failure.what());
        return kFailed;
    }
}
