// Listings read ahead of the walk: what they deliver, what a search leaves of them, and the calls
// that a fault hook sees meanwhile.

#include "platform/posix/read_ahead.h"

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <linux/capability.h>
#include <linux/fscrypt.h>
#include <malloc.h>
#include <pthread.h>
#include <sched.h>
#include <stdarg.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iostream>
#include <limits>
#include <memory>
#include <optional>
#include <thread>

#include <gmock/gmock.h>

#include "per_caller_file_system.h"
#include "platform/handle.h"
#include "platform/posix/names.h"
#include "platform/posix/system_call.h"
#include "platform/private_folder.h"
#include "platform/read_ahead_scope.h"
#include "platform/text.h"
#include "support/native_tree.h"
#include "support/odd_names.h"
#include "support/private_mounts.h"
#include "support/recorded.h"
#include "support/temp_tree.h"
#include "support/test_host.h"
#include "support/wait_until.h"

namespace pathmoor::test {
namespace {

namespace fs = std::filesystem;
using Tree = std::vector<std::pair<std::wstring, std::vector<std::wstring>>>;

constexpr char kReaderName[] = "read-ahead";

/// A reader is counted before it runs, and named while it does.
bool HasReaders()
{
    if (posix::GetReadAheadState().readers > 0) {
        return true;
    }
    for (const fs::directory_entry& task : fs::directory_iterator("/proc/self/task")) {
        std::string name;
        std::getline(std::ifstream(task.path() / "comm"), name);
        if (name == kReaderName) {
            return true;
        }
    }
    return false;
}

bool HasNoReaders()
{
    return !HasReaders();
}

/// As a test finds the layer and leaves it: no readers, and none kept off by a full table.
bool IsAtRest()
{
    return HasNoReaders() && !posix::GetReadAheadState().isGivingWay;
}

std::ptrdiff_t CountDescriptors()
{
    return std::distance(fs::directory_iterator("/proc/self/fd"), {});
}

std::wstring Fields(const WIN32_FIND_DATAW& entry)
{
    const auto time = [](const FILETIME& at) {
        return L' ' + std::to_wstring((uint64_t{at.dwHighDateTime} << 32) | at.dwLowDateTime);
    };
    return entry.cFileName + (L' ' + std::to_wstring(entry.dwFileAttributes)) +
           time(entry.ftCreationTime) + time(entry.ftLastAccessTime) + time(entry.ftLastWriteTime) +
           L' ' + std::to_wstring(entry.nFileSizeHigh) + L' ' +
           std::to_wstring(entry.nFileSizeLow) + L' ' + std::to_wstring(entry.dwReserved0) + L' ' +
           std::to_wstring(entry.dwReserved1) + L' ' + entry.cAlternateFileName;
}

/// Sets the times of every entry below `folder`, however long its path, and closes `folder`.
void SetTimesBelow(int folder, const timespec (&times)[2])
{
    DIR* const entries = fdopendir(folder);
    ASSERT_NE(entries, nullptr);
    while (const dirent* entry = readdir(entries)) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") {
            continue;
        }
        ASSERT_EQ(utimensat(folder, entry->d_name, times, AT_SYMLINK_NOFOLLOW), 0) << name;
        if (entry->d_type == DT_DIR) {
            SetTimesBelow(openat(folder, entry->d_name, O_RDONLY | O_DIRECTORY), times);
        }
    }
    closedir(entries);
}

bool IsPlainFolder(const WIN32_FIND_DATAW& entry)
{
    const std::wstring_view name = entry.cFileName;
    const DWORD kinds =
        entry.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT);
    return kinds == FILE_ATTRIBUTE_DIRECTORY && name != L"." && name != L"..";
}

/// What `list` gives with nothing read ahead: the layer reads nothing ahead while a fault hook is
/// installed, and this one lets every call pass.
template <typename List>
auto Directly(const List& list)
{
    posix::SetFaultHook([](std::string_view) { return 0; });
    auto listed = list();
    posix::SetFaultHook(nullptr);
    return listed;
}

/// Lists each folder from `folder` down in the walk's order: `begin` is told of each folder, and
/// `entry` of each entry in it, until the error that ends its listing, which `end` is given.
/// `afterFirst` runs once `folder` itself is listed.
struct TreeVisitor {
    std::function<void(const std::wstring& folder)> begin;
    std::function<void(const WIN32_FIND_DATAW& found)> entry;
    std::function<void(DWORD error)> end;
};

void VisitTree(const std::wstring& folder, const TreeVisitor& visitor,
               const std::function<void()>& afterFirst = nullptr)
{
    visitor.begin(folder);
    std::vector<std::wstring> subFolders;
    WIN32_FIND_DATAW found;
    const FindHandle find(FindFirstFileExW((folder + L"\\*.*").c_str(), FindExInfoBasic, &found,
                                           FindExSearchNameMatch, nullptr, 0));
    for (bool more = bool(find); more; more = FindNextFileW(find.Get(), &found)) {
        visitor.entry(found);
        if (IsPlainFolder(found)) {
            subFolders.emplace_back(found.cFileName);
        }
    }
    visitor.end(GetLastError());
    if (afterFirst) {
        afterFirst();
    }
    std::ranges::sort(subFolders, [](auto& a, auto& b) { return CompareNoCase(a, b) < 0; });
    for (const std::wstring& subFolder : subFolders) {
        VisitTree(folder + L'\\' + subFolder, visitor);
    }
}

/// Lists each folder with every field of every entry and the error that ends it, from `folder` down
/// in the walk's order. `afterFirst` runs once `folder` itself is listed.
void ListTree(const std::wstring& folder, Tree& tree,
              const std::function<void()>& afterFirst = nullptr)
{
    const TreeVisitor visitor = {
        [&](const std::wstring& listed) { tree.emplace_back(listed, std::vector<std::wstring>()); },
        [&](const WIN32_FIND_DATAW& found) { tree.back().second.push_back(Fields(found)); },
        [&](DWORD error) { tree.back().second.push_back(L"ends with " + std::to_wstring(error)); },
    };
    VisitTree(folder, visitor, afterFirst);
}

/// The number of entries in each folder, from `folder` down in the walk's order, as a forked child
/// may count them: it formats nothing, for a number's text takes a lock of the C library's that
/// another thread of the parent may have held at the fork. A folder whose listing ends with an
/// error counts none.
void CountTree(const std::wstring& folder, std::vector<std::size_t>& counts)
{
    const TreeVisitor visitor = {
        [&](const std::wstring&) { counts.push_back(0); },
        [&](const WIN32_FIND_DATAW&) { ++counts.back(); },
        [&](DWORD error) { counts.back() = error == ERROR_NO_MORE_FILES ? counts.back() : 0; },
    };
    VisitTree(folder, visitor);
}

/// The listings without the access times, which a listing itself may change.
Tree WithoutAccessTimes(Tree tree)
{
    // `Fields` writes the name, the attributes and the creation time before the access time.
    constexpr int kFieldsBeforeAccessTime = 3;
    for (auto& [folder, fields] : tree) {
        for (std::wstring& field : fields) {
            std::size_t start = 0;
            for (int i = 0; i < kFieldsBeforeAccessTime && start != std::wstring::npos; ++i) {
                start = field.find(L' ', start + 1);
            }
            if (start != std::wstring::npos) {
                field.erase(start, field.find(L' ', start + 1) - start);
            }
        }
    }
    return tree;
}

/// The listings below the root, which was listed before the change, without the access times.
Tree AfterTheRoot(Tree tree)
{
    tree.erase(tree.begin());
    return WithoutAccessTimes(std::move(tree));
}

/// Readers held or slowed amid a folder, as by a file system that answers slowly. This program's
/// `statx` stands in for the C library's for every caller in the process, and holds each reader
/// that calls it while told to; the walk's own calls pass.
std::atomic<bool> g_areReadersHeld = false;
/// Whether only the descriptions of entries are held, which come after the folder's names are read.
std::atomic<bool> g_isOnlyDescribingHeld = false;
std::atomic<int> g_heldReaders = 0;
std::atomic<std::chrono::microseconds> g_readerDelay{};
std::atomic<bool> g_areReadersWatched = false;
std::atomic<int> g_describedByReaders = 0;  ///< While the readers are watched.
/// How long a caller, not a reader, is held after an open that finds the descriptor table full, as
/// a thread that the system sets aside just then would be.
std::atomic<std::chrono::milliseconds> g_callerHeldAfterFullTable{};
/// While not zero, every file's times of access, change and write are kept to this grain, counted
/// from `g_grainFrom` since the epoch, as by a file system whose times resolve no finer. Its birth
/// stays as it is.
std::atomic<std::chrono::nanoseconds> g_grain{};
std::atomic<std::chrono::nanoseconds> g_grainFrom{};
/// Whether the kernel's coarse clock is read as its fine one, as if a tick had just been.
std::atomic<bool> g_isCoarseClockUpToDate = false;

