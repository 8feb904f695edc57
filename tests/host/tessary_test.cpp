/*
 * Checks file streams inside the temporary folder, and the life of that folder itself. The stream
 * tests make files with MakeFile and read them back through Content. The folder tests run their
 * statements in a child process, because the folder goes away only when a process exits. There the
 * result comes back through the exit status and the error output.
 */
#include "pathmoor/tessary.h"

#include <cstdlib>
#include <iostream>
#include <iterator>
#include <sstream>

#include <gmock/gmock.h>

namespace pathmoor {
namespace {

std::wstring TempPath(const std::wstring& name)
{
    std::wstring folder;
    EXPECT_EQ(TESSARY::GetQVXTempPath(folder), S_OK);
    return folder + L'\\' + name;
}

/// A new file, open for reading and writing at its end.
Ptr<IFileStream> MakeFile(const std::wstring& name, const std::string& content)
{
    Ptr<IFileStream> file;
    EXPECT_EQ(TESSARY::OpenFileStream(TempPath(name), TRUE, TRUE, FALSE, TRUE, TRUE, file), S_OK);
    EXPECT_EQ(file->Write(content.data(), static_cast<uint32_t>(content.size()), nullptr), S_OK);
    return file;
}

// The stream is rewound first, so the whole file is returned wherever the position was, and the
// position is left at the end.
std::string Content(IFileStream& file)
{
    STATSTG statistics{};
    EXPECT_EQ(file.Stat(statistics, STATFLAG_NONAME), S_OK);
    std::string content(statistics.cbSize.QuadPart, '\0');
    EXPECT_EQ(file.Seek(0, SeekOrigin::kStart, nullptr), S_OK);
    EXPECT_EQ(file.Read(content.data(), static_cast<uint32_t>(content.size()), nullptr), S_OK);
    return content;
}

TEST(FileStream, CreatingEmptiesAFileAndAppendingKeepsIt)
{
    // The stream returned here is dropped at once; the next call opens the same name and must find
    // nothing of this text.
    MakeFile(L"\u00e9\u4e2d.txt", "what was there before");
    const auto file = MakeFile(L"\u00e9\u4e2d.txt", "abc");
    // The stream is still open and is opened again, this time keeping "abc", so that "de" lands
    // behind it.
    ASSERT_EQ(file->Open(TempPath(L"\u00e9\u4e2d.txt"), FALSE, TRUE, TRUE, TRUE, TRUE, FALSE),
              S_OK);
    EXPECT_EQ(file->Write("de", 2, nullptr), S_OK);
    EXPECT_EQ(Content(*file), "abcde");
}

TEST(FileStream, SeeksFromEachOriginAndBeyondFourGigabytes)
{
    const auto file = MakeFile(L"seek", "0123456789");
    uint64_t position = 0;
    // Four before the end of 10 bytes is 6, and one further is 7.
    EXPECT_EQ(file->Seek(-4, SeekOrigin::kEnd, nullptr), S_OK);
    EXPECT_EQ(file->Seek(1, SeekOrigin::kCurrent, &position), S_OK);
    EXPECT_EQ(position, 7U);
    EXPECT_TRUE(FAILED(file->Seek(-1, SeekOrigin::kStart, nullptr)));

    // This is more than 32 bits hold: cut to them, the position would come back as 705,032,704.
    EXPECT_EQ(file->Seek(5'000'000'000, SeekOrigin::kStart, nullptr), S_OK);
    EXPECT_EQ(file->GetPosition(position), S_OK);
    EXPECT_EQ(position, 5'000'000'000U);
    char byte = 0;
    // It starts at 1 so that the 0 must have been written by Read. Reading beyond the end succeeds
    // with no bytes.
    uint32_t read = 1;
    EXPECT_EQ(file->Read(&byte, 1, &read), S_OK);
    EXPECT_EQ(read, 0U);
}

TEST(FileStream, CopiesUpToTheSizeOrTheEnd)
{
    std::string content;
    // The running numbers make the text differ from place to place, so a block that is lost or
    // repeated shows in the comparison.
    for (int i = 0; content.size() < 200'000; ++i) {
        content += std::to_string(i);
    }
    const auto source = MakeFile(L"source", content);
    // The largest size stands for "up to the end", and substr limits it in the same way. The copy
    // starts at the current position, 3, and not at the start of the file.
    for (const uint64_t size : {uint64_t{0}, uint64_t{70'000}, UINT64_MAX}) {
        const auto copy = MakeFile(L"copy", "");
        const std::string expected = content.substr(3, size);
        uint64_t read = 1;
        uint64_t written = 1;
        source->Seek(3, SeekOrigin::kStart, nullptr);
        EXPECT_EQ(source->CopyTo(copy.get(), size, &read, &written), S_OK);
        EXPECT_EQ(read, expected.size());
        EXPECT_EQ(written, expected.size());
        // Comparing inside EXPECT_TRUE keeps a failure from printing two texts of up to 200,000
        // characters.
        EXPECT_TRUE(Content(*copy) == expected) << size;
    }
}

TEST(FileStream, ReportsWhatItCannotDo)
{
    const auto source = MakeFile(L"source", "abc");
    // The pointer starts out set, so the failed open must clear it.
    Ptr<IFileStream> file = source;
    EXPECT_EQ(TESSARY::OpenRead(TempPath(L"missing"), TRUE, file),
              HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(file);

    ASSERT_EQ(TESSARY::OpenRead(TempPath(L"source"), TRUE, file), S_OK);
    EXPECT_EQ(Content(*file), "abc");
    // Writing left the position at the end. Without this step there would be nothing to copy, and
    // the refusal of the read-only target would not be tested.
    source->Seek(0, SeekOrigin::kStart, nullptr);
    EXPECT_TRUE(FAILED(source->CopyTo(file.get(), 3, nullptr, nullptr)));

    EXPECT_EQ(file->Close(), S_OK);
    EXPECT_FALSE(file->IsOpen());
    char byte = 0;
    EXPECT_TRUE(FAILED(file->Read(&byte, 1, nullptr)));
    // Closing a closed stream succeeds.
    EXPECT_EQ(file->Close(), S_OK);
}

/// Each case runs its statement in a new process, which has no folder yet.
class TemporaryFolder : public testing::Test {
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// A failed expectation in the child does not by itself change its exit status, so it is turned
// into one here. std::exit also runs the exit handlers and static destructors, unlike _exit.
[[noreturn]] void ExitWithVerdict()
{
    std::exit(testing::Test::HasFailure() ? EXIT_FAILURE : EXIT_SUCCESS);
}

[[noreturn]] void FillFolderAndPrintIt()
{
    EXPECT_TRUE(CreateDirectoryW(TempPath(L"sub").c_str(), nullptr));
    MakeFile(L"sub\\read-only", "abc");
    // The removal at exit has to cope with a read-only file in a subfolder.
    EXPECT_TRUE(SetFileAttributesW(TempPath(L"sub\\read-only").c_str(), FILE_ATTRIBUTE_READONLY));
    // EXPECT_EXIT hands the child's error output to the matcher. Sent as numbers, each character
    // of the path arrives whatever the encoding.
    for (const wchar_t c : TempPath(L"")) {
        std::cerr << static_cast<int>(c) << ' ';
    }
    ExitWithVerdict();
}

MATCHER(NamesAFolderThatIsGone, "")
{
    std::istringstream codes(arg);
    const std::wstring folder(std::istream_iterator<int>(codes), {});
    // An empty or garbled path would also have no attributes, so the name is checked first.
    return folder.find(L"pathmoor-") != std::wstring::npos &&
           GetFileAttributesW(folder.c_str()) == INVALID_FILE_ATTRIBUTES;
}

TEST_F(TemporaryFolder, IsRemovedWithItsContentAtExit)
{
    EXPECT_EXIT(FillFolderAndPrintIt(), testing::ExitedWithCode(EXIT_SUCCESS),
                testing::Matcher<const std::string&>(NamesAFolderThatIsGone()));
}

[[noreturn]] void FailOnceAndTryAgain()
{
    std::wstring folder;
    // putenv keeps the pointer it is given, and a string literal lives long enough for that.
    putenv(const_cast<char*>("TMPDIR=/no/such/folder"));
    putenv(const_cast<char*>("TMP=Z:\\no\\such\\folder"));
    EXPECT_TRUE(FAILED(TESSARY::GetQVXTempPath(folder)));

    putenv(const_cast<char*>("TMPDIR="));
    putenv(const_cast<char*>("TMP="));
    // This needs the folder, so it succeeds only if the earlier failure was not remembered.
    MakeFile(L"file", "abc");
    ExitWithVerdict();
}

TEST_F(TemporaryFolder, IsTriedAgainAfterAFailure)
{
    EXPECT_EXIT(FailOnceAndTryAgain(), testing::ExitedWithCode(EXIT_SUCCESS), "");
}

}  // namespace
}  // namespace pathmoor
