/*
 * Drives libarchive forwards through one source. `Next` opens the handle on first use and stops at
 * entries worth listing; `Unpack`, `Skip` or `ReadBlock` then takes the content. Meanwhile
 * libarchive fetches its bytes through the static callbacks, from `m_input` or from the gzip
 * check. A callback can only report that it failed, so the reason is left in `m_inputResult`,
 * where `Break` finds it when it ends the pass.
 */
#include "extensions/archive/reader.h"

#include <archive_entry.h>

#include <algorithm>
#include <clocale>
#include <initializer_list>
#include <limits>

#include "extensions/archive/gzip_check.h"

namespace pathmoor::archives {
namespace {

/// A format that cannot get past an unreadable header may report it for ever.
constexpr int kMostHeadersAtOnePlace = 1000;

/// libarchive converts names to the calling thread's character set, which this makes UTF-8.
class CUtf8Scope {
public:
    // `uselocale` affects the calling thread alone. Given null it changes nothing and returns the
    // current locale, so restoring works in that case too.
    CUtf8Scope() : m_previous(uselocale(Utf8Locale())) {}
    CUtf8Scope(const CUtf8Scope&) = delete;
    CUtf8Scope& operator=(const CUtf8Scope&) = delete;
    ~CUtf8Scope() { uselocale(m_previous); }

private:
    struct LocaleTraits : NullableTraits<locale_t> {
        static void Free(locale_t locale) { freelocale(locale); }
    };

    /// Null on a system without it, which leaves the thread's locale in force.
    static locale_t Utf8Locale()
    {
        static const Owned<LocaleTraits> locale(newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr));
        return locale.Get();
    }

    locale_t m_previous;
};

/// A filter that libarchive would leave to an outside program answers with a warning: a failure.
bool Enable(archive* handle, std::initializer_list<int (*)(archive*)> features)
{
    return std::ranges::all_of(features, [&](auto enable) { return enable(handle) == ARCHIVE_OK; });
}

bool IsListed(archive_entry* entry)
{
    const auto type = archive_entry_filetype(entry);
    if (archive_entry_hardlink(entry)) {
        // A hard link is listed only if it carries content itself. It may come without a file
        // type, hence the 0.
        return archive_entry_size(entry) > 0 && (type == AE_IFREG || type == 0);
    }
    return type == AE_IFREG;
}

std::optional<int64_t> ValueIf(int isSet, int64_t value)
{
    return isSet ? std::optional(value) : std::nullopt;
}

Member Describe(archive_entry* entry)
{
    Member member;
    if (const char* path = archive_entry_pathname(entry)) {
        member.path = path;
    }
    const int64_t size = archive_entry_size(entry);
    // A negative size is treated as unknown, and is then learned by reading.
    member.size = ValueIf(archive_entry_size_is_set(entry) && size >= 0, size);
    member.modified = ValueIf(archive_entry_mtime_is_set(entry), archive_entry_mtime(entry));
    member.accessed = ValueIf(archive_entry_atime_is_set(entry), archive_entry_atime(entry));
    member.created = ValueIf(archive_entry_birthtime_is_set(entry), archive_entry_birthtime(entry));
    member.failure = archive_entry_is_encrypted(entry) ? kEncrypted : S_OK;
    return member;
}

}  // namespace

CReader::CReader(const Source& source, Packing packing, CGzipCheck* gzip)
    : m_source(source), m_packing(packing), m_gzip(gzip), m_input(source)
{}

HRESULT CReader::Next(Member& member)
{
    // Must cover `Describe` as well as the header, since names are converted when they are asked
    // for.
    const CUtf8Scope utf8;
    if (!m_archive && !Open()) {
        return Break();
    }
    for (;;) {
        archive_entry* entry = nullptr;
        if (const HRESULT hr = NextEntry(entry); hr != S_OK) {
            return hr;
        }
        member = Describe(entry);
        // A raw stream has no time of its own. Members of a compressed tar keep theirs.
        if (m_gzip && m_packing == Packing::kCompressedFile) {
            member.modified = m_gzip->Modified();
        }
        if (IsListed(entry)) {
            return S_OK;
        }
        // In a plain archive libarchive passes over the content itself when it looks for the next
        // header.
        if (m_packing != Packing::kArchive) {
            if (const HRESULT hr = Skip(member); FAILED(hr)) {
                return hr;
            }
        }
    }
}

HRESULT CReader::Unpack(Member& member, const Region* target)
{
    m_hasUnpacked = true;
    HRESULT hr = ReadContent(member, target);
    if (hr == kDamaged && MayBeFalseAlarm()) {
        // `Break` has cleared this, and the second attempt needs it to tell whether the pass
        // survived. Nothing was delivered before, so nothing is written twice.
        m_sound = true;
        hr = ReadContent(member, target);
    }
    // After a bad block or a failed write the pass may still be usable. Going to the member's end
    // puts the next `Next` at a header; the first failure is the one returned.
    if (FAILED(hr) && m_sound) {
        Skip(member);
    }
    return hr;
}

