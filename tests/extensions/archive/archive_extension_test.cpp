/*
 * Tests the archive extension directly, through COpenedArchive, which opens packed bytes and then
 * lists or extracts members by number. Many tests extract from a second object that has listed
 * nothing, because a number has to mean the same member there. Cost is measured in bytes that the
 * process reads and writes, not in time, so the bounds do not depend on the speed of the machine.
 * Damage, cancelling and lack of room are checked for the error they give and for what remains
 * readable afterwards.
 */
#include <malloc.h>

#include <filesystem>
#include <fstream>
#include <random>

#include <gmock/gmock.h>

#include "extensions/archive/opened_archive.h"
#include "extensions/archive/pack.h"
#include "platform/com_values.h"
#include "platform/posix/names.h"
#include "platform/posix/unix_time.h"

namespace pathmoor::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// The one result expected for damaged data, whatever the format and wherever the damage lies.
constexpr HRESULT kDamaged = HRESULT_FROM_WIN32(ERROR_INVALID_DATA);

/// The bytes that this process has read ("rchar:") or written ("wchar:") so far.
size_t Transferred(std::string_view direction)
{
    std::ifstream counters("/proc/self/io");
    size_t count = 0;
    for (std::string name; counters >> name >> count && name != direction;) {
    }
    return count;
}

/// How many times over `work` reads a file of that size.
size_t CountPasses(size_t fileSize, const std::function<void()>& work)
{
    const size_t before = Transferred("rchar:");
    work();
    return (Transferred("rchar:") - before) / fileSize;
}

// Changes each occurrence, as a zip holds a name both in front of the member and in its directory.
// `to` must not contain `from`, since the search goes on at the replaced place. Callers pass texts
// of equal length, so offsets inside the archive stay valid. A failed ASSERT leaves only this
// helper, not the test.
void Replace(std::string& bytes, std::string_view from, std::string_view to)
{
    ASSERT_NE(bytes.find(from), std::string::npos);
    for (size_t at = 0; (at = bytes.find(from, at)) != std::string::npos;) {
        bytes.replace(at, from.size(), to);
    }
}

