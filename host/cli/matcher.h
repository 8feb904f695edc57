#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace pathmoor::cli {

struct Pattern {
    std::string text;
    bool isFixed = false;
    bool ignoreCase = false;
};

/// A range of offsets into a text.
struct Span {
    size_t begin = 0;
    size_t end = 0;

    std::string_view Of(std::string_view text) const { return text.substr(begin, end - begin); }
};

/// What the start of a line tells about the whole line.
struct Prospect {
    bool matches = false;
    size_t resumeAt = 0;  ///< Without a match: none can begin before this offset.
};

/// Finds a pattern, which never spans lines. For one thread at a time. An operation that the
/// pattern is too costly for throws `CFailure`.
class IMatcher {
public:
    virtual ~IMatcher() = default;

    /// A matcher for another thread. Any thread may call this.
    virtual std::unique_ptr<IMatcher> Clone() const = 0;

    /// The first line that matches, without its line end. `lines` lacks the last line end.
    virtual std::optional<Span> FindLine(std::string_view lines) = 0;

    /// The first match at or after `from`.
    virtual std::optional<Span> FindInLine(std::string_view line, size_t from) = 0;

    /// The same question about a line that goes on after `part`.
    virtual Prospect FindInPart(std::string_view part, size_t from) = 0;
};

/// Throws `CFailure` for a bad pattern.
std::unique_ptr<IMatcher> MakeMatcher(const Pattern& pattern);

/// The line, without its end, that holds the offset.
Span LineAround(std::string_view lines, size_t offset);

}  // namespace pathmoor::cli