void ToGrain(statx_timestamp& time)
{
    const std::chrono::nanoseconds grain = g_grain;
    const auto at = std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec);
    const auto kept = at - ((at - g_grainFrom.load()) % grain + grain) % grain;
    time.tv_sec = std::chrono::floor<std::chrono::seconds>(kept).count();
    time.tv_nsec = static_cast<std::uint32_t>((kept - std::chrono::seconds(time.tv_sec)).count());
}
/// A caller held before its next open, after it has looked at what the readers hold, until it is
/// cleared, as a thread that the system sets aside between the two would be.
std::atomic<std::thread::id> g_openerHeld{};
/// Readers held before they open a folder, once they have looked at it by its path.
std::atomic<bool> g_areOpensHeld = false;
std::atomic<int> g_heldOpens = 0;
std::atomic<bool> g_isOpenerHeld = false;
constexpr std::chrono::seconds kLongestHeld{5};

bool IsReader()
{
    std::array<char, 16> name{};
    return pthread_getname_np(pthread_self(), name.data(), name.size()) == 0 &&
           std::string_view(name.data()) == kReaderName;
}

}  // namespace
}  // namespace pathmoor::test

extern "C" __attribute__((visibility("default"))) int statx(
    int folder, const char* __restrict path, int flags, unsigned int mask,
    struct statx* __restrict status) noexcept
{
    using namespace pathmoor::test;
    // A reader looks at the folder by its path and by its "." entry, and then describes its
    // entries from the folder.
    const bool isDescribing = folder != AT_FDCWD && std::string_view(path) != ".";
    if ((g_areReadersHeld || g_areReadersWatched) && IsReader()) {
        g_describedByReaders += isDescribing ? 1 : 0;
        std::this_thread::sleep_for(g_readerDelay.load());
        if (g_areReadersHeld && (isDescribing || !g_isOnlyDescribingHeld)) {
            ++g_heldReaders;
            while (g_areReadersHeld) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            --g_heldReaders;
        }
    }
    const int described = static_cast<int>(syscall(SYS_statx, folder, path, flags, mask, status));
    if (described == 0 && g_grain.load().count() != 0) {
        for (statx_timestamp* time : {&status->stx_atime, &status->stx_ctime, &status->stx_mtime}) {
            ToGrain(*time);
        }
    }
    return described;
}

extern "C" __attribute__((visibility("default"))) int clock_gettime(clockid_t clock,
                                                                    timespec* now) noexcept
{
    using Next = int (*)(clockid_t, timespec*);
    static const auto next = reinterpret_cast<Next>(dlsym(RTLD_NEXT, "clock_gettime"));
    const bool isUpToDate =
        clock == CLOCK_REALTIME_COARSE && pathmoor::test::g_isCoarseClockUpToDate;
    return next(isUpToDate ? CLOCK_REALTIME : clock, now);
}