TEST(Archive, EveryFormatListsItsFilesAndAnotherObjectExtractsThem)
{
    const std::map<std::wstring, std::string> files = {
        {L"docs\\Größe 日本.txt", "one"}, {L"empty", ""}, {L"large", Noise(300'000, 1)}};
    for (const char* name : {"a.zip", "a.7z", "a.iso", "a.cpio", "a.cpio.gz", "a.tar", "a.tgz",
                             "a.tar.bz2", "a.tar.xz", "a.tar.zst"}) {
        SCOPED_TRACE(name);
        // The folder and the link come first and are not listed, yet the three files have the
        // numbers 0 to 2: only listed members are counted.
        std::vector<PackedEntry> entries = {{"docs", "", PackedEntry::kFolder},
                                            {"link", "/etc/passwd", PackedEntry::kSymbolicLink}};
        for (const auto& [path, content] : files) {
            entries.push_back({ToNativePath(path), content});
        }
        const std::string bytes = Pack(name, entries);
        COpenedArchive lister(name, bytes);
        const auto members = lister.List();
        EXPECT_EQ(lister.listResult, S_FALSE);
        ASSERT_EQ(members.size(), files.size());

        // Asked out of order, without a listing, and with 7, which does not exist and must fail
        // without harm to the others.
        const auto outcomes = COpenedArchive(name, bytes).ExtractBatch({2, 7, 0, 1});
        EXPECT_EQ(outcomes.at(7), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
        for (const ListedMember& member : members) {
            const std::string& content = files.at(member.path);
            EXPECT_EQ(member.size, content.size());
            EXPECT_EQ(member.modified,
                      FileTimeToLocalDate(posix::UnixTimeToFileTime(kPackedTime, 0)));
            // Looked up by the member's key, because formats may store the files in another order
            // than they were packed.
            EXPECT_EQ(outcomes.at(std::stoul(member.key)), content);
            EXPECT_EQ(lister.Extract(std::stoul(member.key)), content);
        }
    }
}

TEST(Archive, CabAndRarAreListedAndExtracted)
{
    const std::vector<PackedEntry> entries = {{"docs\\a.txt", "one"}, {"b", Noise(3000, 1)}};
    for (const std::string& bytes : {StoreAsCab(entries), StoreAsRar(entries)}) {
        // The first four bytes are the format's signature, enough to tell the two apart in a
        // failure.
        SCOPED_TRACE(bytes.substr(0, 4));
        COpenedArchive archive("a", bytes);
        EXPECT_THAT(archive.ListPaths(), ElementsAre(L"docs\\a.txt", L"b"));
        EXPECT_EQ(archive.listResult, S_FALSE);
        // The second member is taken first, so the next call has to go back.
        EXPECT_EQ(archive.Extract(1), entries[1].content);
        EXPECT_EQ(archive.Extract(0), entries[0].content);
    }
}

TEST(Archive, AKeyIsDescribedWithoutAListing)
{
    // Both members have the same name, so only the number can tell them apart; number 1 is the one
    // with two bytes.
    COpenedArchive archive("a.tgz", Pack("a.tgz", {{"same", "1"}, {"same", "22"}}));
    const auto info = archive.extension.As<IExtCompositeItemInfo>();
    Bstr path;
    double size = 0;
    DATE date = 0;
    ASSERT_EQ(info->GetInfoForKey(Bstr(L"1").Get(), path.Put(), &size, &date, &date, &date), S_OK);
    EXPECT_EQ(path.Text(), L"same");
    EXPECT_EQ(size, 2);
    // Past the last member, not a plain number, or 2^64 - 1, the largest unsigned 64-bit value:
    // each has to be refused, not wrapped round to a member that exists.
    for (const wchar_t* key : {L"2", L"", L"-1", L"same", L"18446744073709551615"}) {
        EXPECT_LT(info->GetInfoForKey(Bstr(key).Get(), path.Put(), &size, &date, &date, &date), 0);
    }
}

TEST(Archive, ACompressedFileIsOneMemberNamedAfterIt)
{
    // The third begins with zeros like an empty tar, whose end is marked by zero blocks of 512
    // bytes, but has text behind them. The last is an archive itself and has to come out as one
    // member, not opened on the way.
    const std::string contents[] = {"text\n", "", std::string(2000, '\0') + "not a tar",
                                    Pack("a.zip", {{"inner", "x"}})};
    for (const std::string suffix : {".gz", ".bz2", ".xz", ".zst"}) {
        for (const std::string& content : contents) {
            SCOPED_TRACE(suffix + " of " + std::to_string(content.size()));
            COpenedArchive archive("logs/day.log" + suffix, Pack(suffix, {{"stored", content}}));
            const auto members = archive.List();
            ASSERT_EQ(members.size(), 1);
            // Folder and suffix are cut off: "logs/day.log.gz" gives "day.log". The name stored in
            // the file is not used.
            EXPECT_EQ(members[0].path, L"day.log");
            EXPECT_EQ(members[0].size, content.size());
            EXPECT_EQ(archive.Extract(0), content);
        }
    }
}

TEST(Archive, OnlyContentDecidesWhatOpens)
{
    // Some of these begin like a format, such as "BZh" for bzip2 or "070701" for cpio, with
    // nothing valid behind it. An archive's name does not help them.
    for (const std::string& bytes :
         {std::string(), std::string("plain text\n"), std::string("#mtree\na type=file\n"),
          std::string("BZh, it begins\n"), std::string(2000, '\0') + "text",
          "070701" + Noise(9, 1)}) {
        for (const char* name : {"a.zip", "a.gz", "a.tar"}) {
            EXPECT_LT(COpenedArchive(name, bytes).openResult, 0) << name << ": " << bytes;
        }
    }
    for (const char* format : {"a.zip", "a.tar", "a.7z", "a.cpio"}) {
        // The reverse case: a wrong name does not hinder real archives. One without members opens
        // and lists as complete.
        COpenedArchive empty("misnamed.rar", Pack(format, {}));
        EXPECT_THAT(empty.List(), IsEmpty());
        EXPECT_EQ(empty.listResult, S_FALSE) << format;
    }
}

TEST(Archive, PathsHaveSingleSeparatorsAndKeepOddBytes)
{
    const std::string odd = "b\\c:\t\xE9.";
    COpenedArchive archive("a.tar", Pack("a.tar", {{"./a//b"},
                                                   {"/etc/passwd"},
                                                   {"hard", "a/b", PackedEntry::kHardLink},
                                                   {"../x"},
                                                   {"a/" + odd},
                                                   {"."}}));
    // Leading "./" and "/" go and doubled separators become one, while ".." stays. The hard link
    // is not listed, and a path of which nothing is left is called "unnamed".
    EXPECT_THAT(archive.ListPaths(), ElementsAre(L"a\\b", L"etc\\passwd", L"..\\x",
                                                 L"a\\" + ToWindowsName(odd), L"unnamed"));
}

TEST(Archive, ANameThatDoesNotConvertLosesNoMember)
{
    // The first name is marked as UTF-8, and the second is not.
    std::string bytes = Pack("a.zip", {{"é-marked", "1"}, {"XX-legacy", "2"}});
    // The mark as UTF-8 stays in the zip, but the bytes are no longer valid UTF-8. Both texts take
    // up the same number of bytes, so the zip's offsets still hold.
    Replace(bytes, "é-marked", "\xFF\xFE-marked");
    Replace(bytes, "XX-legacy", "\x84\x94-legacy");
    COpenedArchive archive("a.zip", bytes);
    // What the first name turns into is left open; what counts is that the member is there and can
    // be extracted.
    EXPECT_THAT(archive.ListPaths(), ElementsAre(testing::_, ToWindowsName("\x84\x94-legacy")));
    EXPECT_EQ(archive.Extract(0), std::string("1"));
    // A locale set for reading names must be undone, or it would stay with the calling thread.
    EXPECT_EQ(uselocale(nullptr), LC_GLOBAL_LOCALE);
}

TEST(Archive, ATargetIsPrivateAndReplacesNothing)
{
    namespace fs = std::filesystem;
    COpenedArchive archive("a.tar", Pack("a.tar", {{"../escaped", "new"}}));
    const auto extractTo = [&](const wchar_t* name) {
        return archive.extension->ExtractFile(
            Bstr(L"0").Get(), Bstr(archive.tree.Path(L"out")).Get(), Bstr(name).Get());
    };
    const fs::path out = ToNativePath(archive.tree.Path(L"out"));
    // Points at "behind" in the tree's root, which does not exist. Creating a file through the
    // link would make it appear there.
    fs::create_symlink("../behind", out / "link");

    EXPECT_LT(extractTo(L"link"), 0);
    EXPECT_EQ(extractTo(L"file"), S_OK);
    // Readable and writable by its owner alone, whatever the archive says about the member.
    EXPECT_EQ(fs::status(out / "file").permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_THAT(ListFolder(archive.tree.Path(L"out")), ElementsAre(L"file", L"link"));
    // Neither "behind" nor "escaped" is there: the link was not followed, and the member's own
    // path took no part in choosing the target.
    EXPECT_THAT(ListFolder(archive.tree.Root()), ElementsAre(L"copy.tmp", L"out"));
}

TEST(Archive, BlocksAreRunsBoundedInCountAndBytes)
{
    auto entries = NoisyEntries(1000, 1);
    // Six members of 5 MiB behind a thousand tiny ones: the first part meets the bound on the
    // count, the second the bound on the bytes.
    entries.insert(entries.end(), 6, {"large", std::string(5 << 20, 'x')});
    const auto members = COpenedArchive("a.tar.zst", Pack("a.tar.zst", entries)).List();
    std::map<LONG, size_t> counts;
    for (const ListedMember& member : members) {
        ++counts[member.block];
    }
    // Block numbers never fall along the list, so a block is an unbroken run of members.
    EXPECT_TRUE(std::ranges::is_sorted(members, {}, &ListedMember::block));
    EXPECT_THAT(counts[0], testing::AllOf(testing::Ge(100), testing::Le(500)));
    // Member 1003 is the fourth of the large ones. Its block has two members, 10 MiB; a third
    // would make 15 MiB.
    EXPECT_EQ(counts[members[1003].block], 2);
}

// Bounds the reading done for 400 members of 4000 bytes in different orders of request. The
// formats differ in how a member is reached: a tar.gz is one stream, a 7z packs members together,
// and a zip can be entered at each member.
class ArchiveTime : public testing::TestWithParam<const char*> {
protected:
    static constexpr size_t kCount = 400;
    const std::vector<PackedEntry> m_entries = NoisyEntries(kCount, 4000);
    const std::string m_bytes = Pack(GetParam(), m_entries);

    /// Reading the extracted files back counts as about two passes, and so does each copy.
    size_t PassesFor(const std::vector<size_t>& ordinals, size_t batchSize)
    {
        COpenedArchive archive(GetParam(), m_bytes);
        const size_t passes = CountPasses(m_bytes.size(), [&] {
            // The number of ordinals must be a multiple of batchSize, or `at` would step past the
            // end. The tests use 20 and 1 for 400.
            for (auto at = ordinals.begin(); at != ordinals.end(); at += batchSize) {
                for (const auto& [ordinal, outcome] : archive.ExtractBatch({at, at + batchSize})) {
                    ASSERT_EQ(outcome, m_entries[ordinal].content) << ordinal;
                }
            }
        });
        // ExtractBatch has read the files back by now, so whatever is left in the folder is a
        // leftover.
        EXPECT_THAT(ListFolder(archive.tree.Path(L"out")), IsEmpty());
        return passes;
    }
};

INSTANTIATE_TEST_SUITE_P(, ArchiveTime, testing::Values("a.tar.gz", "a.7z", "a.zip"));

TEST_P(ArchiveTime, BatchesInTurnTakeOnePassAndKeepNothingAside)
{
    auto ordinals = Ordinals(0, kCount);
    // Turns each group of 20 round while the groups themselves stay in order: 19 to 0, then 39 to
    // 20. One pass suffices if a batch is served in the order of the archive and not in that of
    // the request.
    for (auto at = ordinals.begin(); at != ordinals.end(); at += 20) {
        std::reverse(at, at + 20);
    }
    const size_t written = Transferred("wchar:");
    EXPECT_LE(PassesFor(ordinals, 20), 3);
    // Allows for the archive once and 4400 bytes for each member of 4000. A second copy of the
    // contents, 1.6 MB more, would not fit.
    EXPECT_LT(Transferred("wchar:") - written, m_bytes.size() + kCount * 4400);
}

TEST_P(ArchiveTime, SingleRequestsInAnyOrderTakeAFewPasses)
{
    auto ordinals = Ordinals(0, kCount);
    std::ranges::reverse(ordinals);
    // Decoding from the start for each request would read 1/400 + 2/400 + ... + 400/400 of the
    // archive, about 200 passes. The bound of 8 therefore requires that contents passed on the way
    // are kept.
    EXPECT_LE(PassesFor(ordinals, 1), 8) << "backwards";

    std::ranges::shuffle(ordinals, std::mt19937(1));
    EXPECT_LE(PassesFor(ordinals, 1), 8) << "shuffled";

    // Halving gives 0, 0, 1, 1 and so on up to 199, so each member is asked for again straight
    // after it was delivered.
    std::ranges::for_each(ordinals = Ordinals(0, kCount), [](size_t& ordinal) { ordinal /= 2; });
    EXPECT_LE(PassesFor(ordinals, 1), 8) << "each twice";
}

TEST_P(ArchiveTime, WhatIsKeptAsideMayBeLessThanTheArchive)
{
    auto ordinals = Ordinals(0, kCount);
    std::ranges::reverse(ordinals);
    // No file may grow beyond the size of the archive while this object lives. Keeping members
    // aside has to cope with that, for which two more passes are allowed than without the limit.
    const CFileSizeLimit limit(m_bytes.size());
    EXPECT_LE(PassesFor(ordinals, 1), 10);
}

TEST(Archive, TheDecoderIsFreedWithTheLastMember)
{
    // Adds up blocks from the heap and blocks that were mapped on their own, since the C library
    // maps large ones such as a decoder's buffers.
    const auto allocated = [] { return mallinfo2().uordblks + mallinfo2().hblkhd; };
    COpenedArchive archive("a.tar.xz", Pack("a.tar.xz", NoisyEntries(2, 10)));
    const size_t before = allocated();
    archive.ExtractBatch({0, 1});
    // The archive is still open here, so the memory has to go when the last member is done, not
    // when the object is destroyed.
    EXPECT_LT(allocated(), before + (1 << 20));
}

TEST(Archive, AnEncryptedMemberIsListedAndFailsAsSuch)
{
    for (const char* options : {"encryption=zipcrypt", "encryption=aes256"}) {
        const std::string bytes = Pack("a.zip", NoisyEntries(2, 100), options);
        COpenedArchive archive("a.zip", bytes);
        // These zips encrypt the content but not the names, so the listing is complete; only
        // extraction fails, with an error that differs from damage.
        EXPECT_THAT(archive.ListPaths(), ElementsAre(L"0.txt", L"1.txt"));
        EXPECT_EQ(archive.listResult, S_FALSE);
        EXPECT_EQ(COpenedArchive("a.zip", bytes).Extract(1),
                  HRESULT_FROM_WIN32(ERROR_FILE_ENCRYPTED));
    }
}

TEST(Archive, ADamagedMemberFailsAlone)
{
    const auto entries = NoisyEntries(3, 50'000);
    for (const char* options : {"compression=store", "compression=deflate"}) {
        std::string bytes = Pack("a.zip", entries, options);
        // The first occurrence of the name is in the header in front of the member, so 40 bytes
        // further on lies its content. In the stored variant the bytes stay readable and only the
        // checksum gives the damage away.
        bytes.replace(bytes.find("1.txt") + 40, 100, 100, '\xFF');
        EXPECT_THAT(COpenedArchive("a.zip", bytes).ExtractBatch({0, 1, 2}),
                    ElementsAre(std::pair(0, Extracted(entries[0].content)),
                                std::pair(1, Extracted(kDamaged)),
                                std::pair(2, Extracted(entries[2].content))));
    }
}

TEST(Archive, DamageInASolidArchiveIsNotMetAgainForEachMember)
{
    const auto entries = NoisyEntries(600, 2000);
    std::string bytes = Pack("a.7z", entries);
    // The middle falls near member 300. Member 200 is well before it, and from 350 on nothing can
    // be decoded.
    bytes.replace(bytes.size() / 2, 100, 100, '\xFF');
    COpenedArchive archive("a.7z", bytes);
    const size_t passes = CountPasses(bytes.size(), [&] {
        const auto outcomes = archive.ExtractBatch(Ordinals(0, entries.size()));
        EXPECT_EQ(outcomes.at(200), entries[200].content);
        for (size_t ordinal = 350; ordinal < entries.size(); ++ordinal) {
            EXPECT_EQ(outcomes.at(ordinal), kDamaged);
            // Decoding up to the damage for each of these 250 requests would read half the archive
            // each time, about 125 passes against the 30 allowed. The failure has to be
            // remembered.
            EXPECT_EQ(archive.Extract(ordinal), kDamaged);
        }
    });
    EXPECT_LE(passes, 30);
}

TEST(Archive, AMemberOfASolidArchiveMayStartAtARoundOffset)
{
    const auto entries = NoisyEntries(3, 64 << 10);
    // Member 2 starts at 131,072, twice 64 KiB, in the unpacked stream, where an offset can
    // coincide with the edge of a buffer.
    EXPECT_EQ(COpenedArchive("a.7z", Pack("a.7z", entries)).Extract(2), entries[2].content);
}

TEST(Archive, AListingThatBreaksOffFailsAfterTheWholeMembers)
{
    const auto entries = NoisyEntries(3, 400'000);
    for (const char* name : {"a.tar", "a.tar.gz", "a.tar.xz", "a.cpio", "a.zip"}) {
        SCOPED_TRACE(name);
        std::string bytes = Pack(name, entries);
        // Half of three equal members ends inside the second. A zip also loses the directory at
        // its end and has to be listed from the headers in front of its members.
        bytes.resize(bytes.size() / 2);
        COpenedArchive archive(name, bytes);
        EXPECT_THAT(archive.ListPaths(), ElementsAre(L"0.txt"));
        EXPECT_EQ(archive.listResult, kDamaged);
        EXPECT_EQ(archive.Extract(0), entries[0].content);
        // Asked of a fresh object, so the error must come from the extraction and not from an
        // earlier listing.
        EXPECT_EQ(COpenedArchive(name, bytes).Extract(1), kDamaged);
    }
    // Here not even the first member is whole: a 7z describes its members at its end, and the
    // others are cut inside the only one.
    for (const char* name : {"a.7z", "a.gz", "a.tar.gz"}) {
        COpenedArchive archive(name, Pack(name, {entries[0]}).substr(0, 1000));
        EXPECT_THAT(archive.List(), IsEmpty());
        EXPECT_EQ(archive.listResult, kDamaged) << name;
    }
}

TEST(Archive, AWrongGzipTrailerFailsTheListingAfterAllMembers)
{
    const auto gzip = [](const std::string& content) {
        // Level 0 stores the content unpacked, so a test can find the needle in the bytes and
        // change it without upsetting the stream.
        return Pack(".gz", {{"a", content}}, "compression-level=0");
    };
    const auto withLength = [](std::string bytes, char change) {
        // The last four bytes are the length, lowest byte first. This is the second of them, so a
        // change of 1 puts the length off by 256.
        bytes[bytes.size() - 3] = static_cast<char>(bytes[bytes.size() - 3] + change);
        return bytes;
    };
    const std::string text = "needle" + Noise(200'000, 1);
    const std::string zeros(100'000, '\0');

    // The tar ends long before the stream does.
    for (const std::string& content : {text, Pack(".tar", {{"a", text}}) + zeros}) {
        const std::string sound = gzip(content);
        std::string flipped = sound;
        // Content of the same length with the old checksum: only the CRC can tell.
        Replace(flipped, "needle", "neddle");
        const struct {
            const char* name;
            std::string bytes;
            HRESULT result;
        } cases[] = {
            {"sound", sound, S_FALSE},
            {"padded", sound + zeros, S_FALSE},
            {"garbage like a trailer", sound + "junk" + sound.substr(sound.size() - 4), S_FALSE},
            {"two streams", gzip(content.substr(0, 999)) + gzip(content.substr(999)), S_FALSE},
            {"empty streams around", gzip("") + sound + gzip(""), S_FALSE},
            {"packed twice", Pack(".gz", {{"a", sound}}), S_FALSE},
            {"flipped", flipped, kDamaged},
            {"flipped and padded", flipped + zeros, kDamaged},
            {"flipped behind an empty stream", gzip("") + flipped, kDamaged},
            {"too short", withLength(sound, 1), kDamaged},
            {"too long", withLength(sound, -1), kDamaged},
        };
        for (const auto& [name, bytes, result] : cases) {
            SCOPED_TRACE(name);
            COpenedArchive listedFirst("a.gz", bytes);
            listedFirst.List();
            // The two objects reach the trailer by different routes, one by listing and one by
            // extracting. Both have to end with the same verdict.
            COpenedArchive extractedFirst("a.gz", bytes);
            EXPECT_EQ(extractedFirst.Extract(0).content.size(), text.size());
            for (COpenedArchive* archive : {&listedFirst, &extractedFirst}) {
                EXPECT_EQ(archive->List().size(), 1);
                EXPECT_EQ(archive->listResult, result);
                // A wrong trailer condemns the listing but does not withhold the content, which
                // still comes out at full length.
                EXPECT_EQ(archive->Extract(0).content.size(), text.size());
            }
        }
    }
}

TEST(Archive, AGzipFileIsListedInOnePassWithTheTimeInItsHeader)
{
    std::string bytes = Pack(".gz", {{"a", Noise(300'000, 1)}});
    // Bytes 4 to 7 of a gzip header are the time of change in Unix seconds, lowest byte first.
    bytes.replace(4, 4, LittleEndian(kPackedTime, 4));
    COpenedArchive archive("a.gz", bytes);
    // The unpacked size and the check of the trailer both need the whole stream, and one reading
    // has to serve for both.
    EXPECT_EQ(CountPasses(bytes.size(), [&] { archive.List(); }), 1);
    EXPECT_EQ(archive.List().at(0).modified,
              FileTimeToLocalDate(posix::UnixTimeToFileTime(kPackedTime, 0)));
}

TEST(Archive, MembersBehindADamagedHeaderAreListedBeforeTheFailure)
{
    std::string bytes = Pack("a.tar", NoisyEntries(3, 2000));
    // The header's checksum no longer fits its name, so that member is dropped and the reading
    // goes on with the next header.
    Replace(bytes, "1.txt", "wrong");
    COpenedArchive archive("a.tar", bytes);
    EXPECT_THAT(archive.ListPaths(), ElementsAre(L"0.txt", L"2.txt"));
    EXPECT_EQ(archive.listResult, kDamaged);
    // Numbers go by the members that are listed, so 1 is now "2.txt".
    EXPECT_EQ(archive.Extract(1), Noise(2000, 2));
}

TEST(Archive, AMemberThatDoesNotFitFailsAloneUntilThereIsRoom)
{
    const std::string large = Noise(500'000, 1);
    const std::string bytes = Pack("a.tgz", {{"large", large}, {"small", "fits"}});
    COpenedArchive archive("a.tgz", bytes);
    {
        const CFileSizeLimit limit(400'000);
        const auto outcomes = archive.ExtractBatch({0, 1});
        EXPECT_EQ(outcomes.at(0), HRESULT_FROM_WIN32(ERROR_FILE_TOO_LARGE));
        EXPECT_EQ(outcomes.at(1), std::string("fits"));
        // Measured in quarters of the archive: a repeated request has to fail having read less
        // than one, not after unpacking the member once more.
        EXPECT_EQ(CountPasses(bytes.size() / 4, [&] { EXPECT_LT(archive.Extract(0).result, 0); }),
                  0);
    }
    // The limit has ended with its block. The earlier refusal must not stick, as the member fits
    // now.
    EXPECT_EQ(archive.Extract(0), large);
}

TEST(Archive, ACancelIsSeenInsideAMemberThatIsUnpackedOrSkipped)
{
    const std::vector<PackedEntry> entries = {{"huge", std::string(8 << 20, 'x')}, {"a", "last"}};
    for (const char* name : {"a.tar.bz2", "a.zip", "a.7z"}) {
        SCOPED_TRACE(name);
        COpenedArchive archive(name, Pack(name, entries));
        int questions = 0;
        // Says yes from the 21st question on, so the first member of 8 MiB has to ask repeatedly
        // while it is being unpacked.
        archive.isCancelled = [&] { return ++questions > 20; };
        for (const auto& [ordinal, outcome] : archive.ExtractBatch({0, 1})) {
            EXPECT_EQ(outcome, E_ABORT) << ordinal;
        }
        if (name == std::string_view("a.tar.bz2")) {
            questions = 0;
            // In a tar.bz2 the large member must be decoded to get to the small one, so skipping
            // has to ask as well. The count starts again at 0 to let the skipping begin.
            EXPECT_EQ(archive.Extract(1), E_ABORT);
        }
        archive.isCancelled = [] { return false; };
        // The same object goes on working: a cancel ends the request, not the archive.
        EXPECT_EQ(archive.Extract(1), std::string("last"));
    }
}

TEST(Archive, SeededCorruptionGivesErrorsAndLeavesNothing)
{
    // Tar and cpio keep no checksum of their content, so damage to it passes unseen; damage that
    // costs a member does not.
    const std::pair<const char*, bool> formats[] = {
        {"a.zip", true}, {"a.7z", true}, {"a.tar", false}, {"a.tar.gz", true}, {"a.cpio", false}};
    const std::vector<PackedEntry> entries = NoisyEntries(4, 300);
    for (const auto& [name, checksContent] : formats) {
        const std::string sound = Pack(name, entries);
        for (unsigned seed = 0; seed < 100; ++seed) {
            SCOPED_TRACE(name + (" with seed " + std::to_string(seed)));
            std::mt19937 random(seed);
            std::string bytes = sound;
            // One to four bytes change, depending on the seed. A random byte can equal the one it
            // replaces, so an archive may stay whole, which is why an intact outcome is accepted
            // too.
            for (unsigned flaws = 1 + seed % 4; flaws != 0; --flaws) {
                bytes[random() % bytes.size()] = static_cast<char>(random());
            }
            COpenedArchive archive(name, bytes);
            bool failed = FAILED(archive.openResult);
            bool intact = !failed;
            // Gathers over all requests whether one has failed and whether each content was right.
            // Where the format has no checksum of its content, a changed content does not count
            // against it.
            const auto check = [&](size_t ordinal, const Extracted& outcome) {
                failed = failed || FAILED(outcome.result);
                intact = intact && (!checksContent || (ordinal < entries.size() &&
                                                       outcome == entries[ordinal].content));
            };
            if (!failed) {
                // The batch comes before the listing, and single requests follow from the last
                // member to the first, so damage is met on each route.
                for (const auto& [ordinal, outcome] : archive.ExtractBatch({1, 3})) {
                    check(ordinal, outcome);
                }
                const size_t count = archive.List().size();
                failed = failed || FAILED(archive.listResult);
                intact = intact && count == entries.size();
                for (size_t ordinal = count; ordinal-- != 0;) {
                    check(ordinal, archive.Extract(ordinal));
                }
                EXPECT_THAT(ListFolder(archive.tree.Path(L"out")), IsEmpty());
            }
            // The forbidden case is silence: a missing member, or a wrong content that the format
            // could have detected, without an error anywhere.
            EXPECT_TRUE(failed || intact);
        }
    }
}

}  // namespace
}  // namespace pathmoor::test
