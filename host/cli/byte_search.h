#pragma once

// The two loops that touch every byte of a search. Both use AVX2 where the processor has it.

#include <string>
#include <string_view>

namespace pathmoor::cli {

constexpr size_t kNowhere = std::string_view::npos;

/// Finds a fixed string by looking for its two rarest bytes, at 32 positions at once.
class CLiteralFinder {
public:
    explicit CLiteralFinder(std::string needle);

    size_t Size() const { return m_needle.size(); }

    /// The first occurrence at or after `from`, which is at most the text's size; or `kNowhere`.
    size_t Find(std::string_view text, size_t from) const;

private:
    /// Stops at an occurrence, or where the text is too short for another step.
    size_t Skip(std::string_view text, size_t from) const;

    std::string m_needle;
    size_t m_rarest = 0;  ///< An index into the needle, as is the next.
    size_t m_nextRarest = 0;
};

size_t CountLineEnds(std::string_view text);

}  // namespace pathmoor::cli