extern "C" __attribute__((visibility("default"))) int openat(int folder, const char* path,
                                                             int flags, ...)
{
    using namespace pathmoor::test;
    va_list more;
    va_start(more, flags);
    const mode_t mode = (flags & (O_CREAT | O_TMPFILE)) != 0 ? va_arg(more, mode_t) : 0;
    va_end(more);
    if (g_openerHeld.load() == std::this_thread::get_id()) {
        g_isOpenerHeld = true;
        const auto end = std::chrono::steady_clock::now() + kLongestHeld;
        while (g_openerHeld.load() == std::this_thread::get_id() &&
               std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        g_isOpenerHeld = false;
    }
    if (g_areOpensHeld && IsReader()) {
        ++g_heldOpens;
        while (g_areOpensHeld) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        --g_heldOpens;
    }
    const int opened = static_cast<int>(syscall(SYS_openat, folder, path, flags, mode));
    if (opened == -1 && errno == EMFILE && !IsReader()) {
        std::this_thread::sleep_for(g_callerHeldAfterFullTable.load());
        errno = EMFILE;
    }
    return opened;
}

namespace pathmoor::test {
namespace {

Recorded<std::string> g_calls;
std::thread::id g_caller;

int RecordCall(std::string_view call)
{
    g_calls.Add(std::string(call) + (std::this_thread::get_id() == g_caller ? "" : "@reader"));
    return 0;
}

/// Runs `work` on a thread of its own, with mounts of its own, which the readers that it starts
/// share. Gives why not, where the thread cannot have them.
std::string OnThreadWithMountsOfItsOwn(const std::function<void()>& work)
{
    std::string whyNot;
    std::thread([&] {
        if (const PrivateMounts mounts = MakeMountsPrivate(); !mounts.isMade) {
            whyNot = mounts.whyNot;
            return;
        }
        work();
    }).join();
    return whyNot;
}

class ReadAhead : public testing::Test {
protected:
    void SetUp() override
    {
        if (posix::GetReadAheadState().mostReaders == 0) {
            GTEST_SKIP() << "Too few cores to read ahead";
        }
        ASSERT_TRUE(WaitUntil(IsAtRest));
        m_scope.AddLocation(m_tree.Root(), std::numeric_limits<int32_t>::max());
    }

    void TearDown() override
    {
        posix::SetFaultHook(nullptr);
        g_areReadersHeld = false;
        g_isOnlyDescribingHeld = false;
        g_areReadersWatched = false;
        g_readerDelay = std::chrono::microseconds(0);
        g_callerHeldAfterFullTable = std::chrono::milliseconds(0);
        g_grain = std::chrono::nanoseconds(0);
        g_grainFrom = std::chrono::nanoseconds(0);
        g_isCoarseClockUpToDate = false;
        g_openerHeld = std::thread::id();
        g_areOpensHeld = false;
        EXPECT_TRUE(WaitUntil(IsAtRest));
    }

    /// Folders `breadth` wide and `depth` deep, with a file in each.
    void AddFolders(const fs::path& folder, int breadth, int depth) const
    {
        std::ofstream(folder / "f") << folder.native();
        for (int i = 0; depth > 0 && i < breadth; ++i) {
            fs::create_directory(folder / std::to_string(i));
            AddFolders(folder / std::to_string(i), breadth, depth - 1);
        }
    }

    /// Lists the root alone, which sets the readers on its sub-folders, once they may read them.
    void ListTheRoot() const
    {
        LetTimesSettle();
        WIN32_FIND_DATAW found;
        FindClose(FindFirstFileExW(m_tree.Path(L"*.*").c_str(), FindExInfoBasic, &found,
                                   FindExSearchNameMatch, nullptr, 0));
    }

    /// Forks, and expects the child to list each folder of the whole tree to its end, as `isWhole`
    /// judges the number of entries in each, in good time.
    void ExpectAForkedChildToList(
        const std::function<bool(const std::vector<std::size_t>&)>& isWhole) const
    {
        constexpr unsigned kChildSeconds = 5;
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            alarm(kChildSeconds);
            std::vector<std::size_t> counts;
            CountTree(m_tree.Root(), counts);
            const bool isEachListed = std::ranges::find(counts, 0) == counts.end();
            _exit(isEachListed && isWhole(counts) ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status)) << "The child hangs";
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }

    static Tree ListDirectly(const std::wstring& root)
    {
        return Directly([&] {
            Tree tree;
            ListTree(root, tree);
            return tree;
        });
    }

    const CTempTree m_tree;
    const fs::path m_root = ToNativePath(m_tree.Root());
    /// The whole tree may be read ahead, as in a search of it.
    CReadAheadScope m_scope;
};

TEST_F(ReadAhead, ListingsReadAheadAreDirectReadsFieldByField)
{
    for (const std::string& name : OddNames()) {
        const fs::path folder = m_root / name;
        fs::create_directories(folder / "deep/er/est");
        fs::create_directory(folder / "empty");
        std::ofstream(folder / "file") << name;
        std::ofstream(folder / "FILE") << name << name;
        fs::create_symlink("file", folder / "to-file");
        fs::create_directory_symlink("..", folder / "up");
        fs::create_symlink("nowhere", folder / "dangling");
        ASSERT_EQ(mkfifo((folder / "fifo").c_str(), S_IRWXU), 0);
    }
    // Folders below the longest path that a call takes, made from their end.
    const std::string longName(200, 'd');
    fs::create_directories(m_root / "long/f");
    for (std::size_t length = 0; length <= PATH_MAX; length += longName.size() + 1) {
        fs::create_directory(m_root / "outer");
        fs::rename(m_root / "long", m_root / "outer" / longName);
        fs::rename(m_root / "outer", m_root / "long");
    }
    // Reading a folder then changes none of the times that a listing gives.
    const timespec times[] = {{time(nullptr) + 3600, 0}, {time(nullptr) - 3600, 0}};
    SetTimesBelow(open(m_root.c_str(), O_RDONLY | O_DIRECTORY), times);
    LetTimesSettle();

    const Tree direct = ListDirectly(m_tree.Root());
    const std::size_t takenBefore = posix::GetReadAheadState().taken;
    Tree readAhead;
    ListTree(m_tree.Root(), readAhead,
             [] { ASSERT_TRUE(WaitUntil([] { return !posix::GetReadAheadState().isBusy; })); });
    EXPECT_EQ(posix::GetReadAheadState().taken - takenBefore, direct.size() - 1);
    EXPECT_EQ(readAhead, direct);
}

// A listing taken fresh describes each entry as a direct one would when it delivers it.
TEST_F(ReadAhead, AnEntryDeliveredAfterItsListingWentStaleIsDescribedAnew)
{
    constexpr int kFiles = 10;
    constexpr char kMore[] = " and larger";
    struct Case {
        const char* name;
        std::function<void(const fs::path& file)> grow;
        std::chrono::milliseconds later;  ///< Before the rest of the listing is delivered.
    };
    const Case cases[] = {
        // Longer than a listing read ahead stays fresh.
        {"grown from outside, and delivered once the listing is older than its lifetime",
         [&](const fs::path& file) { std::ofstream(file, std::ios::app) << kMore; },
         std::chrono::milliseconds(300)},
        {"grown through the layer",
         [&](const fs::path& file) {
             const FileHandle written(CreateFileW(ToWindowsPath(file.native()).c_str(),
                                                  GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                                  FILE_ATTRIBUTE_NORMAL, nullptr));
             DWORD count = 0;
             const std::string content = std::string("small") + kMore;
             ASSERT_TRUE(WriteFile(written.Get(), content.data(),
                                   static_cast<DWORD>(content.size()), &count, nullptr));
         },
         std::chrono::milliseconds(0)},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        ASSERT_TRUE(WaitUntil(IsAtRest));
        RemoveNativeTree(m_root);
        fs::create_directories(m_root / "0");
        for (int i = 0; i < kFiles; ++i) {
            std::ofstream(m_root / "0" / std::to_string(i)) << "small";
        }
        ListTheRoot();
        ASSERT_TRUE(WaitUntil([] { return !posix::GetReadAheadState().isBusy; }));
        const std::size_t takenBefore = posix::GetReadAheadState().taken;
        WIN32_FIND_DATAW found;
        const FindHandle find(FindFirstFileExW(m_tree.Path(L"0\\*.*").c_str(), FindExInfoBasic,
                                               &found, FindExSearchNameMatch, nullptr, 0));
        ASSERT_TRUE(find);
        EXPECT_EQ(posix::GetReadAheadState().taken, takenBefore + 1);
        for (int i = 0; i < kFiles; ++i) {
            test.grow(m_root / "0" / std::to_string(i));
        }
        std::this_thread::sleep_for(test.later);
        std::vector<std::wstring> sizes;
        while (FindNextFileW(find.Get(), &found)) {
            if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
                sizes.push_back(found.cFileName + (L' ' + std::to_wstring(found.nFileSizeLow)));
            }
        }
        EXPECT_GE(sizes.size(), kFiles - 1U);
        EXPECT_THAT(sizes, testing::Each(testing::EndsWith(
                               L' ' + std::to_wstring(std::strlen("small") + std::strlen(kMore)))));
    }
}

TEST_F(ReadAhead, FaultHookSeesEveryCallOfEveryListingOnItsCallersThread)
{
    AddFolders(m_root, 3, 3);
    g_caller = std::this_thread::get_id();
    const auto listWhileReadingAhead = [&] {
        // The readers start on the sub-folders, and the hook comes while they read.
        ListTheRoot();
        posix::SetFaultHook(RecordCall);
        const std::size_t takenBefore = posix::GetReadAheadState().taken;
        Tree tree;
        ListTree(m_tree.Root(), tree);
        posix::SetFaultHook(nullptr);
        EXPECT_EQ(posix::GetReadAheadState().taken, takenBefore);
        return g_calls.Take();
    };
    const std::vector<std::string> first = listWhileReadingAhead();
    ASSERT_TRUE(WaitUntil(HasNoReaders));
    EXPECT_EQ(listWhileReadingAhead(), first);
    EXPECT_EQ(std::ranges::count(first, "openat"), 1 + 3 + 9 + 27);
    EXPECT_THAT(first, testing::Each(testing::Not(testing::EndsWith("@reader"))));
}

TEST_F(ReadAhead, AChangeMadeThroughTheLayerShowsInTheNextListing)
{
    using Folder = const std::wstring&;
    struct Change {
        const char* name;
        std::function<BOOL(Folder)> make;
    };
    const auto writeFile = [](const std::wstring& path, DWORD disposition) {
        const FileHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, disposition,
                                          FILE_ATTRIBUTE_NORMAL, nullptr));
        DWORD written = 0;
        return file && WriteFile(file.Get(), "more", 4, &written, nullptr);
    };
    const std::wstring moved = m_tree.Path(L"1\\moved");
    // A link from outside the tree, whose own folder is all that a write through it names.
    const CTempTree elsewhere;
    const std::wstring link = elsewhere.Path(L"link");
    const std::vector<Change> changes = {
        {"a file made", [&](Folder in) { return writeFile(in + L"\\new", CREATE_NEW); }},
        {"a file made only to be read",
         [](Folder in) {
             const FileHandle file(CreateFileW((in + L"\\new").c_str(), GENERIC_READ, 0, nullptr,
                                               CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
             return bool(file);
         }},
        {"a file written", [&](Folder in) { return writeFile(in + L"\\f", CREATE_ALWAYS); }},
        {"a file removed", [](Folder in) { return DeleteFileW((in + L"\\f").c_str()); }},
        {"a file written through a link",
         [&](Folder in) {
             fs::remove(ToNativePath(link));
             fs::create_symlink(ToNativePath(in + L"\\f"), ToNativePath(link));
             return writeFile(link, CREATE_ALWAYS);
         }},
        {"a file renamed",
         [](Folder in) { return MoveFileW((in + L"\\f").c_str(), (in + L"\\g").c_str()); }},
        {"a file copied",
         [](Folder in) { return CopyFileW((in + L"\\f").c_str(), (in + L"\\g").c_str(), TRUE); }},
        {"a file made read-only",
         [](Folder in) {
             return SetFileAttributesW((in + L"\\f").c_str(), FILE_ATTRIBUTE_READONLY);
         }},
        {"a folder made",
         [](Folder in) { return CreateDirectoryW((in + L"\\new").c_str(), nullptr); }},
        // It comes before a sub-folder that the plan holds, in the walk's order.
        {"a folder made among others",
         [](Folder in) { return CreateDirectoryW((in + L"\\00").c_str(), nullptr); }},
        {"a private folder made",
         [](Folder in) { return SUCCEEDED(CreatePrivateFolder(in + L"\\new")); }},
        {"a folder removed", [](Folder in) { return RemoveDirectoryW((in + L"\\0\\0").c_str()); }},
        // The new folder may well have the old one's number.
        {"a folder emptied from outside, removed and made again",
         [](Folder in) {
             fs::remove(ToNativePath(in + L"\\0\\1\\f"));
             const std::wstring folder = in + L"\\0\\1";
             return RemoveDirectoryW(folder.c_str()) && CreateDirectoryW(folder.c_str(), nullptr);
         }},
        // The same file is `1\1\twin` too.
        {"a file with two names written",
         [&](Folder in) { return writeFile(in + L"\\linked", CREATE_ALWAYS); }},
        {"a file with two names made read-only",
         [](Folder in) {
             return SetFileAttributesW((in + L"\\linked").c_str(), FILE_ATTRIBUTE_READONLY);
         }},
        {"a folder moved away",
         [&](Folder in) { return MoveFileW((in + L"\\0").c_str(), moved.c_str()); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        RemoveNativeTree(m_root);
        fs::create_directory(m_root);
        AddFolders(m_root, 2, 3);
        fs::remove(m_root / "0/0/0/f");
        std::ofstream(m_root / "0/linked") << "linked";
        fs::create_hard_link(m_root / "0/linked", m_root / "1/1/twin");
        ASSERT_TRUE(WaitUntil(HasNoReaders));
        LetTimesSettle();
        Tree readAhead;
        // Once the folders below the first are read, the change is made in one of them.
        ListTree(m_tree.Root(), readAhead, [&] {
            ASSERT_TRUE(WaitUntil([] { return !posix::GetReadAheadState().isBusy; }));
            ASSERT_TRUE(change.make(m_tree.Path(L"0")));
        });
        EXPECT_EQ(AfterTheRoot(readAhead), AfterTheRoot(ListDirectly(m_tree.Root())));
        // Once the plan has gone, the budget has all of its bytes back.
        ASSERT_TRUE(WaitUntil(HasNoReaders));
        EXPECT_EQ(posix::GetReadAheadState().held, 0U);
    }
}

TEST_F(ReadAhead, TheWalkReadsAFolderItselfWhileAReaderIsHeldAmidIt)
{
    // Far more than the walk waits for a reader amid a folder.
    constexpr std::chrono::seconds kHeld{5};
    AddFolders(m_root, 2, 3);
    const Tree direct = ListDirectly(m_tree.Root());
    const std::ptrdiff_t descriptors = CountDescriptors();
    const std::size_t takenBefore = posix::GetReadAheadState().taken;

    g_areReadersHeld = true;
    auto release = std::async(std::launch::async, [&] {
        const auto end = std::chrono::steady_clock::now() + kHeld;
        while (g_areReadersHeld && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        g_areReadersHeld = false;
    });
    const auto start = std::chrono::steady_clock::now();
    Tree readAhead;
    ListTree(m_tree.Root(), readAhead,
             [] { ASSERT_TRUE(WaitUntil([] { return g_heldReaders > 0; })); });
    const auto listed = std::chrono::steady_clock::now() - start;
    EXPECT_GT(g_heldReaders, 0);
    g_areReadersHeld = false;
    release.get();

    EXPECT_LT(listed, kHeld);
    EXPECT_EQ(AfterTheRoot(readAhead), AfterTheRoot(direct));
    EXPECT_EQ(posix::GetReadAheadState().taken, takenBefore);
    ASSERT_TRUE(WaitUntil(HasNoReaders));
    EXPECT_EQ(CountDescriptors(), descriptors);
}

TEST_F(ReadAhead, CancelledSearchLeavesNoReaderAndNoDescriptor)
{
    AddFolders(m_root, 6, 3);
    const std::ptrdiff_t descriptors = CountDescriptors();
    bool wereReading = false;
    {
        CTestHost host;
        host.searchType = SearchType::kNameOnly;
        host.inclusions = {Location(m_tree.Root())};
        int accepted = 0;
        host.onCall = [&](std::string_view operation) {
            if (operation == "AcceptItem" && ++accepted == 30) {
                wereReading = posix::GetReadAheadState().readers > 0;
                host.cancelled = true;
            }
            return S_OK;
        };
        EXPECT_EQ(host.Search(), S_OK);
        EXPECT_LE(host.ResultPaths().size(), 30U);
    }
    EXPECT_TRUE(wereReading);
    ASSERT_TRUE(WaitUntil(HasNoReaders));
    EXPECT_EQ(CountDescriptors(), descriptors);
}

TEST_F(ReadAhead, AProcessForkedWhileFoldersAreReadListsThemAll)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "The sanitizers' own locks and threads do not survive a fork amid reading";
#endif
    constexpr int kFiles = 5000;
    for (const char* folder : {"big", "later"}) {
        fs::create_directory(m_root / folder);
    }
    for (int i = 0; i < kFiles; ++i) {
        std::ofstream(m_root / "big" / std::to_string(i));
    }
    // The readers start on the sub-folders, and the process forks while they read.
    ListTheRoot();
    ExpectAForkedChildToList([](const std::vector<std::size_t>& counts) {
        return counts.size() == 3 && counts[1] == kFiles + 2;
    });
}

// The readers that wait for work when the process forks are gone in the child, but the system
// would still count them among the waiters, and wait for them to wake, in a later notification.
TEST_F(ReadAhead, AProcessForkedWhileReadersWaitListsADeepTree)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "The sanitizers' own locks and threads do not survive a fork amid reading";
#endif
    constexpr std::size_t kFolders = 1 + 3 + 9 + 27;
    AddFolders(m_root, 3, 3);
    ListTheRoot();
    ASSERT_TRUE(WaitUntil([] { return !posix::GetReadAheadState().isBusy; }));
    ExpectAForkedChildToList(
        [](const std::vector<std::size_t>& counts) { return counts.size() == kFolders; });
}

// A child forked while another thread holds the scopes' lock, as it does for long among many
// scopes, finds the lock free.
TEST_F(ReadAhead, AProcessForkedWhileTheScopesAreAskedListsItsTree)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "The sanitizers' own locks and threads do not survive a fork amid reading";
#endif
    constexpr int kOtherScopes = 2000;
    constexpr int kForks = 50;
    constexpr std::size_t kFolders = 1 + 3 + 9 + 27 + 81;
    AddFolders(m_root, 3, 4);
    std::vector<std::unique_ptr<CReadAheadScope>> others;
    for (int i = 0; i < kOtherScopes; ++i) {
        others.push_back(std::make_unique<CReadAheadScope>());
        others.back()->AddLocation(m_tree.Path(L"elsewhere" + std::to_wstring(i)), 1);
    }
    // One thread keeps the readers asking whether they may read, the other makes and ends scopes.
    std::atomic<bool> isDone = false;
    std::thread lister([&] {
        while (!isDone) {
            Tree tree;
            ListTree(m_tree.Root(), tree);
        }
    });
    std::thread searcher([&] {
        while (!isDone) {
            CReadAheadScope().AddLocation(m_tree.Root(), 1);
        }
    });
    for (int fork = 0; fork < kForks && !HasFailure(); ++fork) {
        ExpectAForkedChildToList(
            [](const std::vector<std::size_t>& counts) { return counts.size() == kFolders; });
    }
    isDone = true;
    lister.join();
    searcher.join();
}

/// The names in one listing of `folder`, or the error with which it fails.
std::vector<std::wstring> ListNames(const std::wstring& folder)
{
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    const FindHandle find(FindFirstFileExW((folder + L"\\*.*").c_str(), FindExInfoBasic, &found,
                                           FindExSearchNameMatch, nullptr, 0));
    for (bool more = bool(find); more; more = FindNextFileW(find.Get(), &found)) {
        names.emplace_back(found.cFileName);
    }
    if (!find) {
        names.push_back(L"fails with " + std::to_wstring(GetLastError()));
    }
    std::ranges::sort(names);
    return names;
}

TEST_F(ReadAhead, ARelativePathNamesTheFolderThatItNamesWhenTheCallerAsks)
{
    for (const char* folder : {"A", "B"}) {
        fs::create_directories(m_root / folder / "x");
        std::ofstream(m_root / folder / "x" / (std::string("only-in-") + folder));
    }
    const auto listFromA = [] {
        ListNames(L".");
        ASSERT_TRUE(WaitUntil([] { return !posix::GetReadAheadState().isBusy; }));
    };
    const fs::path current = fs::current_path();
    fs::current_path(m_root / "A");
    LetTimesSettle();
    listFromA();
    const std::size_t takenBefore = posix::GetReadAheadState().taken;
    const std::vector<std::wstring> inA = ListNames(L".\\x");
    const std::size_t taken = posix::GetReadAheadState().taken - takenBefore;
    listFromA();
    fs::current_path(m_root / "B");
    const std::vector<std::wstring> inB = ListNames(L".\\x");
    fs::current_path(current);
    EXPECT_EQ(taken, 1U);
    EXPECT_THAT(inA, testing::ElementsAre(L".", L"..", L"only-in-A"));
    EXPECT_THAT(inB, testing::ElementsAre(L".", L"..", L"only-in-B"));
}

// A thread whose own reach differs from the readers' lists what it would list without them.
TEST_F(ReadAhead, AListingGoesOnlyWhereTheCallersOwnCallsReach)
{
    if (geteuid() != 0) {
        GTEST_SKIP() << "Only root can read a folder that another user then may not";
    }
    constexpr uid_t kNobody = 65534;
    const auto becomeNobody = [] {
        syscall(SYS_setfsgid, kNobody);
        syscall(SYS_setfsuid, kNobody);
    };
    // All of its ids, as the kernel asks of a thread that would reach a user-space file system.
    const auto becomeNobodyWholly = [] {
        ASSERT_EQ(syscall(SYS_setresgid, kNobody, kNobody, kNobody), 0);
        ASSERT_EQ(syscall(SYS_setresuid, kNobody, kNobody, kNobody), 0);
    };
    std::optional<CPerCallerFileSystem> served;
    const auto serve = [&](const fs::path& where, bool isForOthers) {
        served.emplace(where, isForOthers);
        return served->IsMounted();
    };
    const auto makeSecret = [&](uid_t owner) {
        fs::create_directory(m_root / "secret");
        std::ofstream(m_root / "secret" / "hidden");
        ASSERT_EQ(chown((m_root / "secret").c_str(), owner, owner), 0);
        fs::permissions(m_root / "secret", fs::perms::owner_all);
    };
    struct Case {
        const char* name;
        std::function<void()> make;
        const wchar_t* folder;
        std::function<void()> reach = nullptr;      ///< On the thread alone.
        std::function<void()> meanwhile = nullptr;  ///< Once the readers have read the folder.
        /// On a thread with mounts of its own, which the readers and the thread share; false where
        /// this system cannot mount them.
        std::function<bool()> mountOwn = nullptr;
        /// On the thread that starts the readers, which have its rights, alone.
        std::function<void()> readersReach = nullptr;
        /// Whether the thread has mounts of its own, apart from the readers', before `reach`.
        bool hasMountsOfItsOwn = false;
    };
    const Case cases[] = {
        {"another file-system user and group", [&] { makeSecret(0); }, L"secret", becomeNobody},
        // The new folder may well have the old one's number.
        {"a folder made where one was that it may not read", [&] { makeSecret(0); }, L"secret",
         becomeNobody,
         [&] {
             RemoveNativeTree(m_root / "secret");
             fs::create_directory(m_root / "secret");
             fs::permissions(m_root / "secret", fs::perms::all);
         }},
        // Root reads the folders of others by these capabilities alone.
        {"fewer capabilities", [&] { makeSecret(kNobody); }, L"secret",
         [] {
             __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
             std::array<__user_cap_data_struct, _LINUX_CAPABILITY_U32S_3> data{};
             ASSERT_EQ(syscall(SYS_capget, &header, data.data()), 0);
             data[0].effective &= ~((1U << CAP_DAC_OVERRIDE) | (1U << CAP_DAC_READ_SEARCH));
             ASSERT_EQ(syscall(SYS_capset, &header, data.data()), 0);
         }},
        // Its names, but not what they name.
        {"a folder that it may read but not search",
         [&] {
             fs::create_directory(m_root / "peek");
             std::ofstream(m_root / "peek" / "file") << "file";
             fs::permissions(m_root / "peek",
                             fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
         },
         L"peek", becomeNobody},
        {"a link to a folder where it may not go",
         [&] {
             fs::create_directories(m_root / "private/sub");
             fs::permissions(m_root / "private", fs::perms::owner_all);
             fs::create_directory(m_root / "pub");
             fs::create_directory_symlink(m_root / "private/sub", m_root / "pub/in");
         },
         L"pub", becomeNobody},
        // The entry is older than what is mounted over it.
        {.name = "mounts of its own, one over an entry",
         .make =
             [&] {
                 fs::create_directories(m_root / "d/e");
                 const timespec times[] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
                 ASSERT_EQ(utimensat(AT_FDCWD, (m_root / "d/e").c_str(), times, 0), 0);
             },
         .folder = L"d",
         .reach =
             [&] { ASSERT_EQ(mount("none", (m_root / "d/e").c_str(), "tmpfs", 0, nullptr), 0); },
         .hasMountsOfItsOwn = true},
        // Which names the file for whoever lists it.
        {.name = "a user-space file system",
         .make = [&] { fs::create_directory(m_root / "fuse"); },
         .folder = L"fuse\\sub",
         .reach = becomeNobody,
         .mountOwn = [&] { return serve(m_root / "fuse", true); }},
        // An entry that only root, which mounted it, may describe.
        {.name = "readers with fewer rights",
         .make = [&] { fs::create_directories(m_root / "d/e"); },
         .folder = L"d",
         .mountOwn = [&] { return serve(m_root / "d/e", false); },
         .readersReach = becomeNobodyWholly},
        // Of the first process, which the readers may not see: to them the folder seems gone.
        {.name = "an entry hidden from the readers",
         .make =
             [&] {
                 fs::create_directories(m_root / "d/e");
                 fs::create_directory(m_root / "p");
             },
         .folder = L"d",
         .mountOwn =
             [&] {
                 const std::string processes = (m_root / "p").native();
                 return mount("proc", processes.c_str(), "proc", 0, "hidepid=invisible") == 0 &&
                        mount((processes + "/1/ns").c_str(), (m_root / "d/e").c_str(), nullptr,
                              MS_BIND, nullptr) == 0;
             },
         .readersReach = becomeNobodyWholly},
    };
    std::vector<std::string> skipped;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        ASSERT_TRUE(WaitUntil(IsAtRest));
        RemoveNativeTree(m_root);
        fs::create_directory(m_root);
        fs::permissions(m_root, fs::perms::all);
        test.make();
        const std::wstring folder = m_tree.Path(test.folder);
        Tree asRead;
        Tree readAhead;
        Tree direct;
        std::string whyNot;
        std::thread([&] {
            if (test.mountOwn) {
                if (const PrivateMounts mounts = MakeMountsPrivate(); !mounts.isMade) {
                    whyNot = mounts.whyNot;
                    return;
                }
                if (!test.mountOwn()) {
                    whyNot = "it cannot mount what the case needs";
                    return;
                }
            }
            // The readers set on the folder by a listing of its parent.
            std::thread([&] {
                if (test.readersReach) {
                    test.readersReach();
                }
                LetTimesSettle();
                ListNames(folder.substr(0, folder.rfind(L'\\')));
                ASSERT_TRUE(WaitUntil([] { return !posix::GetReadAheadState().isBusy; }));
                asRead = WithoutAccessTimes(ListDirectly(folder));
            }).join();
            if (test.meanwhile) {
                test.meanwhile();
            }
            std::thread([&] {
                if (test.hasMountsOfItsOwn) {
                    if (const PrivateMounts mounts = MakeMountsPrivate(); !mounts.isMade) {
                        whyNot = mounts.whyNot;
                        return;
                    }
                }
                if (test.reach) {
                    test.reach();
                }
                ListTree(folder, readAhead);
                direct = ListDirectly(folder);
            }).join();
            served.reset();
        }).join();
        if (!whyNot.empty()) {
            skipped.push_back(test.name + (": " + whyNot));
            continue;
        }
        EXPECT_EQ(WithoutAccessTimes(readAhead), WithoutAccessTimes(direct));
        // What the thread reaches is not what the readers read.
        EXPECT_NE(WithoutAccessTimes(direct), asRead);
    }
    if (!skipped.empty()) {
        GTEST_SKIP() << "Cases that this system cannot make: " << testing::PrintToString(skipped);
    }
}

// A caller that waits for a reader amid its folder, while a caller with other rights begins to
// list, then reads the folder itself and sets readers on its sub-folders. Whatever they read goes
// to neither caller but by that caller's own open.
TEST_F(ReadAhead, AListingReadWhileACallerWaitedGoesOnlyWhereTheTakersOwnOpenReaches)
{
    if (geteuid() != 0) {
        GTEST_SKIP() << "Only root can read a folder that another user then may not";
    }
    constexpr uid_t kNobody = 65534;
    fs::create_directories(m_root / "x/s");
    fs::create_directory(m_root / "y");
    for (int i = 0; i < 10; ++i) {
        std::ofstream(m_root / "x" / std::to_string(i));
    }
    std::ofstream(m_root / "x/s/secret.txt");
    fs::permissions(m_root / "x/s", fs::perms::owner_all);
    fs::permissions(m_root, fs::perms::all);
    g_readerDelay = std::chrono::milliseconds(20);
    g_areReadersWatched = true;
    ListTheRoot();
    ASSERT_TRUE(WaitUntil([] { return g_describedByReaders > 0; }));
    std::vector<std::wstring> secret;
    std::atomic<bool> isWaiterDone = false;
    std::thread other([&] {
        syscall(SYS_setfsgid, kNobody);
        syscall(SYS_setfsuid, kNobody);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ListNames(m_tree.Path(L"y"));
        while (!isWaiterDone) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(WaitUntil([] { return !posix::GetReadAheadState().isBusy; }));
        secret = ListNames(m_tree.Path(L"x\\s"));
    });
    ListNames(m_tree.Path(L"x"));
    isWaiterDone = true;
    other.join();
    EXPECT_THAT(secret,
                testing::ElementsAre(L"fails with " + std::to_wstring(ERROR_ACCESS_DENIED)));
}

TEST_F(ReadAhead, AChangeDropsOnlyTheListingsThatItCanMakeStale)
{
    const CTempTree elsewhere;
    struct Change {
        const char* where;
        std::wstring file;
        std::size_t taken;  ///< Of the six listings below the root.
    };
    // A new file changes its folder's listing, and the folder's own time in its parent's.
    const std::vector<Change> changes = {
        {"outside the tree", elsewhere.Path(L"new"), 6},
        {"in a folder two levels down", m_tree.Path(L"1\\0\\new"), 4},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.where);
        RemoveNativeTree(m_root);
        fs::create_directory(m_root);
        AddFolders(m_root, 2, 2);
        ASSERT_TRUE(WaitUntil(HasNoReaders));
        LetTimesSettle();
        const std::size_t takenBefore = posix::GetReadAheadState().taken;
        Tree readAhead;
        ListTree(m_tree.Root(), readAhead, [&] {
            ASSERT_TRUE(WaitUntil([] { return !posix::GetReadAheadState().isBusy; }));
            const FileHandle file(CreateFileW(change.file.c_str(), GENERIC_WRITE, 0, nullptr,
                                              CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
            ASSERT_TRUE(file);
        });
        EXPECT_EQ(posix::GetReadAheadState().taken - takenBefore, change.taken);
        EXPECT_EQ(AfterTheRoot(readAhead), AfterTheRoot(ListDirectly(m_tree.Root())));
    }
}

TEST_F(ReadAhead, AChangeMadeWhileAReaderIsAmidTheFolderShowsInTheNextListing)
{
    AddFolders(m_root, 1, 1);
    LetTimesSettle();
    g_isOnlyDescribingHeld = true;
    g_areReadersHeld = true;
    Tree readAhead;
    // The reader has read the names of `0` and is describing them when the file is made.
    ListTree(m_tree.Root(), readAhead, [&] {
        ASSERT_TRUE(WaitUntil([] { return g_heldReaders > 0; }));
        ASSERT_TRUE(FileHandle(CreateFileW(m_tree.Path(L"0\\new").c_str(), GENERIC_WRITE, 0,
                                           nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr)));
        g_areReadersHeld = false;
        ASSERT_TRUE(WaitUntil([] { return !posix::GetReadAheadState().isBusy; }));
    });
    EXPECT_EQ(AfterTheRoot(readAhead), AfterTheRoot(ListDirectly(m_tree.Root())));
}

TEST_F(ReadAhead, AReaderStopsBetweenEntriesOnceTheWalkHasReadItsFolderItself)
{
    constexpr int kFiles = 5000;
    fs::create_directory(m_root / "big");
    for (int i = 0; i < kFiles; ++i) {
        std::ofstream(m_root / "big" / std::to_string(i));
    }
    g_isOnlyDescribingHeld = true;
    g_areReadersWatched = true;
    g_areReadersHeld = true;
    ListTheRoot();
    ASSERT_TRUE(WaitUntil([] { return g_heldReaders > 0; }));
    // The walk waits a moment for the reader, then reads the folder itself.
    EXPECT_EQ(ListNames(m_tree.Path(L"big")).size(), kFiles + 2U);
    const int described = g_describedByReaders;
    g_areReadersHeld = false;
    ASSERT_TRUE(WaitUntil([] { return !posix::GetReadAheadState().isBusy; }));
    EXPECT_LE(g_describedByReaders - described, 1);
}

// A folder mounted on after a reader has looked at it, and before the reader opens it. A reader
// that read the new file system would keep it busy.
TEST_F(ReadAhead, AFileSystemMountedWhileAReaderIsAboutToOpenItsFolderCanBeUnmounted)
{
    if (geteuid() != 0) {
        GTEST_SKIP() << "Only root can mount";
    }
    const fs::path mountPoint = m_root / "x";
    fs::create_directory(mountPoint);
    const std::string whyNot = OnThreadWithMountsOfItsOwn([&] {
        g_areOpensHeld = true;
        ListTheRoot();
        ASSERT_TRUE(WaitUntil([] { return g_heldOpens > 0; }));
        ASSERT_EQ(mount("none", mountPoint.c_str(), "tmpfs", 0, nullptr), 0);
        std::ofstream(mountPoint / "file");
        // Or the reader would leave the new file system, changed a moment ago, for that alone.
        LetTimesSettle();
        // Amid the file system's entries, a reader would be held.
        g_isOnlyDescribingHeld = true;
        g_areReadersHeld = true;
        g_areOpensHeld = false;
        ASSERT_TRUE(WaitUntil([] {
            return g_heldOpens == 0 && (g_heldReaders > 0 || !posix::GetReadAheadState().isBusy);
        }));
        const int unmounted = umount(mountPoint.c_str());
        EXPECT_EQ(unmounted, 0) << std::strerror(errno);
        g_areReadersHeld = false;
        if (unmounted != 0) {
            umount2(mountPoint.c_str(), MNT_DETACH);
        }
    });
    if (!whyNot.empty()) {
        GTEST_SKIP() << whyNot;
    }
}

TEST_F(ReadAhead, AnOpenThatFindsTheTableFullWhileReadersHoldDescriptorsGetsOneOfTheirs)
{
    struct Case {
        const char* name;
        std::chrono::milliseconds perEntry;  ///< Of a reader amid its folder.
        int files;
        std::chrono::milliseconds letGoAfter;  ///< The readers, once the table is full.
        std::chrono::milliseconds callerHeld;  ///< After its open fails.
        /// Whether the caller's open begins before the readers take their descriptors, so that it
        /// sees none held before its call, nor after.
        bool isBegunFirst = false;
    };
    const Case cases[] = {
        // The readers go on while the open waits for them, and give way at their next entry.
        {"readers that let go while the caller waits", std::chrono::milliseconds(10), 100,
         std::chrono::milliseconds(10), std::chrono::milliseconds(0)},
        // They end their folders before the caller looks whether they hold any.
        {"readers that let go before the caller looks", std::chrono::milliseconds(2), 8,
         std::chrono::milliseconds(0), std::chrono::milliseconds(30)},
        // What they took and gave back meanwhile is all that tells them from no readers at all.
        {"readers that took theirs and let go while the caller opened",
         std::chrono::milliseconds(2), 8, std::chrono::milliseconds(0),
         std::chrono::milliseconds(30), true},
    };
    // One for each reader: once it has read its own, it has no other to open.
    const unsigned folders = posix::GetReadAheadState().mostReaders;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        ASSERT_TRUE(WaitUntil(IsAtRest));
        RemoveNativeTree(m_root);
        fs::create_directory(m_root);
        for (unsigned folder = 0; folder < folders; ++folder) {
            fs::create_directory(m_root / std::to_string(folder));
            for (int i = 0; i < test.files; ++i) {
                std::ofstream(m_root / std::to_string(folder) / std::to_string(i));
            }
        }
        // Each reader holds its folder's descriptor, and each entry that it describes takes a
        // while.
        g_readerDelay = test.perEntry;
        g_isOnlyDescribingHeld = true;
        g_areReadersWatched = true;
        g_areReadersHeld = true;
        const auto open = [&] {
            const FileHandle file(CreateFileW(m_tree.Path(L"0\\0").c_str(), GENERIC_READ, 0,
                                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                              nullptr));
            return file ? DWORD{ERROR_SUCCESS} : GetLastError();
        };
        std::future<DWORD> begunFirst;
        if (test.isBegunFirst) {
            begunFirst = std::async(std::launch::async, [&] {
                g_openerHeld = std::this_thread::get_id();
                return open();
            });
            ASSERT_TRUE(WaitUntil([] { return g_isOpenerHeld.load(); }));
        }
        ListTheRoot();
        ASSERT_TRUE(WaitUntil([&] { return g_heldReaders == static_cast<int>(folders); }));
        rlimit limit{};
        ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
        rlimit few = limit;
        few.rlim_cur = 256;
        ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &few), 0);
        std::vector<int> copies;
        for (int copy = dup(STDERR_FILENO); copy != -1; copy = dup(STDERR_FILENO)) {
            copies.push_back(copy);
        }
        const int filled = errno;
        g_callerHeldAfterFullTable = test.callerHeld;
        std::thread letGo([&] {
            std::this_thread::sleep_for(test.letGoAfter);
            g_areReadersHeld = false;
        });
        g_openerHeld = std::thread::id();
        const DWORD error = test.isBegunFirst ? begunFirst.get() : open();
        letGo.join();
        for (const int copy : copies) {
            close(copy);
        }
        setrlimit(RLIMIT_NOFILE, &limit);
        g_callerHeldAfterFullTable = std::chrono::milliseconds(0);
        ASSERT_EQ(filled, EMFILE);
        EXPECT_EQ(error, ERROR_SUCCESS);
    }
}

