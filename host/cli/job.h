#pragma once

#include "cli/location.h"
#include "cli/printer.h"

namespace pathmoor::cli {

/// What all threads of one search share. It outlives the search.
struct Job {
    const Options& options;
    const Locations& locations;  ///< Not empty.
    const IMatcher* matcher;     ///< Null when files are only listed.
    PrintStyle style;
    COutput& output;
    CMessages& messages;
    IRunningStatus& status;
};

}  // namespace pathmoor::cli
