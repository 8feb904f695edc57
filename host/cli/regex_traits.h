#pragma once

#include <string>
#include <string_view>

namespace pathmoor::cli {

/// What can be told from a regular expression's text. Each answer errs on the safe side.
struct RegexTraits {
    /// Given several lines at once, it could miss a match or take quadratic time.
    bool needsSingleLines = false;
    /// A match in the start of a line might not hold once the rest is known.
    bool looksAhead = false;
    /// Text that every match holds, where case counts. May be empty.
    std::string required;
};

/// `regex` must be valid.
RegexTraits Examine(std::string_view regex);

}  // namespace pathmoor::cli
