#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace pathmoor::posix {

struct FolderEntry {
    std::string_view name;   ///< Native, with a terminator after it.
    std::uint32_t caseRank;  ///< Its place among the names that equal it ignoring case.
    unsigned char type;      ///< A `DT_` value.
};

/// Asked between the steps of reading a folder ahead, with the bytes that the reading holds so far:
/// whether to stop it.
using ShouldStop = std::function<bool(std::size_t bytes)>;

/// All the names of one folder. They are read at once, because a name's case rank depends on
/// names that may come after it.
class CFolderNames {
public:
    /// Breaks off with `ECANCELED` when `shouldStop` says so, between two reads of names.
    explicit CFolderNames(int folder, const ShouldStop& shouldStop = nullptr);

    const std::vector<FolderEntry>& Entries() const { return m_entries; }

    /// The `errno` with which reading broke off, or 0.
    int Error() const { return m_error; }

    /// The bytes that the names take.
    std::size_t MemorySize() const;

private:
    void AddEntries(const char* records, std::size_t size);

    std::vector<std::vector<char>> m_records;  ///< The kernel's records, which hold the names.
    std::vector<FolderEntry> m_entries;
    std::int64_t m_next = 0;  ///< The position after the last record that was read.
    int m_error = 0;
};

/// Whether the names are equal ignoring case, and so would be ranked together.
bool AreCaseTwins(std::string_view one, std::string_view other);

/// False when the name's rank is certainly 0, whatever else its folder holds.
bool MayHaveCaseRank(std::string_view nativeName);

/// Sets each entry's rank, whatever their order.
void RankByCase(std::vector<FolderEntry>& entries);

}  // namespace pathmoor::posix
