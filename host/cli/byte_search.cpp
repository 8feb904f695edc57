/*
 * Finds a fixed string and counts line ends, 32 bytes at a time where the processor allows it.
 * Both public functions ask HasVectors first, run the vector loop over whole steps, and leave the
 * remainder to the standard library. Without vector support the standard library does all the
 * work, with the same result.
 */
#include "cli/byte_search.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <vector>

#ifdef __x86_64__
#include <immintrin.h>
#endif

namespace pathmoor::cli {
namespace {

/// A guess at how seldom the byte occurs in prose and source code.
size_t Rarity(char byte)
{
    constexpr std::string_view kMostCommonFirst =
        " e_t\tirnas0ocdlu,pmfx;()E*hgTRASCI-vbDP1NLM=OF./2>kywUGB";
    // The rank is the position in the list: a space gives 0 and 'e' gives 1. A byte that is not
    // listed gives npos, the largest value, and so counts as rarest.
    return kMostCommonFirst.find(byte);
}

#ifdef __x86_64__

constexpr size_t kStep = sizeof(__m256i);

bool HasVectors()
{
    // Both features are needed, because the functions marked PATHMOOR_VECTORISED are compiled for
    // both.
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
}

/// One bit for each of the next `kStep` bytes that equals `byte`.
[[gnu::target("avx2")]] uint32_t Occurrences(const char* bytes, char byte)
{
    const __m256i block = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes));
    // Bit 0 stands for the first byte, so a lower bit means an earlier position.
    return _mm256_movemask_epi8(_mm256_cmpeq_epi8(block, _mm256_set1_epi8(byte)));
}

#define PATHMOOR_VECTORISED [[gnu::target("avx2,popcnt")]]

#else

constexpr size_t kStep = 1;

bool HasVectors()
{
    return false;
}

uint32_t Occurrences(const char* bytes, char byte)
{
    return *bytes == byte;
}

#define PATHMOOR_VECTORISED

#endif

/// Counts in whole steps, and leaves the rest in `text`.
PATHMOOR_VECTORISED size_t TakeLineEnds(std::string_view& text)
{
    // Rounds down to whole steps: of 100 bytes, 96 are counted here and 4 stay in `text`.
    const size_t size = text.size() - text.size() % kStep;
    size_t count = 0;
    for (size_t at = 0; at < size; at += kStep) {
        count += __builtin_popcount(Occurrences(text.data() + at, '\n'));
    }
    text.remove_prefix(size);
    return count;
}

}  // namespace

CLiteralFinder::CLiteralFinder(std::string needle) : m_needle(std::move(needle))
{
    // Both indices stay 0, which is right for a single byte. Find keeps an empty needle away from
    // Skip.
    if (Size() < 2) {
        return;
    }
    std::vector<size_t> order(Size());
    std::iota(order.begin(), order.end(), 0);
    std::ranges::stable_sort(order, std::greater(), [&](size_t i) { return Rarity(m_needle[i]); });
    m_rarest = order.front();
    // The second byte should differ from the first, or it would filter less. In "aaa" none
    // differs, so the last position, 2, is paired with position 0.
    const auto other =
        std::ranges::find_if(order, [&](size_t i) { return m_needle[i] != m_needle[m_rarest]; });
    m_nextRarest = other == order.end() ? order.back() : *other;
}

PATHMOOR_VECTORISED size_t CLiteralFinder::Skip(std::string_view text, size_t from) const
{
    const std::string_view needle = m_needle;
    const char rarest = needle[m_rarest];
    const char nextRarest = needle[m_nextRarest];
    // The bound keeps both loads and the memcmp inside the text. With a needle of 5 and a text of
    // 100, steps start at 0 and 32; 64 would need 101 bytes, so the loop ends there.
    for (; from + needle.size() + kStep <= text.size(); from += kStep) {
        const char* const step = text.data() + from;
        uint32_t candidates =
            Occurrences(step + m_rarest, rarest) & Occurrences(step + m_nextRarest, nextRarest);
        // Each round clears the lowest set bit, so candidates are tried from left to right and the
        // first hit is the earliest.
        for (; candidates != 0; candidates &= candidates - 1) {
            const size_t offset = std::countr_zero(candidates);
            if (std::memcmp(step + offset, needle.data(), needle.size()) == 0) {
                return from + offset;
            }
        }
    }
    return from;
}

size_t CLiteralFinder::Find(std::string_view text, size_t from) const
{
    // Every start before Skip's result has been ruled out, so the plain find either confirms the
    // hit at once or searches the short tail.
    return text.find(m_needle, HasVectors() && !m_needle.empty() ? Skip(text, from) : from);
}

size_t CountLineEnds(std::string_view text)
{
    // Must come before the count below, as it cuts the bytes it has counted off the front of
    // `text`.
    const size_t count = HasVectors() ? TakeLineEnds(text) : 0;
    return count + std::ranges::count(text, '\n');
}

}  // namespace pathmoor::cli