TEST_F(ReadAhead, AReaderAmidASlowFolderEndsSoonAfterTheWalkAsksNoMore)
{
    // Two seconds of reading, were the reader to finish the folder.
    constexpr int kFiles = 10000;
    g_readerDelay = std::chrono::microseconds(200);
    constexpr auto kSoon = std::chrono::seconds(1);
    fs::create_directory(m_root / "slow");
    for (int i = 0; i < kFiles; ++i) {
        std::ofstream(m_root / "slow" / std::to_string(i));
    }
    const std::ptrdiff_t descriptors = CountDescriptors();
    g_areReadersWatched = true;
    ListTheRoot();
    const auto asked = std::chrono::steady_clock::now();
    ASSERT_TRUE(WaitUntil([] { return g_describedByReaders > 0; }));
    ASSERT_TRUE(WaitUntil([&] { return HasNoReaders() && CountDescriptors() == descriptors; }));
    EXPECT_LT(std::chrono::steady_clock::now() - asked, kSoon);
    EXPECT_LT(g_describedByReaders, kFiles);
}

/// The entries in one listing of `folder`, of which nothing is kept.
std::size_t CountEntries(const std::wstring& folder)
{
    std::size_t count = 0;
    WIN32_FIND_DATAW found;
    const FindHandle find(FindFirstFileExW((folder + L"\\*.*").c_str(), FindExInfoBasic, &found,
                                           FindExSearchNameMatch, nullptr, 0));
    for (bool more = bool(find); more; more = FindNextFileW(find.Get(), &found)) {
        ++count;
    }
    return count;
}

