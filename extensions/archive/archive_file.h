#pragma once

// Members by ordinal, in any order, from a format that can only be read forwards.
//
// - `m_reader` is the one pass in hand. It stands before the content of member `m_position`.
// - `m_members` holds what any pass has learnt, so describing a member, or failing one that is
//   known to be damaged, moves nothing.
// - A request for a member behind the reader starts a new pass. As more of its kind are likely to
//   follow (the nested archives, the files that a pattern picks), passes from then on keep members
//   with that suffix in `m_spool`; after a few such returns, all members. Requests that only go
//   forwards never write to it.
// - The pass that lists a gzip file reads it through `m_gzip`. No other pass pays for the sum.

#include <optional>
#include <string>
#include <vector>

#include "extensions/archive/gzip_check.h"
#include "extensions/archive/reader.h"
#include "extensions/archive/spool.h"

namespace pathmoor::archives {

/// Where a member is to be written, in native names.
struct Target {
    std::string folder;
    std::string name;
};

class CArchiveFile {
public:
    explicit CArchiveFile(CancelQuestion isCancelled);

    HRESULT Open(const std::string& path);
    bool IsCompressedFile() const { return m_packing == Packing::kCompressedFile; }

    /// S_FALSE beyond the last member. Where the archive breaks off this fails, from the member
    /// that is cut short on.
    HRESULT Find(size_t ordinal, const Member*& member);

    /// `Find` for a listing, which also fails beyond the last member when gzip's sum is wrong. That
    /// does not tell which member is damaged, so all can still be extracted.
    HRESULT List(size_t ordinal, const Member*& member);

    /// A failure leaves no file.
    HRESULT Extract(size_t ordinal, const Target& target);

private:
    /// No pass gets to this ordinal, for this reason: S_FALSE or a lasting failure.
    struct End {
        size_t ordinal;
        HRESULT result;
    };

    HRESULT CheckSum();
    HRESULT Unpack(size_t ordinal, const Region& target);
    void LookAhead();
    HRESULT MoveTo(size_t ordinal, bool mayKeep);
    HRESULT PassMember(bool mayKeep);
    HRESULT ReadHeader(Member& member);
    HRESULT UnpackCurrent(Member& member, const Region& target);
    void Advance(Member& member);
    void DropReader();

    void MarkSharedDamage(size_t last);
    bool BreaksAtTheSamePlace(size_t ordinal);

    void NoteReturn(size_t ordinal, const std::string& folder);
    std::optional<Region> PlaceToKeep(size_t ordinal, const Member& member);
    void KeepCopy(size_t ordinal, const Region& content);

    Source m_source;
    Packing m_packing = Packing::kArchive;
    CMemberList m_members;
    std::optional<End> m_end;

    bool m_sumIsDue = false;
    std::optional<CGzipCheck> m_gzip;  ///< Outlives the reader that reads through it.

    std::optional<CReader> m_reader;
    size_t m_position = 0;
    std::optional<Member> m_nextHeader;  ///< That of `m_position`, when it is read already.
    int64_t m_lastBreak = -1;  ///< The place in the file where unpacking last ended a pass.

    CSpool m_spool;
    size_t m_furthestExtracted = 0;           ///< One past it; a request below this is a return.
    std::vector<std::string> m_keptSuffixes;  ///< One for each return, until there are too many.
};

}  // namespace pathmoor::archives
