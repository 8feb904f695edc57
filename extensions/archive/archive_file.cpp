/*
 * Answers requests for members by driving a forward-only reader and remembering what each pass
 * learns. `Find` and `Extract` both go through `MoveTo`, which passes members one at a time until
 * the reader stands before the wanted one. `Advance` and `DropReader` keep `m_position` in step
 * with the reader, and dropping it means that the next request starts again at member 0. Lasting
 * failures are recorded, for a member or for the archive's end, so that they are not paid for
 * twice.
 */
#include "extensions/archive/archive_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <utility>

#include "extensions/archive/member_names.h"
#include "extensions/archive/packing.h"

namespace pathmoor::archives {
namespace {

constexpr size_t kReturnsUntilAllAreKept = 3;

}  // namespace

CArchiveFile::CArchiveFile(CancelQuestion isCancelled)
{
    m_source.isCancelled = std::move(isCancelled);
}

HRESULT CArchiveFile::Open(const std::string& path)
{
    // O_NONBLOCK keeps the open from hanging on a FIFO that has no writer; anything but a regular
    // file is refused below.
    m_source.file = OpenNativePath(path, O_RDONLY | O_NONBLOCK);
    struct stat status {};
    if (!m_source.file || fstat(m_source.file.Get(), &status) != 0) {
        return ErrnoResult();
    }
    m_source.size = status.st_size;
    m_sumIsDue = CGzipCheck::AppliesTo(m_source);
    return S_ISREG(status.st_mode) ? DetectPacking(m_source, m_packing) : kNoArchive;
}

HRESULT CArchiveFile::Find(size_t ordinal, const Member*& member)
{
    if (ordinal >= m_members.Count()) {
        // A member is recorded once it has been passed, so learning about member 0 takes a move to
        // position 1.
        if (const HRESULT hr = MoveTo(ordinal + 1, false); hr != S_OK) {
            return hr;
        }
    }
    member = &m_members[ordinal];
    return S_OK;
}

HRESULT CArchiveFile::List(size_t ordinal, const Member*& member)
{
    // Only a pass that starts with nothing learnt can be summed while it lists. Otherwise
    // `CheckSum` reads the file separately.
    if (m_sumIsDue && !m_reader && !m_end && m_members.Count() == 0) {
        m_reader.emplace(m_source, m_packing, &m_gzip.emplace(m_source));
    }
    const HRESULT hr = Find(ordinal, member);
    return hr == S_FALSE && m_sumIsDue ? CheckSum() : hr;
}

/// Takes a pass of its own when the listing came after other requests, or after a cancel.
HRESULT CArchiveFile::CheckSum()
{
    // The reader may be reading through `m_gzip`, so it must go before that is replaced or reset.
    DropReader();
    if (!m_gzip || !m_gzip->IsSound()) {
        m_gzip.emplace(m_source);
    }
    const HRESULT hr = m_gzip->Finish();
    m_gzip.reset();
    // A cancel or another passing failure leaves the sum due, and the next listing tries again.
    m_sumIsDue = FAILED(hr) && !IsLasting(hr);
    if (m_end && IsLasting(hr)) {
        // From now on `Find` itself reports the damage beyond the last member, where it used to
        // return S_FALSE.
        m_end->result = hr;
    }
    return FAILED(hr) ? hr : S_FALSE;
}

HRESULT CArchiveFile::Extract(size_t ordinal, const Target& target)
{
    const Member* known = ordinal < m_members.Count() ? &m_members[ordinal] : nullptr;
    if (known && FAILED(known->failure)) {
        return known->failure;
    }

    CTargetFile file;
    HRESULT hr = file.Create(target.folder + '/' + target.name);
    if (SUCCEEDED(hr) && known && known->lackedRoom) {
        // On a full disk every member is asked for twice, which must not cost a pass each.
        hr = file.CheckRoom(known->size.value_or(0));
    }
    if (FAILED(hr)) {
        return hr;
    }

    if (const CSpool::Entry* kept = m_spool.Find(ordinal)) {
        hr = file.Content().CopyFrom(kept->region, kept->size, m_source.isCancelled);
    } else {
        // Counts as a return only if it costs a new pass. After member 5 the position is 6, so
        // asking for 2 is a return; asking for 8 is not.
        if (known && ordinal < m_furthestExtracted && (!m_reader || ordinal < m_position)) {
            NoteReturn(ordinal, target.folder);
        }
        hr = Unpack(ordinal, file.Content());
    }
    if (SUCCEEDED(hr)) {
        file.Keep();
    }
    return hr;
}

HRESULT CArchiveFile::Unpack(size_t ordinal, const Region& target)
{
    m_furthestExtracted = std::max(m_furthestExtracted, ordinal + 1);
    Member member;
    // `MoveTo` accepts the end's own ordinal as a position, so without this test a whole pass
    // would be spent on meeting a known end again.
    HRESULT hr = m_end && ordinal >= m_end->ordinal ? m_end->result : MoveTo(ordinal, true);
    if (hr == S_OK) {
        hr = ReadHeader(member);
    }
    if (hr != S_OK) {
        DropReader();
        return hr == S_FALSE ? kNoSuchMember : hr;
    }

    const int64_t earlierBreak = m_lastBreak;
    hr = UnpackCurrent(member, target);
    if (SUCCEEDED(hr)) {
        KeepCopy(ordinal, target);
        // The second member in a row to break at one place suggests shared damage. If member 4
        // ends its pass at 9000 and then 5 does too, the search starts from 5.
        LookAhead();
    } else if (hr == kDamaged && !m_reader && m_lastBreak == earlierBreak) {
        MarkSharedDamage(ordinal);
    }
    return hr;
}

/// The library caches many open archives, and a pass holds megabytes: it ends with the last member.
void CArchiveFile::LookAhead()
{
    if (Member next; ReadHeader(next) == S_OK) {
        m_nextHeader = std::move(next);
    } else {
        DropReader();
    }
}

/// In a solid archive one flaw takes the rest of its stream with it. Finding that out member by
/// member would unpack the stream's start for each, so this looks ahead in growing steps.
void CArchiveFile::MarkSharedDamage(size_t last)
{
    // From 5 the probes are 6, 8, 12, 20. When 8 breaks at the same place, 7 is marked along with
    // it, unless it is empty and so has nothing to lose. Members after the last matching probe
    // stay unmarked and are tried on their own.
    for (size_t step = 1; BreaksAtTheSamePlace(last + step); last += step, step *= 2) {
        for (size_t ordinal = last + 1; ordinal < last + step; ++ordinal) {
            if (Member& member = m_members[ordinal]; member.size != 0) {
                member.failure = kDamaged;
            }
        }
        m_members[last + step].failure = kDamaged;
    }
}

bool CArchiveFile::BreaksAtTheSamePlace(size_t ordinal)
{
    Member member;
    bool same = false;
    if (MoveTo(ordinal, false) == S_OK && ReadHeader(member) == S_OK) {
        // Unpacks without a target, just to see where it breaks. The place has to be read before
        // the reader is dropped.
        same = m_reader->Unpack(member, nullptr) == kDamaged && m_reader->Place() == m_lastBreak;
        Advance(member);
    }
    DropReader();
    return same;
}

HRESULT CArchiveFile::MoveTo(size_t ordinal, bool mayKeep)
{
    // With three members the end is at 3: position 3 can be reached, but 4, which means passing a
    // fourth member, cannot.
    if (m_end && ordinal > m_end->ordinal) {
        return m_end->result;
    }
    if (ordinal < m_position) {
        DropReader();
    }
    while (m_position < ordinal) {
        const HRESULT hr = PassMember(mayKeep);
        if (hr == S_OK) {
            // If a kept member broke the pass, the position is 0 again. The loop starts over and
            // only skips, so that further damaged members cannot break it again.
            mayKeep = mayKeep && m_reader;
            continue;
        }
        const size_t position = m_position;
        const bool onlySkipped = !m_reader->HasUnpacked();
        DropReader();
        if (FAILED(hr) && !IsLasting(hr)) {
            return hr;
        }
        // A lasting failure counts as the archive's end only if the pass had done nothing but
        // skip. Otherwise a second pass, without keeping, has to confirm it.
        if (hr == S_FALSE || onlySkipped) {
            m_end = {position, hr};
            return hr;
        }
        mayKeep = false;
    }
    return S_OK;
}

HRESULT CArchiveFile::PassMember(bool mayKeep)
{
    Member member;
    if (const HRESULT hr = ReadHeader(member); hr != S_OK) {
        return hr;
    }
    const size_t ordinal = m_position;
    if (const auto place = mayKeep ? PlaceToKeep(ordinal, member) : std::nullopt) {
        const HRESULT hr = UnpackCurrent(member, *place);
        if (SUCCEEDED(hr)) {
            m_spool.Add(ordinal, *m_members[ordinal].size);
        } else if (m_members[ordinal].lackedRoom) {
            m_spool.Close();
        }
        // Failing to keep a copy does not fail the request that is merely passing by.
        return S_OK;
    }
    // A member that cannot be skipped is not advanced over, so its own ordinal becomes the end.
    const HRESULT hr = m_reader->Skip(member);
    if (SUCCEEDED(hr)) {
        Advance(member);
    }
    return hr;
}

HRESULT CArchiveFile::ReadHeader(Member& member)
{
    if (m_nextHeader) {
        // The reader is already past this header, so it must be handed out exactly once; a plain
        // move would leave the optional filled.
        member = *std::exchange(m_nextHeader, std::nullopt);
        return S_OK;
    }
    if (!m_reader) {
        m_reader.emplace(m_source, m_packing);
    }
    const HRESULT hr = m_reader->Next(member);
    if (hr == S_OK && m_position < m_members.Count()) {
        // Carries over what earlier passes learnt, so that known damage is not unpacked again.
        member.size = member.size ? member.size : m_members[m_position].size;
        member.failure = m_members[m_position].failure;
    }
    return hr;
}

HRESULT CArchiveFile::UnpackCurrent(Member& member, const Region& target)
{
    HRESULT hr = member.failure;
    if (SUCCEEDED(hr)) {
        hr = m_reader->Unpack(member, &target);
    } else {
        m_reader->Skip(member);
    }

    // `Advance` moves the position on and may empty `member`, so the outcome is noted through the
    // saved ordinal.
    const size_t ordinal = m_position;
    Advance(member);
    if (IsLasting(hr)) {
        m_members[ordinal].failure = hr;
    } else if (FAILED(hr) && hr != kCancelled) {
        m_members[ordinal].lackedRoom = true;
    }
    if (!m_reader->IsSound()) {
        m_lastBreak = m_reader->Place();
        DropReader();
    }
    return hr;
}

void CArchiveFile::Advance(Member& member)
{
    // Later passes cross members that are already listed; only the first to reach one adds it.
    if (m_position++ == m_members.Count()) {
        m_members.Add(std::move(member));
    }
}

void CArchiveFile::DropReader()
{
    m_reader.reset();
    m_nextHeader.reset();
    m_position = 0;
}

void CArchiveFile::NoteReturn(size_t ordinal, const std::string& folder)
{
    m_spool.Open(folder);
    // Equal suffixes count separately, so three returns for the same kind also switch to keeping
    // everything.
    if (m_keptSuffixes.size() < kReturnsUntilAllAreKept) {
        m_keptSuffixes.emplace_back(SuffixOf(m_members[ordinal].path));
    }
}

std::optional<Region> CArchiveFile::PlaceToKeep(size_t ordinal, const Member& member)
{
    const bool wanted = m_keptSuffixes.size() == kReturnsUntilAllAreKept ||
                        std::ranges::count(m_keptSuffixes, SuffixOf(member.path)) != 0;
    if (!wanted || !member.size || FAILED(member.failure) || m_spool.Find(ordinal)) {
        return std::nullopt;
    }
    return m_spool.MakeRoom(*member.size);
}

/// A nested archive that does not open is asked for a second time, to be searched as bytes.
void CArchiveFile::KeepCopy(size_t ordinal, const Region& content)
{
    const Member& member = m_members[ordinal];
    const auto place = PlaceToKeep(ordinal, member);
    // The member is already extracted, so a failed copy is ignored. Adding it only after a full
    // copy keeps partial content out of the spool.
    if (place && SUCCEEDED(place->CopyFrom(content, *member.size, m_source.isCancelled))) {
        m_spool.Add(ordinal, *member.size);
    }
}

}  // namespace pathmoor::archives
