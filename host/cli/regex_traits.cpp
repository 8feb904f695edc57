/*
 * Judges a regular expression by searching its text for telltale signs, without compiling it.
 * `Examine` joins those searches with one left-to-right pass that collects literal text. The
 * searches do not parse, so an escaped backslash before an `A` counts as `\A` too, which makes the
 * answer more cautious.
 */
#include "cli/regex_traits.h"

#include <algorithm>
#include <cctype>

#include "cli/byte_search.h"

namespace pathmoor::cli {
namespace {

bool HasAny(std::string_view regex, std::initializer_list<std::string_view> signs)
{
    return std::ranges::any_of(signs, [&](auto sign) { return regex.find(sign) != kNowhere; });
}

/// Look-arounds, atomic groups, options and the like: all but `(?:` and `(?i)`.
bool HasSpecialGroup(std::string_view regex)
{
    for (size_t at = regex.find("(?"); at != kNowhere; at = regex.find("(?", at + 1)) {
        if (!regex.substr(at).starts_with("(?:") && !regex.substr(at).starts_with("(?i)")) {
            return true;
        }
    }
    return HasAny(regex, {"(*"});
}

/// Whether more text can take a match away, or give one, other than through `^`, `$` and `\b`.
bool DependsOnSurroundings(std::string_view regex)
{
    return HasSpecialGroup(regex) ||
           HasAny(regex, {R"(\A)", R"(\Z)", R"(\z)", R"(\G)", R"(\K)", "*+", "++", "?+", "}+"});
}

bool MayRunOverLines(std::string_view regex)
{
    return HasAny(regex, {"[^", "[:^", R"(\D)", R"(\W)", R"(\H)", R"(\P)", R"(\X)", R"(\C)",
                          R"(\s\S)", R"(\S\s)"});
}

/// The index of the bracket that closes the class at `at`.
size_t EndOfClass(std::string_view regex, size_t at)
{
    // A bracket right after the opening is a member, so the loop steps over one member before it
    // looks for the end: in `[]a]` the answer is 3.
    at += regex.substr(at).starts_with("[^") ? 2 : 1;
    do {
        at += regex[at] == '\\' ? 2 : 1;
    } while (at < regex.size() && regex[at] != ']');
    return at;
}

void DropLastCharacter(std::string& utf8)
{
    while (!utf8.empty() && (utf8.back() & 0xC0) == 0x80) {
        utf8.pop_back();
    }
    // What is left is a lead byte or an ASCII character. Subtracting the test keeps an empty
    // string at size 0.
    utf8.resize(utf8.size() - !utf8.empty());
}

/// The longest run of plain characters outside all groups; nothing for syntax that it cannot read.
std::string FindRequired(std::string_view regex)
{
    constexpr std::string_view kSimpleEscapes = "AbBdDhHsStwWzZ";
    if (HasSpecialGroup(regex) || HasAny(regex, {"(?i)", "[:", R"(\Q)", R"(\E)", R"(\c)"})) {
        return {};
    }
    std::string longest;
    std::string run;
    const auto endRun = [&] {
        longest = run.size() > longest.size() ? run : longest;
        run.clear();
    };
    for (size_t at = 0, depth = 0; at < regex.size(); ++at) {
        const bool escaped = regex[at] == '\\';
        const char c = regex[at += escaped];
        // A top-level `|` takes this branch too and, not being in the list, ends the search:
        // neither alternative is in every match. Escapes such as `\n` or `\x41` end it as well.
        if (escaped ? std::isalnum(static_cast<unsigned char>(c)) : c == '|' && depth == 0) {
            if (kSimpleEscapes.find(c) == kNowhere) {
                return {};
            }
            endRun();
        } else if (escaped || std::string_view("?*+{[().^$").find(c) == kNowhere) {
            // Text inside a group adds nothing, as the group may be optional or hold alternatives.
            run.append(depth == 0 ? 1 : 0, c);
        } else if (std::string_view("?*+{").find(c) != kNowhere) {
            // The quantifier applies to the last character alone, which may be missing or
            // repeated: `abc?d` leaves `ab`, then starts anew with `d`.
            DropLastCharacter(run);
            endRun();
            at = c == '{'
                     ? std::min(regex.find_first_not_of("0123456789, }", at + 1), regex.size()) - 1
                     : at;
        } else {
            endRun();
            at = c == '[' ? EndOfClass(regex, at) : at;
            depth += (c == '(') - (c == ')');
        }
    }
    endRun();
    return longest;
}

}  // namespace

RegexTraits Examine(std::string_view regex)
{
    const bool depends = DependsOnSurroundings(regex);
    // `cat\b` matches at the end of `cat`, but no longer once an `s` follows.
    return {.needsSingleLines = depends || MayRunOverLines(regex),
            .looksAhead = depends || HasAny(regex, {R"(\b)", R"(\B)", R"(\X)", "[[:>:]]"}),
            .required = FindRequired(regex)};
}

}  // namespace pathmoor::cli
