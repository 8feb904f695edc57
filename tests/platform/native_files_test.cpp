// What only a Linux file system can hold, and what happens when its calls fail.

#include <fcntl.h>
#include <sys/stat.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include <gmock/gmock.h>

#include "platform/handle.h"
#include "platform/posix/names.h"
#include "platform/posix/system_call.h"
#include "platform/text.h"
#include "support/temp_tree.h"

namespace pathmoor::test {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::IsEmpty;

class NativeFiles : public testing::Test {
protected:
    // Removes a fault that a test has set up, so that it cannot strike in a later one.
    ~NativeFiles() override { posix::SetFaultHook(nullptr); }

    /// Makes `call` fail once, after it has passed `passes` times.
    static void FailCall(std::string_view call, int error, int passes = 0)
    {
        // Static because the hook captures nothing and is called after this function has returned.
        static std::tuple<std::string_view, int, int> fault;
        fault = {call, error, passes};
        posix::SetFaultHook([](std::string_view asked) {
            auto& [name, code, left] = fault;
            // Counts only calls of the given name. With `passes` 1 the first call sees 1 and
            // passes, the second sees 0 and fails, and later ones see negative numbers and pass
            // again.
            return asked == name && left-- == 0 ? code : 0;
        });
    }

    /// A file that holds its own name.
    void AddNative(const std::string& name) const { std::ofstream(m_root / name) << name; }

    /// Without the dot entries. Leaves the listing's last error in `m_ending`.
    std::map<std::wstring, WIN32_FIND_DATAW> List()
    {
        std::map<std::wstring, WIN32_FIND_DATAW> entries;
        WIN32_FIND_DATAW found;
        const FindHandle find(FindFirstFileExW(m_tree.Path(L"*.*").c_str(), FindExInfoBasic, &found,
                                               FindExSearchNameMatch, nullptr, 0));
        // A search that fails at once skips the loop, and its error is still the last one below.
        for (bool more = bool(find); more; more = FindNextFileW(find.Get(), &found)) {
            entries[found.cFileName] = found;
        }
        // Read while `find` is still open, so that closing it cannot change the error.
        m_ending = GetLastError();
        entries.erase(L".");
        entries.erase(L"..");
        return entries;
    }

