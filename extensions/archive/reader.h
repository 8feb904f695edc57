#pragma once

#include <archive.h>

#include <cstdint>

#include "extensions/archive/input.h"
#include "extensions/archive/member_list.h"
#include "extensions/archive/output.h"
#include "platform/handle.h"

namespace pathmoor::archives {

class CGzipCheck;

/// How a file holds its members.
enum class Packing {
    kArchive,            ///< Any archive format, with no compression around it.
    kCompressedArchive,  ///< tar or cpio, compressed as a whole.
    kCompressedFile,     ///< One member, which has no name.
};

/// One pass forwards over the regular files of an archive. After each `Next` comes one `Unpack` or
/// one `Skip`.
class CReader {
public:
    /// The source must outlive the reader. So must `gzip`, a new check that is read in its place.
    CReader(const Source& source, Packing packing, CGzipCheck* gzip = nullptr);
    CReader(const CReader&) = delete;
    CReader& operator=(const CReader&) = delete;

    /// S_FALSE after the last member, or a failure if a header on the way there was unreadable.
    HRESULT Next(Member& member);

    /// Both go to the member's end, and set its size when they learn it. The pass may survive the
    /// failure of `Unpack`, which without a target only tries the content.
    HRESULT Unpack(Member& member, const Region* target);
    HRESULT Skip(Member& member);

    /// In place of both, for a compressed file: its next block, which is empty at the end.
    HRESULT ReadBlock(std::span<const char>& block);

    /// False when the pass cannot go on.
    bool IsSound() const { return m_sound; }

    /// How much of the file lies behind the pass. Members that fail at one place share a stream.
    int64_t Place() const { return archive_filter_bytes(m_archive.Get(), -1); }

    /// Whether any content was asked for. Skipping is lazy until then, and gets past more damage.
    bool HasUnpacked() const { return m_hasUnpacked; }

    /// What `Next` has found out. The format is a family of `ARCHIVE_FORMAT_...`, or 0.
    bool HasMetEntry() const { return m_hasMetEntry; }
    int Format() const;
    bool IsCompressedOnce() const;

private:
    struct ArchiveTraits : NullableTraits<archive*> {
        static void Free(archive* handle) { archive_read_free(handle); }
    };

    bool Open();
    bool EnableFormats();
    HRESULT NextEntry(archive_entry*& entry);
    HRESULT ReadContent(Member& member, const Region* target);
    /// libarchive's status, with the next block of content and its offset in the member.
    int ReadDataBlock(std::span<const char>& block, int64_t& offset);
    /// Writes a block to the target, if there is one; damage if it lies beyond `limit`.
    HRESULT Deliver(std::span<const char> block, int64_t offset, int64_t limit,
                    const Region* target);
    bool MayBeFalseAlarm() const;
    HRESULT Break();

    static la_ssize_t OnRead(archive*, void* self, const void** buffer);
    static la_int64_t OnSkip(archive*, void* self, la_int64_t distance);
    static la_int64_t OnSeek(archive*, void* self, la_int64_t offset, int origin);

    const Source& m_source;
    const Packing m_packing;
    CGzipCheck* const m_gzip;
    CInput m_input;
    Owned<ArchiveTraits> m_archive;
    HRESULT m_inputResult = S_OK;  ///< The reason behind libarchive's failure, when it is ours.
    bool m_sound = true;
    bool m_hasMetEntry = false;
    bool m_hasUnpacked = false;
    bool m_hasDelivered = false;
    bool m_lostHeader = false;
};

}  // namespace pathmoor::archives
