#pragma once

#include "cli/matcher.h"

namespace pathmoor::cli {

/// A matcher over PCRE2. It reads text as UTF-8, in which invalid bytes match nothing; a pattern
/// that is not valid UTF-8 itself is matched byte by byte. Throws `CFailure` for a bad pattern.
std::unique_ptr<IMatcher> MakeRegexMatcher(const Pattern& pattern);

}  // namespace pathmoor::cli
