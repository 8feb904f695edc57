// The fastest way through a block is to look for text that every match holds, and to give PCRE2
// only those lines. The next best is one call over the whole block; the pattern can then see past a
// line's end, so a match that crosses one is not believed. The last resort is a call for each line.

#include "cli/regex_matcher.h"

// pcre2.h requires this before it is included; it maps the generic names to the functions for
// 8-bit text.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "cli/byte_search.h"
#include "cli/failure.h"
#include "cli/regex_traits.h"

namespace pathmoor::cli {
namespace {

constexpr size_t kFirstStackSize = 32 << 10;
constexpr size_t kLargestStackSize = 32 << 20;

/// Anything shorter is on too many lines to be worth looking for.
constexpr size_t kShortestClue = 3;

struct Free {
    void operator()(pcre2_match_data* match) const { pcre2_match_data_free(match); }
    void operator()(pcre2_jit_stack* stack) const { pcre2_jit_stack_free(stack); }
    void operator()(pcre2_match_context* context) const { pcre2_match_context_free(context); }
};

template <class T>
using Owner = std::unique_ptr<T, Free>;

using Code = std::shared_ptr<const pcre2_code>;

PCRE2_SPTR Bytes(std::string_view text)
{
    return reinterpret_cast<PCRE2_SPTR>(text.data());
}

std::string DescribeError(int error)
{
    std::array<char, 256> text{};
    pcre2_get_error_message(error, reinterpret_cast<PCRE2_UCHAR*>(text.data()), text.size());
    return text.data();
}

/// Leaves out a last character of several bytes, which may be incomplete.
std::string_view WithoutLastSequence(std::string_view text)
{
    // In "ab" followed by E2 82, the second byte from the end is a lead byte, so "ab" remains.
    // Finished characters may be cut as well, which costs just a second look, since FindInPart
    // counts its resume offset from the shortened part.
    constexpr size_t kLongestSequence = 4;
    constexpr unsigned char kFirstLeadByte = 0xC0;
    for (size_t back = 1; back <= std::min(kLongestSequence, text.size()); ++back) {
        if (static_cast<unsigned char>(text[text.size() - back]) >= kFirstLeadByte) {
            return text.substr(0, text.size() - back);
        }
    }
    return text;
}

Code Compile(const Pattern& pattern)
{
    // MULTILINE lets `^` and `$` match at every line of a block, and ALT_CIRCUMFLEX lets `^` match
    // after a line feed that ends the block. PCRE2 rejects these, and UCP below, together with
    // LITERAL.
    const uint32_t syntax =
        pattern.isFixed ? PCRE2_LITERAL : PCRE2_MULTILINE | PCRE2_ALT_CIRCUMFLEX;
    // MATCH_INVALID_UTF lets the search go on past broken UTF-8 in a file instead of failing
    // there.
    const uint32_t unicode =
        PCRE2_UTF | PCRE2_MATCH_INVALID_UTF | (pattern.isFixed ? 0 : PCRE2_UCP);
    int error = 0;
    size_t offset = 0;
    const auto compile = [&](uint32_t options) {
        return pcre2_compile(Bytes(pattern.text), pattern.text.size(),
                             options | (pattern.ignoreCase ? PCRE2_CASELESS : 0), &error, &offset,
                             nullptr);
    };
    pcre2_code* code = compile(syntax | unicode);
    // The UTF-8 error codes are negative and count downwards, hence the order of the comparisons.
    // A pattern that is not valid UTF-8 is compiled again to match plain bytes.
    if (!code && error <= PCRE2_ERROR_UTF8_ERR1 && error >= PCRE2_ERROR_UTF8_ERR21) {
        code = compile(syntax);
    }
    if (!code) {
        throw CFailure(fmt::format("bad pattern: {} at offset {}", DescribeError(error), offset));
    }
    // Where this fails, PCRE2 interprets the pattern.
    pcre2_jit_compile(code, PCRE2_JIT_COMPLETE | PCRE2_JIT_PARTIAL_HARD);
    return {code, pcre2_code_free};
}

// Matching writes to the match data and the JIT stack, so each matcher has its own, while clones
// share the compiled code, which matching leaves unchanged.
class CRegexMatcher final : public IMatcher {
public:
    CRegexMatcher(Code code, RegexTraits traits)
        : m_code(std::move(code)), m_traits(std::move(traits)), m_clue(m_traits.required)
    {
        // The stack may be null: PCRE2 then runs JIT code on a small block of the machine stack.
        if (!m_match || !m_context) {
            throw std::bad_alloc();
        }
        pcre2_jit_stack_assign(m_context.get(), nullptr, m_stack.get());
    }

    std::unique_ptr<IMatcher> Clone() const override
    {
        return std::make_unique<CRegexMatcher>(m_code, m_traits);
    }