    static FileHandle Open(const std::wstring& path, DWORD access = GENERIC_READ)
    {
        // The flag lets folders be opened as well as files.
        return FileHandle(CreateFileW(path.c_str(), access, 0, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    }

    static std::wstring FinalPath(const std::wstring& path)
    {
        // Must hold the longest path built here, which has more than 2 * PATH_MAX characters. The
        // call returns the length without the null, and the text is cut to it.
        std::wstring text(4 * PATH_MAX, L'\0');
        text.resize(GetFinalPathNameByHandleW(Open(path).Get(), text.data(), 4 * PATH_MAX, 0));
        return text;
    }

    CTempTree m_tree;
    // Taken from m_tree, which therefore has to be declared first.
    const fs::path m_root = ToNativePath(m_tree.Root());
    DWORD m_ending = 0;
};

TEST_F(NativeFiles, EveryNameIsListedApartIgnoringCaseAndOpens)
{
    // Names with characters that Windows forbids, a byte that is not UTF-8, and names of the
    // greatest length, two of which differ only in case.
    std::set<std::string> names{"a\\b",
                                "c:",
                                "new\nline",
                                "blank ",
                                "\xFF",
                                std::string(NAME_MAX, '?'),
                                std::string(NAME_MAX, 'x'),
                                std::string(NAME_MAX, 'X')};
    // Ten letters give 2^10 = 1024 ways to set capitals, and all these names are equal once case
    // is ignored.
    for (unsigned capitals = 0; capitals < 1024; ++capitals) {
        std::string name = "abcdefghij" + std::string(30, '-');
        for (unsigned i = 0; i < 10; ++i) {
            // Bit i decides letter i: for 5, binary 101, the name begins "AbCdefghij".
            name[i] = capitals >> i & 1 ? char(std::toupper(name[i])) : name[i];
        }
        names.insert(name);
    }
    for (const std::string& name : names) {
        AddNative(name);
    }

    std::set<std::wstring> folded;
    std::set<std::string> contents;
    for (const auto& [name, found] : List()) {
        // Names that are equal apart from case would fall together here, and the set would be
        // smaller than the 1032 names made.
        folded.insert(ToLower(name));
        // Each file holds its own name, so equal sets prove that every listed path opened the file
        // it was listed for.
        contents.insert(ReadBytes(m_tree.Path(name)));
    }
    EXPECT_EQ(folded.size(), names.size());
    EXPECT_EQ(contents, names);
}

TEST_F(NativeFiles, CasePrefixesAreTheSameInListingsAndPaths)
{
    for (const char* name : {"Ab", "ab", "AB", "Other"}) {
        fs::create_directory(m_root / name);
    }
    // Three names differ only in case. "ab" stays plain, the other two get a distinguishing
    // character in front, and "Other" needs none.
    EXPECT_THAT(ListFolder(m_tree.Root()), ElementsAre(L"Other", L"ab", L"\uF101AB", L"\uF102Ab"));

    // The link leads to "Ab" by a detour. Its final path must carry the same prefix as the
    // listing, or the two could not be compared.
    fs::create_directory_symlink("Other/../Ab", m_root / "link");
    EXPECT_EQ(FinalPath(m_tree.Path(L"link")), FinalPath(m_tree.Root()) + L"\\\uF102Ab");
    // Looking up a path does respect case, so "other" does not find "Other".
    EXPECT_FALSE(Exists(m_tree.Path(L"other")));
}

TEST_F(NativeFiles, KindsBecomeAttributes)
{
    // The file holds its name, which is where the size of 7 below comes from.
    AddNative(".hidden");
    ASSERT_EQ(mkfifo((m_root / "fifo").c_str(), S_IRWXU), 0);
    fs::create_symlink(".hidden", m_root / "to-file");
    fs::create_symlink(".", m_root / "to-folder");
    fs::create_symlink("fifo", m_root / "to-fifo");
    // A link to itself leads nowhere. It is still listed, as a link to a plain file of size 0.
    fs::create_symlink("loop", m_root / "loop");

    // A link shows this bit together with the kind and size of its target.
    constexpr DWORD kLink = FILE_ATTRIBUTE_REPARSE_POINT;
    const std::tuple<std::wstring, DWORD, DWORD> cases[] = {
        {L".hidden", FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN, 7},
        {L"fifo", FILE_ATTRIBUTE_DEVICE, 0},
        {L"to-file", kLink | FILE_ATTRIBUTE_ARCHIVE, 7},
        {L"to-folder", kLink | FILE_ATTRIBUTE_DIRECTORY, 0},
        {L"to-fifo", kLink | FILE_ATTRIBUTE_DEVICE, 0},
        {L"loop", kLink | FILE_ATTRIBUTE_ARCHIVE, 0},
    };
    const auto entries = List();
    for (const auto& [name, attributes, size] : cases) {
        EXPECT_EQ(entries.at(name).dwFileAttributes, attributes) << name;
        EXPECT_EQ(entries.at(name).nFileSizeLow, size) << name;
        EXPECT_EQ(GetFileAttributesW(m_tree.Path(name).c_str()), attributes) << name;
    }
    // A separator at the end must not hide that the name is a link.
    EXPECT_TRUE(GetFileAttributesW(m_tree.Path(L"to-folder\\").c_str()) & kLink);
}

TEST_F(NativeFiles, FifosAndDevicesAreRefusedAtOnce)
{
    ASSERT_EQ(mkfifo((m_root / "fifo").c_str(), S_IRWXU), 0);
    // An ordinary open of a fifo waits for its other end, and /dev/zero never runs out, so without
    // the refusal the test would hang instead of fail.
    for (const std::wstring& path : {m_tree.Path(L"fifo"), ToWindowsPath("/dev/zero")}) {
        EXPECT_FALSE(Open(path, GENERIC_READ));
        EXPECT_FALSE(Open(path, GENERIC_WRITE));
        EXPECT_FALSE(CopyFileW(path.c_str(), m_tree.Path(L"copy").c_str(), TRUE));
        EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    }
}

TEST_F(NativeFiles, PathsMayBeLongerThanTheKernelTakes)
{
    std::wstring deep;
    // Each round adds 201 characters, so 41 rounds make 8241, more than 2 * 4096. Every single
    // name stays within NAME_MAX; only the whole path is too long for one system call.
    while (deep.size() < 2 * PATH_MAX) {
        deep += std::wstring(200, L'd') + L'\\';
    }
    const std::wstring file = m_tree.AddFile(deep + L"a", "deep");
    const std::wstring moved = m_tree.Path(deep + L"b");

    EXPECT_TRUE(MoveFileW(file.c_str(), moved.c_str()));
    EXPECT_THAT(ListFolder(m_tree.Path(deep)), ElementsAre(L"b"));
    EXPECT_EQ(ReadBytes(moved), "deep");
    EXPECT_EQ(FinalPath(moved), FinalPath(m_tree.Root()) + L'\\' + deep + L'b');
    EXPECT_TRUE(OpenNativePath(ToNativePath(m_tree.Path(deep)), O_RDONLY));

    // A missing folder is reported as such even in a path of this length, while a single name that
    // is too long gets an error of its own.
    EXPECT_FALSE(Open(m_tree.Path(L"none\\" + deep)));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    EXPECT_FALSE(Open(m_tree.Path(std::wstring(PATH_MAX, L'n'))));
    EXPECT_EQ(GetLastError(), ERROR_FILENAME_EXCED_RANGE);
}

TEST_F(NativeFiles, ListingThatBreaksOffDeliversWhatItReadAndThenFails)
{
    AddNative("a");
    // The first call delivers the entries. The second, which would have reported the end, fails,
    // so "a" is listed and the error comes after it.
    FailCall("getdents64", EIO, 1);
    EXPECT_EQ(List().size(), 1U);
    EXPECT_EQ(m_ending, ERROR_IO_DEVICE);

    // An interrupted call is simply made again, so nothing shows in the result.
    FailCall("getdents64", EINTR);
    EXPECT_EQ(List().size(), 1U);
    EXPECT_EQ(m_ending, ERROR_NO_MORE_FILES);
}

TEST_F(NativeFiles, EntryThatCannotBeDescribedIsListedUnlessItVanished)
{
    m_tree.AddFolder(L"sub");
    // The entry is known to exist, so it stays in the listing, and its kind has to be known
    // without statx.
    FailCall("statx", EACCES);
    EXPECT_EQ(List().at(L"sub").dwFileAttributes, FILE_ATTRIBUTE_DIRECTORY);

    // Here the entry was deleted after its name was read. It is left out, and the listing still
    // ends normally.
    FailCall("statx", ENOENT);
    EXPECT_THAT(List(), IsEmpty());
    EXPECT_EQ(m_ending, ERROR_NO_MORE_FILES);
}

TEST_F(NativeFiles, FailedCopyIsRemoved)
{
    const std::wstring file = m_tree.AddFile(L"a", "text");
    // Each call fails at another stage of the copy, the last when all data is written. The
    // half-made target has to go every time, or the next round would find it in the way.
    for (const char* call : {"read", "write", "close"}) {
        FailCall(call, ENOSPC);
        EXPECT_FALSE(CopyFileW(file.c_str(), m_tree.Path(L"b").c_str(), TRUE)) << call;
        EXPECT_EQ(GetLastError(), ERROR_DISK_FULL);
        EXPECT_THAT(ListFolder(m_tree.Root()), ElementsAre(L"a"));
    }
}

TEST_F(NativeFiles, MovingWithoutTheKernelsHelpStillNeverReplaces)
{
    // EXDEV stands for a move between file systems, EINVAL for one that does not know the flag
    // asked for. Both lead to another way of moving, which must check for an existing target
    // itself.
    for (const int refusal : {EXDEV, EINVAL}) {
        const std::wstring from = m_tree.AddFile(L"from", "new");
        const std::wstring to = m_tree.AddFile(L"to", "old");
        FailCall("renameat2", refusal);
        EXPECT_FALSE(MoveFileW(from.c_str(), to.c_str()));
        EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
        EXPECT_EQ(ReadBytes(to), "old");

        ASSERT_TRUE(DeleteFileW(to.c_str()));
        // The fault strikes once and was used up by the first move, so it is set again.
        FailCall("renameat2", refusal);
        EXPECT_TRUE(MoveFileW(from.c_str(), to.c_str()));
        EXPECT_EQ(ReadBytes(to), "new");
        EXPECT_FALSE(Exists(from));
    }
}

}  // namespace
}  // namespace pathmoor::test
