// Ranks the names that are equal ignoring case. Nearly no folder has any, so two cheap tests come
// before the sort: whether any name has a capital, and whether two folded names share a hash.

#include <algorithm>
#include <bit>
#include <string>
#include <tuple>

#include "platform/posix/folder_names.h"
#include "platform/posix/names.h"
#include "platform/posix/utf8.h"
#include "platform/text.h"

namespace pathmoor::posix {
namespace {

bool IsAsciiCapital(char byte)
{
    return byte >= 'A' && byte <= 'Z';
}

/// FNV-1a over the folded characters; never 0.
std::uint64_t HashIgnoringCase(std::string_view name)
{
    constexpr std::uint64_t kOffsetBasis = 0xCBF29CE484222325;
    constexpr std::uint64_t kPrime = 0x100000001B3;
    std::uint64_t hash = kOffsetBasis;
    while (!name.empty()) {
        wchar_t folded = static_cast<unsigned char>(name.front());
        std::size_t size = 1;
        if (!IsAscii(name.front())) {
            const Utf8Sequence sequence = DecodeUtf8(name);
            folded = sequence.valid ? ToLower(sequence.character) : folded;
            size = sequence.size;
        } else if (IsAsciiCapital(name.front())) {
            folded += L'a' - L'A';
        }
        hash = (hash ^ static_cast<std::uint64_t>(folded)) * kPrime;
        name.remove_prefix(size);
    }
    return std::max<std::uint64_t>(hash, 1);
}

bool HasEqualHashes(const std::vector<FolderEntry>& entries)
{
    std::vector<std::uint64_t> table(std::bit_ceil(2 * entries.size()));
    const std::size_t mask = table.size() - 1;
    for (const FolderEntry& entry : entries) {
        const std::uint64_t hash = HashIgnoringCase(entry.name);
        std::size_t slot = (hash ^ hash >> 32) & mask;
        for (; table[slot] != 0; slot = (slot + 1) & mask) {
            if (table[slot] == hash) {
                return true;
            }
        }
        table[slot] = hash;
    }
    return false;
}

struct Candidate {
    explicit Candidate(FolderEntry& source)
        : name(ToWindowsName(source.name)),
          folded(ToLower(name)),
          hasCapital(folded != name),
          entry(&source)
    {}

    bool operator<(const Candidate& other) const
    {
        return std::tie(folded, hasCapital, name) <
               std::tie(other.folded, other.hasCapital, other.name);
    }

    std::wstring name;
    std::wstring folded;
    bool hasCapital;
    FolderEntry* entry;
};

}  // namespace

CCaseTwins::CCaseTwins(std::string_view name)
    : m_hash(HashIgnoringCase(name)), m_folded(ToLower(ToWindowsName(name)))
{}

bool CCaseTwins::operator()(std::string_view other) const
{
    return HashIgnoringCase(other) == m_hash && ToLower(ToWindowsName(other)) == m_folded;
}

bool MayHaveCaseRank(std::string_view nativeName)
{
    return std::ranges::any_of(nativeName, [](char c) { return IsAsciiCapital(c) || !IsAscii(c); });
}

void RankByCase(std::vector<FolderEntry>& entries)
{
    if (std::ranges::none_of(entries, MayHaveCaseRank, &FolderEntry::name) ||
        !HasEqualHashes(entries)) {
        return;
    }
    std::vector<Candidate> sorted(entries.begin(), entries.end());
    std::sort(sorted.begin(), sorted.end());
    for (std::size_t i = 1; i < sorted.size(); ++i) {
        if (sorted[i].folded == sorted[i - 1].folded) {
            sorted[i].entry->caseRank = sorted[i - 1].entry->caseRank + 1;
        }
    }
}

}  // namespace pathmoor::posix