    std::optional<Span> FindLine(std::string_view lines) override
    {
        if (m_clue.Size() >= kShortestClue) {
            return FindByClue(lines);
        }
        if (m_traits.needsSingleLines) {
            return FindLineByLine(lines, 0);
        }
        const int result = Match(lines, 0, 0);
        // A block can exceed a limit that its single lines do not, so errors lead to a search by
        // line, and a line that still fails throws in IsMatch.
        if (result < 0) {
            return result == PCRE2_ERROR_NOMATCH ? std::nullopt : FindLineByLine(lines, 0);
        }
        const Span line = LineAround(lines, Found().begin);
        // With `b\s*c` on "ab\ncd" the match runs from 1 to 4, but its line ends at 2, so the
        // lines are tried singly. Starting at this one is enough, as no match begins in an earlier
        // line.
        return Found().end <= line.end ? line : FindLineByLine(lines, line.begin);
    }

    std::optional<Span> FindInLine(std::string_view line, size_t from) override
    {
        // The whole line is passed along with `from`, so lookbehinds and `^` still see what comes
        // before it.
        return IsMatch(Match(line, from, 0)) ? std::optional(Found()) : std::nullopt;
    }

    Prospect FindInPart(std::string_view part, size_t from) override
    {
        part = WithoutLastSequence(part);
        from = std::min(from, part.size());
        // PARTIAL_HARD reports a partial match as soon as the end of the part is reached, even if
        // a full match was possible. For `abc` on "xxab" it begins at 2, where the search must
        // resume.
        const int result = Match(part, from, PCRE2_PARTIAL_HARD);
        if (result == PCRE2_ERROR_PARTIAL) {
            // A pattern that ends in `.*` has matched, though it could take more.
            const size_t begin = Found().begin;
            // The second call overwrites the offsets, so `begin` is copied first. NOTEOL keeps `$`
            // from matching at the end of the part, where the line goes on. A lookahead such as
            // `a(?!b)` could be misled by that end, so no match is claimed for such patterns yet.
            return {!m_traits.looksAhead && Match(part, from, PCRE2_NOTEOL) >= 0, begin};
        }
        return {IsMatch(result), part.size()};
    }

private:
    static bool IsMatch(int result)
    {
        if (result < 0 && result != PCRE2_ERROR_NOMATCH) {
            throw CFailure("The pattern is too costly here: " + DescribeError(result));
        }
        // Zero also means a match: the match data has room for one pair of offsets, and PCRE2
        // returns 0 when a pattern with groups would need more.
        return result >= 0;
    }

    int Match(std::string_view text, size_t from, uint32_t options)
    {
        return pcre2_match(m_code.get(), Bytes(text), text.size(), from, options, m_match.get(),
                           m_context.get());
    }

    Span Found() const { return {m_offsets[0], m_offsets[1]}; }

    std::optional<Span> FindByClue(std::string_view lines)
    {
        // Lines without the clue are not tested at all, so it must be text that every match
        // contains.
        for (size_t at = m_clue.Find(lines, 0); at != kNowhere;) {
            const Span line = LineAround(lines, at);
            if (FindInLine(line.Of(lines), 0)) {
                return line;
            }
            // One test settles a line however often the clue occurs in it, so the search goes on
            // from its end.
            at = m_clue.Find(lines, line.end);
        }
        return std::nullopt;
    }

    std::optional<Span> FindLineByLine(std::string_view lines, size_t begin)
    {
        while (begin <= lines.size()) {
            const Span line{begin, std::min(lines.find('\n', begin), lines.size())};
            if (FindInLine(line.Of(lines), 0)) {
                return line;
            }
            begin = line.end + 1;
        }
        return std::nullopt;
    }

    // The order of the members matters: m_clue is built from m_traits, and m_offsets points into
    // m_match. The context is destroyed before the stack it refers to.
    const Code m_code;
    const RegexTraits m_traits;
    const CLiteralFinder m_clue;
    const Owner<pcre2_match_data> m_match{pcre2_match_data_create(1, nullptr)};
    const size_t* const m_offsets = m_match ? pcre2_get_ovector_pointer(m_match.get()) : nullptr;
    const Owner<pcre2_jit_stack> m_stack{
        pcre2_jit_stack_create(kFirstStackSize, kLargestStackSize, nullptr)};
    const Owner<pcre2_match_context> m_context{pcre2_match_context_create(nullptr)};
};

}  // namespace

std::unique_ptr<IMatcher> MakeRegexMatcher(const Pattern& pattern)
{
    Code code = Compile(pattern);
    // Fixed text is not examined, because characters that are special in a regex would be misread.
    RegexTraits traits = pattern.isFixed ? RegexTraits() : Examine(pattern.text);
    if (pattern.ignoreCase) {
        // The clue is looked for as it is spelled, so lines with other capitals would be passed
        // over.
        traits.required.clear();
    }
    return std::make_unique<CRegexMatcher>(std::move(code), std::move(traits));
}

}  // namespace pathmoor::cli
