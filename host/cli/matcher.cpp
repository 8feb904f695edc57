/*
 * Chooses how a pattern is searched for: by plain byte search when its text can mean nothing but
 * itself, otherwise by PCRE2. MakeMatcher decides this once, and callers then work through
 * IMatcher whichever they got. LineAround turns the offset of a hit in a block into the bounds of
 * its line.
 */
#include "cli/matcher.h"

#include <algorithm>
#include <cstring>

#include "cli/byte_search.h"
#include "cli/failure.h"
#include "cli/regex_matcher.h"

namespace pathmoor::cli {
namespace {

class CLiteralMatcher final : public IMatcher {
public:
    explicit CLiteralMatcher(std::string text) : m_finder(std::move(text)) {}

    std::unique_ptr<IMatcher> Clone() const override
    {
        return std::make_unique<CLiteralMatcher>(*this);
    }

    std::optional<Span> FindLine(std::string_view lines) override
    {
        const size_t found = m_finder.Find(lines, 0);
        return found == kNowhere ? std::nullopt : std::optional(LineAround(lines, found));
    }

    std::optional<Span> FindInLine(std::string_view line, size_t from) override
    {
        const size_t found = m_finder.Find(line, from);
        return found == kNowhere ? std::nullopt
                                 : std::optional(Span{found, found + m_finder.Size()});
    }

    Prospect FindInPart(std::string_view part, size_t from) override
    {
        // A literal cut off by the end of the part must begin in its last Size() bytes: with 100
        // bytes, `from` 0 and a literal of 5, the search resumes at 95. `from` must not exceed the
        // part's size, as the subtraction is unsigned.
        return {m_finder.Find(part, from) != kNowhere,
                part.size() - std::min(part.size() - from, m_finder.Size())};
    }

private:
    CLiteralFinder m_finder;
};

bool IsLiteral(const Pattern& pattern)
{
    // `]` and `}` are absent because PCRE2 takes them literally when nothing opened them.
    constexpr std::string_view kMetacharacters = R"(\^$.[|()?*+{)";
    return !pattern.ignoreCase &&
           (pattern.isFixed || pattern.text.find_first_of(kMetacharacters) == kNowhere);
}

}  // namespace

std::unique_ptr<IMatcher> MakeMatcher(const Pattern& pattern)
{
    if (pattern.text.find('\n') != kNowhere) {
        throw CFailure("bad pattern: a match cannot span lines");
    }
    return IsLiteral(pattern) ? std::make_unique<CLiteralMatcher>(pattern.text)
                              : MakeRegexMatcher(pattern);
}

Span LineAround(std::string_view lines, size_t offset)
{
    // Bytes before the offset are examined, not the one at it, so a line feed belongs to the line
    // it ends: in "ab\ncd", offset 2 gives 0 to 2 and offset 4 gives 3 to 5.
    const auto* previousEnd = static_cast<const char*>(memrchr(lines.data(), '\n', offset));
    return {previousEnd ? static_cast<size_t>(previousEnd + 1 - lines.data()) : 0,
            std::min(lines.find('\n', offset), lines.size())};
}

}  // namespace pathmoor::cli
