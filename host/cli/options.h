#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/matcher.h"
#include "pathmoor/search.h"

namespace pathmoor::cli {

/// What the command line asks for.
struct Options {
    static constexpr int32_t kDefaultDepthLimit = 256;
    static constexpr char kDepthLimitOption[] = "--depth-limit";

    /// The text of `--help` or `--version`. When it is set, nothing else is.
    std::string answer;

    bool listFiles = false;
    Pattern pattern;
    bool pathsOnly = false;
    bool endPathsWithNul = false;

    std::vector<std::string> paths;
    std::optional<std::string> shellFolder;
    std::optional<std::string> device;
    std::vector<std::string> globs;
    std::vector<std::string> exclusions;
    bool followLinks = false;
    bool enterArchives = false;
    int32_t depthLimit = kDefaultDepthLimit;

    int32_t threads = 1;
    ScheduleMode mode = ScheduleMode::kScheduler;
    SortColumn sortColumn = SortColumn::kNone;
    bool descending = false;
};

/// `arguments` come without the program's name. Throws `CFailure` for a line that makes no sense.
Options ParseOptions(const std::vector<std::string>& arguments);

}  // namespace pathmoor::cli