/// The bytes that the process holds at most while `work` runs, beyond those it held before.
std::size_t PeakWhile(const std::function<void()>& work)
{
    const auto held = [] {
        const struct mallinfo2 info = mallinfo2();
        return info.uordblks + info.hblkhd;
    };
    const std::size_t before = held();
    std::atomic<std::size_t> peak = before;
    std::atomic<bool> isDone = false;
    std::thread sampler([&] {
        while (!isDone) {
            peak = std::max(peak.load(), held());
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    work();
    isDone = true;
    sampler.join();
    return peak - before;
}

TEST_F(ReadAhead, WhatIsHeldAheadOfTheWalkStaysWithinItsBudget)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "The sanitizers' allocators do not count what the program holds";
#endif
    // What the read-ahead may hold, 4 MiB, and 1.5 MiB for the readers' own blocks.
    constexpr std::size_t kMostMore = std::size_t{11} << 19;
    const std::string name(NAME_MAX, 'n');
    const std::wstring windowsName = L'\\' + std::wstring(name.begin(), name.end());
    struct Case {
        const char* name;
        std::function<void()> make;
        std::vector<std::wstring> folders;  ///< That the walk lists, in its order.
    };
    constexpr int kLevels = 1500;
    constexpr int kSubFolders = 10000;
    // Of a length at which the list of `kSubFolders` of them takes most of the budget, and their
    // places in the plan more than all of it.
    const std::string mediumName(60, 'm');
    // Each listing of the root begins a plan anew, as one search after another would, and holds
    // the list of its sub-folders for a moment only.
    constexpr int kListings = 4;
    std::vector<std::wstring> rootAgain(kListings, m_tree.Root());
    rootAgain.push_back(m_tree.Path(std::to_wstring(kSubFolders) +
                                    std::wstring(mediumName.begin(), mediumName.end())));
    std::vector<std::wstring> chain = {m_tree.Root()};
    for (int level = 0; level < kLevels; ++level) {
        chain.push_back(chain.back() + windowsName);
    }
    const Case cases[] = {
        {"a deep chain of long names",
         [&] {
             int folder = open(m_root.c_str(), O_RDONLY | O_DIRECTORY);
             for (int level = 0; level < kLevels; ++level) {
                 ASSERT_EQ(mkdirat(folder, name.c_str(), S_IRWXU), 0);
                 const int below = openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY);
                 close(folder);
                 folder = below;
             }
             close(folder);
         },
         chain},
        // Whoever reads `wide` lists its sub-folders; `a` is small enough to be read ahead.
        {"a wide folder of long names",
         [&] {
             fs::create_directory(m_root / "a");
             fs::create_directory(m_root / "wide");
             for (int i = 0; i < kSubFolders; ++i) {
                 fs::create_directory(m_root / "wide" / (std::to_string(i) + name.substr(8)));
             }
         },
         {m_tree.Root(), m_tree.Path(L"a"), m_tree.Path(L"wide")}},
        // The walk lists the sub-folders of the root, and holds that list while it queues them.
        {"a folder of many sub-folders, listed again and again",
         [&] {
             for (int i = 0; i < kSubFolders; ++i) {
                 fs::create_directory(m_root / (std::to_string(kSubFolders + i) + mediumName));
             }
         },
         rootAgain},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        RemoveNativeTree(m_root);
        fs::create_directory(m_root);
        test.make();
        LetTimesSettle();
        // The readers run as far ahead as they may before the walk goes on.
        const auto list = [&] {
            for (const std::wstring& folder : test.folders) {
                CountEntries(folder);
                ASSERT_TRUE(WaitUntil([] { return !posix::GetReadAheadState().isBusy; }));
            }
        };
        const std::size_t direct = Directly([&] { return PeakWhile(list); });
        ASSERT_TRUE(WaitUntil(IsAtRest));
        const std::size_t takenBefore = posix::GetReadAheadState().taken;
        const std::size_t readAhead = PeakWhile(list);
        EXPECT_GT(posix::GetReadAheadState().taken, takenBefore);
        EXPECT_LT(readAhead, direct + kMostMore) << "direct " << direct;
    }
}

/// The names in a direct listing of `folder`.
std::vector<std::wstring> ListNamesDirectly(const std::wstring& folder)
{
    return Directly([&] { return ListNames(folder); });
}

/// Runs `work` on a thread of its own, in a mount namespace of its own, which the readers that it
/// starts share, once `mount`, a shell command, has mounted a file system at `$mounted` below
/// `root`; `$spare` names a path that it may use. Gives why not, where the machine does not allow
/// it.
std::string OnMountOfItsOwn(const fs::path& root, const std::string& mount,
                            const std::function<void(const fs::path& mounted)>& work)
{
    std::string whyNot;
    const std::string noMounts = OnThreadWithMountsOfItsOwn([&] {
        const fs::path mounted = root / "mounted";
        fs::create_directory(mounted);
        const std::string command = "{ PATH=$PATH:/usr/sbin:/sbin; mounted='" + mounted.native() +
                                    "'; spare='" + (root / "spare").native() + "'; " + mount +
                                    "; } >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0) {
            whyNot = "Cannot mount what this makes: " + mount;
            return;
        }
        work(mounted);
        umount2(mounted.c_str(), MNT_DETACH);
    });
    return noMounts.empty() ? whyNot : noMounts;
}

