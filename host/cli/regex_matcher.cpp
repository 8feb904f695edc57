// One call of PCRE2 over a whole block is far cheaper than one for each line, but the pattern can
// then see past a line's end. So a match that crosses one is not believed, and the patterns that
// could miss a match that way, or take quadratic time, are given single lines from the start.

#include "cli/regex_matcher.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "cli/byte_search.h"
#include "cli/failure.h"

namespace pathmoor::cli {
namespace {

constexpr size_t kFirstStackSize = 32 << 10;
constexpr size_t kLargestStackSize = 32 << 20;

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

bool NeedsSingleLines(std::string_view regex)
{
    constexpr std::string_view kSigns[] = {R"(\A)", R"(\Z)", R"(\z)", R"(\G)",   R"(\K)",
                                           "(*",    "*+",    "++",    "?+",      "}+",
                                           "[^",    "[:^",   R"(\D)", R"(\W)",   R"(\H)",
                                           R"(\P)", R"(\X)", R"(\C)", R"(\s\S)", R"(\S\s)"};
    for (size_t at = regex.find("(?"); at != kNowhere; at = regex.find("(?", at + 1)) {
        if (!regex.substr(at).starts_with("(?:") && !regex.substr(at).starts_with("(?i)")) {
            return true;
        }
    }
    return std::ranges::any_of(kSigns, [&](auto sign) { return regex.find(sign) != kNowhere; });
}

/// Leaves out a last character of several bytes, which may be incomplete.
std::string_view WithoutLastSequence(std::string_view text)
{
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
    const uint32_t syntax =
        pattern.isFixed ? PCRE2_LITERAL : PCRE2_MULTILINE | PCRE2_ALT_CIRCUMFLEX;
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

class CRegexMatcher final : public IMatcher {
public:
    CRegexMatcher(Code code, bool needsSingleLines)
        : m_code(std::move(code)), m_needsSingleLines(needsSingleLines)
    {
        if (!m_match || !m_context) {
            throw std::bad_alloc();
        }
        pcre2_jit_stack_assign(m_context.get(), nullptr, m_stack.get());
    }

    std::unique_ptr<IMatcher> Clone() const override
    {
        return std::make_unique<CRegexMatcher>(m_code, m_needsSingleLines);
    }

    std::optional<Span> FindLine(std::string_view lines) override
    {
        if (m_needsSingleLines) {
            return FindLineByLine(lines, 0);
        }
        const int result = Match(lines, 0, 0);
        if (result < 0) {
            return result == PCRE2_ERROR_NOMATCH ? std::nullopt : FindLineByLine(lines, 0);
        }
        const Span line = LineAround(lines, Found().begin);
        return Found().end <= line.end ? line : FindLineByLine(lines, line.begin);
    }

    std::optional<Span> FindInLine(std::string_view line, size_t from) override
    {
        return IsMatch(Match(line, from, 0)) ? std::optional(Found()) : std::nullopt;
    }

    Prospect FindInPart(std::string_view part, size_t from) override
    {
        part = WithoutLastSequence(part);
        const int result = Match(part, std::min(from, part.size()), PCRE2_PARTIAL_HARD);
        if (result == PCRE2_ERROR_PARTIAL) {
            return {false, Found().begin};
        }
        return {IsMatch(result), part.size()};
    }

private:
    static bool IsMatch(int result)
    {
        if (result < 0 && result != PCRE2_ERROR_NOMATCH) {
            throw CFailure("The pattern is too costly here: " + DescribeError(result));
        }
        return result >= 0;
    }

    int Match(std::string_view text, size_t from, uint32_t options)
    {
        return pcre2_match(m_code.get(), Bytes(text), text.size(), from, options, m_match.get(),
                           m_context.get());
    }

    Span Found() const { return {m_offsets[0], m_offsets[1]}; }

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

    const Code m_code;
    const bool m_needsSingleLines;
    const Owner<pcre2_match_data> m_match{pcre2_match_data_create(1, nullptr)};
    const size_t* const m_offsets = m_match ? pcre2_get_ovector_pointer(m_match.get()) : nullptr;
    const Owner<pcre2_jit_stack> m_stack{
        pcre2_jit_stack_create(kFirstStackSize, kLargestStackSize, nullptr)};
    const Owner<pcre2_match_context> m_context{pcre2_match_context_create(nullptr)};
};

}  // namespace

std::unique_ptr<IMatcher> MakeRegexMatcher(const Pattern& pattern)
{
    return std::make_unique<CRegexMatcher>(Compile(pattern),
                                           !pattern.isFixed && NeedsSingleLines(pattern.text));
}

}  // namespace pathmoor::cli