HRESULT CReader::Skip(Member& member)
{
    // A compressed stream is unpacked either way, and reading it here lets a cancel in.
    if ((m_packing != Packing::kArchive || !member.size) && SUCCEEDED(member.failure)) {
        // Reading also finds a size that the header lacked. Damage that leaves the pass sound is
        // not reported here: the call below covers what remains of the member.
        if (const HRESULT hr = ReadContent(member, nullptr); !m_sound) {
            return hr;
        }
    }
    return archive_read_data_skip(m_archive.Get()) == ARCHIVE_FATAL ? Break() : S_OK;
}

HRESULT CReader::ReadBlock(std::span<const char>& block)
{
    std::span<const char> read;
    int64_t offset = 0;
    const int status = ReadDataBlock(read, offset);
    // `ARCHIVE_EOF` is positive and so gets through, with an empty block. Warnings end the pass
    // here, unlike in `ReadContent`.
    if (status < ARCHIVE_OK || FAILED(m_inputResult)) {
        return Break();
    }
    block = read;
    return S_OK;
}

int CReader::Format() const
{
    // Drops the variant: `ARCHIVE_FORMAT_TAR_USTAR` (0x30001) becomes `ARCHIVE_FORMAT_TAR`
    // (0x30000).
    return archive_format(m_archive.Get()) & ARCHIVE_FORMAT_BASE_MASK;
}

bool CReader::IsCompressedOnce() const
{
    // The file itself counts as a filter.
    return archive_filter_count(m_archive.Get()) == 2;
}

bool CReader::Open()
{
    m_archive.Reset(archive_read_new());
    if (!m_archive) {
        throw std::bad_alloc();
    }
    // The gzip check can only be read forwards. Skipping or seeking would move `m_input`, which is
    // not being read then, so neither is offered.
    archive_read_set_seek_callback(m_archive.Get(), m_gzip ? nullptr : OnSeek);
    return EnableFormats() && archive_read_open2(m_archive.Get(), this, nullptr, OnRead,
                                                 m_gzip ? nullptr : OnSkip, nullptr) == ARCHIVE_OK;
}

bool CReader::EnableFormats()
{
    archive* handle = m_archive.Get();
    // No filter is enabled for this packing, so a compressed tar is not recognised under it.
    if (m_packing == Packing::kArchive) {
        return Enable(handle,
                      {archive_read_support_format_tar, archive_read_support_format_cpio,
                       archive_read_support_format_7zip, archive_read_support_format_cab,
                       archive_read_support_format_rar, archive_read_support_format_rar5,
                       archive_read_support_format_iso9660, archive_read_support_format_zip});
    }
    if (!Enable(handle, {archive_read_support_filter_gzip, archive_read_support_filter_bzip2,
                         archive_read_support_filter_xz, archive_read_support_filter_zstd})) {
        return false;
    }
    // Raw presents the unpacked stream as one entry, even if that is a tar.
    return m_packing == Packing::kCompressedFile
               ? archive_read_set_format(handle, ARCHIVE_FORMAT_RAW) == ARCHIVE_OK
               : Enable(handle,
                        {archive_read_support_format_tar, archive_read_support_format_cpio});
}

HRESULT CReader::NextEntry(archive_entry*& entry)
{
    for (int atOnePlace = 0; atOnePlace < kMostHeadersAtOnePlace;) {
        if (m_source.isCancelled()) {
            // Makes `Break` report the cancel instead of damage. It is not reset, so the reader
            // stays cancelled.
            m_inputResult = kCancelled;
            break;
        }
        const int64_t place = archive_filter_bytes(m_archive.Get(), 0);
        const int status = archive_read_next_header(m_archive.Get(), &entry);
        // Our own failure counts whatever status libarchive made of it.
        if (status == ARCHIVE_FATAL || FAILED(m_inputResult)) {
            break;
        }
        if (status == ARCHIVE_EOF) {
            // The end was reached, but members may be missing from the list, so it must not pass
            // for complete.
            return m_lostHeader ? Break() : S_FALSE;
        }
        // A warning is about a name or an attribute, and the content is none the worse for it.
        if (status == ARCHIVE_OK || status == ARCHIVE_WARN) {
            // The format is known once the first entry is there. `CInput::Read` asks about a
            // cancel per block, so small ones let it in sooner.
            if (!std::exchange(m_hasMetEntry, true) && Format() == ARCHIVE_FORMAT_7ZIP) {
                m_input.UseSmallBlocks();
            }
            return S_OK;
        }
        m_lostHeader = true;
        // Any progress in the unpacked stream resets the count, so a file with thousands of bad
        // headers at different places is still read through.
        atOnePlace = archive_filter_bytes(m_archive.Get(), 0) == place ? atOnePlace + 1 : 0;
    }
    const HRESULT hr = Break();
    // With encrypted headers not even the first entry can be read, which would look like damage.
    // Negative answers mean that libarchive can't tell.
    const bool encrypted =
        !m_hasMetEntry && archive_read_has_encrypted_entries(m_archive.Get()) > 0;
    return hr == kDamaged && encrypted ? kEncrypted : hr;
}