/// An ext4 file system, made with `options`, on a loop device.
std::string Ext4(const std::string& options)
{
    return "truncate -s 32M \"$spare\" && mkfs.ext4 -q -F " + options +
           " \"$spare\" && mount -o loop \"$spare\" \"$mounted\"";
}

/// Folders below `below`, each changed a moment ago and then read ahead, which `change` changes
/// again from outside before the walk lists them: the walk lists what a direct listing gives,
/// though the second change came in the same second, or tick, as the first.
void ExpectEachChangeSinceTheReadingToShow(const fs::path& below,
                                           const std::function<void(const fs::path&)>& change)
{
    constexpr int kRounds = 20;
    std::vector<int> wrong;
    for (int round = 0; round < kRounds; ++round) {
        const fs::path parent = below / std::to_string(round);
        fs::create_directories(parent / "x");
        std::ofstream(parent / "x" / "old");
        ListNames(ToWindowsPath(parent.native()));
        ASSERT_TRUE(WaitUntil([] { return !posix::GetReadAheadState().isBusy; }));
        change(parent / "x");
        const std::wstring folder = ToWindowsPath((parent / "x").native());
        if (ListNames(folder) != ListNamesDirectly(folder)) {
            wrong.push_back(round);
        }
    }
    EXPECT_THAT(wrong, testing::IsEmpty()) << "Rounds whose listing is not a direct one";
}

