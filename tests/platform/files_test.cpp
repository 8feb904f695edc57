// What the file calls do on Windows, and so must do on Linux.

#include <map>

#include <gmock/gmock.h>

#include "platform/file_time.h"
#include "platform/handle.h"
#include "support/temp_tree.h"

namespace pathmoor::test {
namespace {

using testing::ElementsAre;

FileHandle Open(const std::wstring& path, DWORD access, DWORD disposition, DWORD flags = 0)
{
    // Others may read the file while the handle is open, but on Windows they may not write to it.
    return FileHandle(
        CreateFileW(path.c_str(), access, FILE_SHARE_READ, nullptr, disposition, flags, nullptr));
}

FindHandle Find(const std::wstring& pattern, WIN32_FIND_DATAW& found)
{
    // The first entry is already in `found` on return, so a caller has to use it before asking for
    // the next one.
    return FindHandle(FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found,
                                       FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH));
}

/// The last error of a call that has just returned `result`.
template <typename Result>
DWORD ErrorOf(const Result& result)
{
    // The error must be read before any other call can change it. A temporary handle passed as
    // `result` lives until the whole expression ends, so its closing comes after this.
    return result ? DWORD{ERROR_SUCCESS} : GetLastError();
}

class Files : public testing::Test {
protected:
    // The two paths below are made through the tree, so it has to be declared first. Every test
    // starts with a five-byte file and an empty folder.
    CTempTree m_tree;
    const std::wstring m_file = m_tree.AddFile(L"a.txt", "hello");
    const std::wstring m_folder = m_tree.AddFolder(L"sub");
};

TEST_F(Files, OpeningFailsWithWindowsErrors)
{
    // A missing last name and a missing parent give different errors, and a missing parent gives
    // the same one even when the file is to be created. The folder is refused because it is opened
    // without FILE_FLAG_BACKUP_SEMANTICS.
    const struct {
        std::wstring path;
        DWORD disposition;
        DWORD error;
    } cases[] = {
        {m_tree.Path(L"none"), OPEN_EXISTING, ERROR_FILE_NOT_FOUND},
        {m_tree.Path(L"none\\a"), OPEN_EXISTING, ERROR_PATH_NOT_FOUND},
        {m_tree.Path(L"none\\a"), CREATE_NEW, ERROR_PATH_NOT_FOUND},
        {L"Q:\\none\\a", OPEN_EXISTING, ERROR_PATH_NOT_FOUND},
        {m_file, CREATE_NEW, ERROR_FILE_EXISTS},
        {m_folder, OPEN_EXISTING, ERROR_ACCESS_DENIED},
    };
    for (const auto& [path, disposition, error] : cases) {
        EXPECT_EQ(ErrorOf(Open(path, GENERIC_READ, disposition)), error) << path;
    }
}

TEST_F(Files, AreReadAndWrittenAtTheirPosition)
{
    FileHandle file = Open(m_file, GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING);
    LARGE_INTEGER number{};
    DWORD count = 0;
    char byte = 0;

    // Two before the end of "hello" is position 3. Writing four bytes there overwrites "lo" and
    // goes on past the old end, giving "hel" + "ping", 7 bytes, with the position at 7.
    ASSERT_TRUE(SetFilePointerEx(file.Get(), {.QuadPart = -2}, &number, FILE_END));
    EXPECT_EQ(number.QuadPart, 3);
    EXPECT_TRUE(WriteFile(file.Get(), "ping", 4, &count, nullptr));
    // Reading at the end is no error: the call succeeds and reports 0 bytes.
    EXPECT_TRUE(ReadFile(file.Get(), &byte, 1, &count, nullptr));
    EXPECT_EQ(count, 0U);
    // 7 - 8 = -1 lies before the start.
    EXPECT_EQ(ErrorOf(SetFilePointerEx(file.Get(), {.QuadPart = -8}, nullptr, FILE_CURRENT)),
              ERROR_NEGATIVE_SEEK);
    EXPECT_TRUE(GetFileSizeEx(file.Get(), &number));
    EXPECT_EQ(number.QuadPart, 7);
    // On Windows the open handle would keep WriteBytes below from opening the file, since it
    // shares reading only.
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(ReadBytes(m_file), "helping");

    // Shorter content must replace the whole file and leave no tail of the old one.
    WriteBytes(m_file, "x");
    EXPECT_EQ(ReadBytes(m_file), "x");
}

TEST_F(Files, ReadOnlyOnesAreNotDeleted)
{
    ASSERT_TRUE(SetFileAttributesW(m_file.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_TRUE(GetFileAttributesW(m_file.c_str()) & FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(ErrorOf(DeleteFileW(m_file.c_str())), ERROR_ACCESS_DENIED);

    // FILE_ATTRIBUTE_NORMAL stands for no attributes at all, so setting it takes the read-only
    // mark away.
    ASSERT_TRUE(SetFileAttributesW(m_file.c_str(), FILE_ATTRIBUTE_NORMAL));
    EXPECT_TRUE(DeleteFileW(m_file.c_str()));
    EXPECT_FALSE(Exists(m_file));
}

TEST_F(Files, MovingReplacesOnlyWhenAsked)
{
    const std::wstring other = m_tree.AddFile(L"sub\\b.txt", "other");

    EXPECT_EQ(ErrorOf(MoveFileW(m_file.c_str(), other.c_str())), ERROR_ALREADY_EXISTS);
    EXPECT_EQ(ErrorOf(MoveFileW(m_file.c_str(), m_tree.Path(L"none\\a").c_str())),
              ERROR_PATH_NOT_FOUND);
    // Moving a file onto itself succeeds and must leave it in place, as the replacing move below
    // still needs it.
    EXPECT_TRUE(MoveFileW(m_file.c_str(), m_file.c_str()));
    EXPECT_EQ(ReadBytes(other), "other");

    EXPECT_TRUE(MoveFileExW(m_file.c_str(), other.c_str(), MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(ReadBytes(other), "hello");
    EXPECT_FALSE(Exists(m_file));
}

TEST_F(Files, CopyingReplacesOnlyWhenAskedAndNeverTheSource)
{
    const std::string content(300'000, 'x');
    const std::wstring large = m_tree.AddFile(L"large", content);
    const std::wstring copy = m_tree.Path(L"copy");

    EXPECT_TRUE(CopyFileW(large.c_str(), copy.c_str(), TRUE));
    EXPECT_EQ(ErrorOf(CopyFileW(m_file.c_str(), copy.c_str(), TRUE)), ERROR_FILE_EXISTS);
    // Source and target are the same file, so the copy is refused although replacing is allowed.
    // The next line makes sure that the file was not emptied first.
    EXPECT_EQ(ErrorOf(CopyFileW(copy.c_str(), copy.c_str(), FALSE)), ERROR_SHARING_VIOLATION);
    EXPECT_EQ(ReadBytes(copy), content);

    // 5 bytes take the place of 300,000, so the old length must not survive.
    EXPECT_TRUE(CopyFileW(m_file.c_str(), copy.c_str(), FALSE));
    EXPECT_EQ(ReadBytes(copy), "hello");
}

TEST_F(Files, FoldersAreMadeOnceAndRemovedWhenEmpty)
{
    EXPECT_EQ(ErrorOf(CreateDirectoryW(m_folder.c_str(), nullptr)), ERROR_ALREADY_EXISTS);
    // The root still holds the file and the folder, so it is not empty. The folder itself is
    // removed last because the calls before need it.
    EXPECT_EQ(ErrorOf(RemoveDirectoryW(m_tree.Root().c_str())), ERROR_DIR_NOT_EMPTY);
    EXPECT_EQ(ErrorOf(RemoveDirectoryW(m_file.c_str())), ERROR_DIRECTORY);
    EXPECT_EQ(ErrorOf(DeleteFileW(m_folder.c_str())), ERROR_ACCESS_DENIED);
    EXPECT_TRUE(RemoveDirectoryW(m_folder.c_str()));
}

TEST_F(Files, ListingDescribesEveryEntryAndThenEnds)
{
    // The map sorts by name, so the checks do not depend on the order in which the entries arrive.
    std::map<std::wstring, WIN32_FIND_DATAW> entries;
    WIN32_FIND_DATAW found;
    // By Windows rules this pattern matches every name, also those without a dot, such as "sub".
    const FindHandle find = Find(m_tree.Path(L"*.*"), found);
    ASSERT_TRUE(find);
    do {
        entries[found.cFileName] = found;
    } while (FindNextFileW(find.Get(), &found));
    // Tells a listing that came to its end from one that broke off, so it has to follow the loop
    // directly.
    EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);

    using testing::Key;
    ASSERT_THAT(entries, ElementsAre(Key(L"."), Key(L".."), Key(L"a.txt"), Key(L"sub")));
    // The attributes are compared as a whole, so an extra bit fails the test too.
    EXPECT_EQ(entries[L"sub"].dwFileAttributes, FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(entries[L"sub"].nFileSizeLow, 0U);
    EXPECT_EQ(entries[L"a.txt"].dwFileAttributes, FILE_ATTRIBUTE_ARCHIVE);
    EXPECT_EQ(entries[L"a.txt"].nFileSizeLow, 5U);

    // A FILETIME tick is 100 nanoseconds, so a minute has 60 * 10,000,000 of them.
    constexpr uint64_t kMinute = 600'000'000;
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    // A double cannot hold such a tick count exactly, but it is off by a few ticks at most, which
    // is nothing beside a minute.
    EXPECT_NEAR(double(ToTicks(entries[L"a.txt"].ftLastWriteTime)), double(ToTicks(now)), kMinute);
}

TEST_F(Files, ListingFindsOneNameOrSaysWhatIsMissing)
{
    WIN32_FIND_DATAW found;
    EXPECT_EQ(ErrorOf(Find(m_tree.Path(L"none\\*.*"), found)), ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(ErrorOf(Find(m_tree.Path(L"none"), found)), ERROR_FILE_NOT_FOUND);

    // Without a wildcard the search describes the one named file and then ends.
    const FindHandle find = Find(m_file, found);
    EXPECT_STREQ(found.cFileName, L"a.txt");
    EXPECT_EQ(ErrorOf(FindNextFileW(find.Get(), &found)), ERROR_NO_MORE_FILES);
}

TEST_F(Files, FinalPathIsNormalAndPrefixed)
{
    // A folder can be opened only with FILE_FLAG_BACKUP_SEMANTICS. The detour through ".." and the
    // trailing separator must both be gone from the final path.
    const FileHandle folder = Open(m_tree.Path(L"sub\\..\\sub\\"), GENERIC_READ, OPEN_EXISTING,
                                   FILE_FLAG_BACKUP_SEMANTICS);
    wchar_t path[MAX_PATH];
    const DWORD length = GetFinalPathNameByHandleW(folder.Get(), path, MAX_PATH, 0);

    const std::wstring text(path, length);
    EXPECT_TRUE(text.starts_with(LR"(\\?\)"));
    // Compares only the last part of the root and what follows it, since the folders above may be
    // reached through links and have another final path. A root that ends in "\t1" leaves
    // "\t1\sub" to compare.
    EXPECT_TRUE(text.ends_with(m_folder.substr(m_tree.Root().rfind(L'\\')))) << text;
    // On success the length leaves out the null, so a buffer of just `length` characters is one
    // short. The call then returns the size it needs, this time with the null.
    EXPECT_EQ(GetFinalPathNameByHandleW(folder.Get(), path, length, 0), length + 1);
}

}  // namespace
}  // namespace pathmoor::test