HRESULT CReader::ReadContent(Member& member, const Region* target)
{
    const int64_t limit = member.size.value_or(std::numeric_limits<int64_t>::max());
    int64_t end = 0;
    for (;;) {
        if (m_source.isCancelled()) {
            m_inputResult = kCancelled;
            return Break();
        }
        std::span<const char> block;
        int64_t offset = 0;
        const int status = ReadDataBlock(block, offset);
        if (status == ARCHIVE_FATAL || FAILED(m_inputResult)) {
            return Break();
        }
        if (status == ARCHIVE_EOF) {
            break;
        }
        // Returns without `Break`, because libarchive can still go on to the next member.
        if (status != ARCHIVE_OK) {
            return kDamaged;
        }
        // An empty block is not the end; `ARCHIVE_EOF` is.
        if (block.empty()) {
            continue;
        }
        if (const HRESULT hr = Deliver(block, offset, limit, target); FAILED(hr)) {
            return hr;
        }
        // Blocks may leave holes between them, so the end is tracked by offset and not by adding
        // sizes. 100 bytes at 8192 give 8292, whatever came before.
        end = std::max(end, offset + std::ssize(block));
    }
    member.size = member.size.value_or(end);

    // A sparse member may end in a hole.
    return target && end < *member.size ? target->Resize(*member.size) : S_OK;
}

int CReader::ReadDataBlock(std::span<const char>& block, int64_t& offset)
{
    const void* data = nullptr;
    size_t size = 0;
    la_int64_t at = 0;
    const int status = archive_read_data_block(m_archive.Get(), &data, &size, &at);
    block = {static_cast<const char*>(data), size};
    offset = at;
    return status;
}

HRESULT CReader::Deliver(std::span<const char> block, int64_t offset, int64_t limit,
                         const Region* target)
{
    // Subtracting, after `offset > limit` is ruled out, can't overflow as `offset + size` could
    // when the limit is the largest integer. With a limit of 100, 40 bytes at 70 are refused, as
    // 40 > 30.
    if (offset < 0 || offset > limit || std::ssize(block) > limit - offset) {
        return kDamaged;
    }
    if (target) {
        if (const HRESULT hr = target->Write(offset, block); FAILED(hr)) {
            return hr;
        }
    }
    m_hasDelivered = true;
    return S_OK;
}

/// libarchive takes a solid 7z for truncated when the members that it skipped on the way to the
/// first one read end exactly where its buffer does. Asked again, it goes on correctly.
bool CReader::MayBeFalseAlarm() const
{
    // `m_hasDelivered` is not reset between members, so this holds only until the pass has yielded
    // its first block. `!m_sound` leaves out damage that did not stop libarchive.
    return !m_sound && !m_hasDelivered && Format() == ARCHIVE_FORMAT_7ZIP;
}

HRESULT CReader::Break()
{
    m_sound = false;
    return FAILED(m_inputResult) ? m_inputResult : kDamaged;
}

la_ssize_t CReader::OnRead(archive*, void* self, const void** buffer)
{
    auto& reader = *static_cast<CReader*>(self);
    std::span<const char> block;
    const HRESULT hr = reader.m_gzip ? reader.m_gzip->Read(block) : reader.m_input.Read(block);
    if (FAILED(hr)) {
        reader.m_inputResult = hr;
        return ARCHIVE_FATAL;
    }
    *buffer = block.data();
    // An empty block gives 0, which tells libarchive that the file has ended. The bytes stay valid
    // until its next read, as it requires.
    return std::ssize(block);
}

la_int64_t CReader::OnSkip(archive*, void* self, la_int64_t distance)
{
    // A skip that stops short lets libarchive run into the end of the file and notice the
    // truncation.
    return static_cast<CReader*>(self)->m_input.Skip(distance);
}

la_int64_t CReader::OnSeek(archive*, void* self, la_int64_t offset, int origin)
{
    const int64_t position = static_cast<CReader*>(self)->m_input.Seek(offset, origin);
    return position < 0 ? ARCHIVE_FATAL : position;
}

}  // namespace pathmoor::archives