void MakeFile(const fs::path& folder)
{
    std::ofstream(folder / "new");
}

/// Where a folder was removed, a new one, which may well have the old one's number.
void MakeAgain(const fs::path& folder)
{
    RemoveNativeTree(folder);
    fs::create_directory(folder);
    MakeFile(folder);
}

TEST_F(ReadAhead, AChangeInTheSecondOfTheLastShowsWhereTimesHoldWholeSeconds)
{
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> change;
    };
    const Case cases[] = {
        {"a file made", MakeFile},
        // There is no birth to tell the new folder from the old.
        {"the folder removed and made again", MakeAgain},
    };
    const std::string whyNot =
        OnMountOfItsOwn(m_root, Ext4("-I 128"), [&](const fs::path& mounted) {
            for (const Case& test : cases) {
                SCOPED_TRACE(test.name);
                ExpectEachChangeSinceTheReadingToShow(mounted / test.name, test.change);
            }
        });
    if (!whyNot.empty()) {
        GTEST_SKIP() << whyNot;
    }
}

// Every file system did so before Linux 6.13, and some still do.
TEST_F(ReadAhead, AChangeInTheTickOfTheLastShowsWhereTheKernelStampsCoarseTicks)
{
    {
        SCOPED_TRACE("times that resolve a tick, and a coarse clock that is up to date");
        g_grain = CoarseTick();
        g_isCoarseClockUpToDate = true;
        ExpectEachChangeSinceTheReadingToShow(m_root / "kept", MakeFile);
        g_isCoarseClockUpToDate = false;
        g_grain = std::chrono::nanoseconds(0);
    }
    SCOPED_TRACE("an overlay whose upper layer is on ramfs, which the kernel stamps so");
    // Readers that this thread started see none of the other thread's mounts.
    ASSERT_TRUE(WaitUntil(IsAtRest));
    const std::string whyNot = OnMountOfItsOwn(
        m_root,
        "mkdir \"$spare\" && mount -t ramfs none \"$spare\" && mkdir \"$spare/lower\" "
        "\"$spare/upper\" \"$spare/work\" && mount -t overlay -o "
        "\"lowerdir=$spare/lower,upperdir=$spare/upper,workdir=$spare/work\" none \"$mounted\"",
        [&](const fs::path& mounted) { ExpectEachChangeSinceTheReadingToShow(mounted, MakeFile); });
    if (!whyNot.empty()) {
        GTEST_SKIP() << whyNot;
    }
}

// Times that move once an hour show no change: a folder made again is told from the old one by its
// birth alone.
TEST_F(ReadAhead, AFolderMadeAgainWithTheOldOnesNumberIsToldFromItByItsBirth)
{
    g_grain = std::chrono::hours(1);
    ExpectEachChangeSinceTheReadingToShow(m_root, MakeAgain);
}

/// The key of the file system mounted at `mounted`, for folders to be encrypted with.
class CEncryptionKey {
public:
    explicit CEncryptionKey(const fs::path& mounted)
        : m_system(open(mounted.c_str(), O_RDONLY | O_DIRECTORY))
    {
        Add();
    }
    CEncryptionKey(const CEncryptionKey&) = delete;
    CEncryptionKey& operator=(const CEncryptionKey&) = delete;
    ~CEncryptionKey() { close(m_system); }

    bool Add()
    {
        constexpr std::size_t kKeySize = 64;
        std::vector<char> buffer(sizeof(fscrypt_add_key_arg) + kKeySize);
        auto* key = reinterpret_cast<fscrypt_add_key_arg*>(buffer.data());
        key->key_spec.type = FSCRYPT_KEY_SPEC_TYPE_IDENTIFIER;
        key->raw_size = kKeySize;
        std::memset(key->raw, 'k', kKeySize);
        m_isPresent = ioctl(m_system, FS_IOC_ADD_ENCRYPTION_KEY, key) == 0;
        m_key = key->key_spec;
        return m_isPresent;
    }

    bool Remove()
    {
        fscrypt_remove_key_arg removal{};
        removal.key_spec = m_key;
        m_isPresent = ioctl(m_system, FS_IOC_REMOVE_ENCRYPTION_KEY, &removal) != 0;
        return !m_isPresent && removal.removal_status_flags == 0;
    }

    bool IsPresent() const { return m_isPresent; }

    /// Encrypts `folder`, which is empty, with this key.
    bool Encrypt(const fs::path& folder) const
    {
        fscrypt_policy_v2 policy{};
        policy.version = FSCRYPT_POLICY_V2;
        policy.contents_encryption_mode = FSCRYPT_MODE_AES_256_XTS;
        policy.filenames_encryption_mode = FSCRYPT_MODE_AES_256_CTS;
        policy.flags = FSCRYPT_POLICY_FLAGS_PAD_32;
        std::memcpy(policy.master_key_identifier, m_key.u.identifier,
                    sizeof policy.master_key_identifier);
        const int opened = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
        const bool isEncrypted = ioctl(opened, FS_IOC_SET_ENCRYPTION_POLICY, &policy) == 0;
        const int error = errno;
        close(opened);
        errno = error;
        return isEncrypted;
    }

private:
    int m_system;
    fscrypt_key_specifier m_key{};
    bool m_isPresent = false;
};

// Its names are plain while its key is present, and others once it goes, and neither moves the
// folder's times.
TEST_F(ReadAhead, NoListingOfAnEncryptedFolderIsTaken)
{
    static constexpr const char* kFiles[] = {"salaries.txt", "secret-plan.txt"};
    const std::string whyNot =
        OnMountOfItsOwn(m_root, Ext4("-O encrypt"), [&](const fs::path& mounted) {
            CEncryptionKey key(mounted);
            const fs::path secret = mounted / "p" / "secret";
            fs::create_directories(secret);
            if (!key.IsPresent() || !key.Encrypt(secret)) {
                GTEST_SKIP() << "The kernel encrypts no folder here: " << std::strerror(errno);
            }
            for (const char* name : kFiles) {
                std::ofstream(secret / name);
            }
            LetTimesSettle();
            for (const bool isPresentWhenRead : {true, false}) {
                SCOPED_TRACE(isPresentWhenRead ? "the key removed" : "the key added");
                ASSERT_TRUE(WaitUntil(IsAtRest));
                ListNames(ToWindowsPath(secret.parent_path().native()));
                ASSERT_TRUE(WaitUntil([] { return !posix::GetReadAheadState().isBusy; }));
                ASSERT_TRUE(isPresentWhenRead ? key.Remove() : key.Add());
                const std::wstring folder = ToWindowsPath(secret.native());
                const std::vector<std::wstring> names = ListNames(folder);
                EXPECT_EQ(names, ListNamesDirectly(folder));
                EXPECT_EQ(names.size(), std::size(kFiles) + 2) << "and the folder's own two";
            }
        });
    if (!whyNot.empty()) {
        GTEST_SKIP() << whyNot;
    }
}

// Any thread may lower the limit while readers run, and they leave the last descriptors under it
// to the process, whatever it was when they began.
TEST_F(ReadAhead, ReadersLeaveTheLastDescriptorsUnderTheLimitAsItIsNow)
{
    constexpr int kFolders = 3;
    constexpr int kFiles = 100;
    constexpr rlim_t kLowered = 256;
    for (int folder = 0; folder < kFolders; ++folder) {
        fs::create_directory(m_root / std::to_string(folder));
        for (int i = 0; i < kFiles; ++i) {
            std::ofstream(m_root / std::to_string(folder) / std::to_string(i));
        }
    }
    // The readers are held before they open their folders, and then describe each entry slowly.
    g_areReadersWatched = true;
    g_areReadersHeld = true;
    g_readerDelay = std::chrono::milliseconds(10);
    ListTheRoot();
    const int readers =
        std::min(kFolders, static_cast<int>(posix::GetReadAheadState().mostReaders));
    ASSERT_TRUE(WaitUntil([&] { return g_heldReaders == readers; }));
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
    rlimit lowered = limit;
    lowered.rlim_cur = kLowered;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &lowered), 0);
    std::vector<int> copies;
    for (int copy = dup(STDERR_FILENO); copy != -1; copy = dup(STDERR_FILENO)) {
        copies.push_back(copy);
    }
    // One for each reader: one that found the table full would keep the others from reading.
    for (int i = 0; i < readers && !copies.empty(); ++i) {
        close(copies.back());
        copies.pop_back();
    }
    // Held at their first look at the folder, they describe its entries once they have opened it.
    g_describedByReaders = 0;
    g_areReadersHeld = false;
    EXPECT_TRUE(WaitUntil(
        [] { return posix::GetReadAheadState().readers == 0 || g_describedByReaders > 0; }));
    std::vector<int> ours;
    for (int i = 0; i < readers; ++i) {
        ours.push_back(dup(STDERR_FILENO));
    }
    for (const int copy : copies) {
        close(copy);
    }
    setrlimit(RLIMIT_NOFILE, &limit);
    EXPECT_THAT(ours, testing::Each(testing::Ne(-1)));
    for (const int copy : ours) {
        close(copy);
    }
}

// One reader alone is caught up by the walk, which waits for it at every other folder; and on
// four cores the content threads have none to spare.
TEST(ReadAheadReaders, AreNoneOnFourCoresAndNeverOneAlone)
{
    const std::vector<std::pair<unsigned, unsigned>> readersForCores = {
        {1, 0}, {4, 0}, {5, 2}, {7, 2}, {8, 3}, {15, 3}, {256, 3}};
    for (const auto& [cores, readers] : readersForCores) {
        EXPECT_EQ(posix::CountReadersFor(cores), readers) << cores << " cores";
    }
}

}  // namespace
}  // namespace pathmoor::test
