// What the readers that run ahead of the walk must not change in a search: the descriptors that the
// walk has left, what the searching thread itself reaches, by its current and root folders, its
// rights, its mounts and its sandbox, and the folders past its depth limit. Each search here gives
// what it would give with no readers, and so passes on a machine too small to have them.

#include <dirent.h>
#include <fcntl.h>
#include <linux/landlock.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <limits>
#include <thread>

#include <gmock/gmock.h>

#include "platform/posix/names.h"
#include "platform/posix/read_ahead.h"
#include "platform/read_ahead_scope.h"
#include "support/native_tree.h"
#include "support/private_mounts.h"
#include "support/temp_tree.h"
#include "support/test_host.h"
#include "support/wait_until.h"

namespace pathmoor::test {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::IsEmpty;

bool HasNoReaders()
{
    return posix::GetReadAheadState().readers == 0;
}

/// As a test finds the layer and leaves it: no readers, and none kept off by a full table.
bool IsAtRest()
{
    const posix::ReadAheadState state = posix::GetReadAheadState();
    return state.readers == 0 && !state.isGivingWay;
}

bool IsIdle()
{
    return !posix::GetReadAheadState().isBusy;
}

/// Whether a result is one of the files that `AddFolders` makes.
bool IsFile(const std::wstring& path)
{
    return path == L"f" || path.ends_with(L"\\f");
}

class ReadAheadBounds : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(WaitUntil(IsAtRest)); }
    void TearDown() override { EXPECT_TRUE(WaitUntil(IsAtRest)); }

    /// Folders `breadth` wide and `depth` deep below `folder`, with a file in each.
    static void AddFolders(const fs::path& folder, int breadth, int depth)
    {
        std::ofstream(folder / "f") << "needle";
        for (int i = 0; depth > 0 && i < breadth; ++i) {
            fs::create_directory(folder / std::to_string(i));
            AddFolders(folder / std::to_string(i), breadth, depth - 1);
        }
    }

    /// A name-only search of `path` that the host cancels at the first item. The walk has listed
    /// the folder by then, and so set readers on its sub-folders, which have read them on return.
    static void SearchAndCancel(const std::wstring& path)
    {
        CTestHost host;
        host.searchType = SearchType::kNameOnly;
        host.inclusions = {Location(path)};
        host.onCall = [&](std::string_view operation) {
            host.cancelled = host.cancelled || operation == "AcceptItem";
            return S_OK;
        };
        EXPECT_EQ(host.Search(), S_OK);
        ASSERT_TRUE(WaitUntil(IsIdle));
    }

    const CTempTree m_tree;
    const fs::path m_root = ToNativePath(m_tree.Root());
};

/// Leaves the process only `free` descriptors below a soft limit of `limit` while it lives.
class CFewDescriptors {
public:
    CFewDescriptors(rlim_t limit, int free)
    {
        EXPECT_EQ(getrlimit(RLIMIT_NOFILE, &m_limit), 0);
        rlimit lower = m_limit;
        lower.rlim_cur = limit;
        EXPECT_EQ(setrlimit(RLIMIT_NOFILE, &lower), 0);
        for (int copy = dup(STDERR_FILENO); copy != -1; copy = dup(STDERR_FILENO)) {
            m_copies.push_back(copy);
        }
        EXPECT_EQ(errno, EMFILE);
        for (int i = 0; i < free && !m_copies.empty(); ++i) {
            close(m_copies.back());
            m_copies.pop_back();
        }
    }
    CFewDescriptors(const CFewDescriptors&) = delete;
    CFewDescriptors& operator=(const CFewDescriptors&) = delete;

    ~CFewDescriptors()
    {
        for (const int copy : m_copies) {
            close(copy);
        }
        setrlimit(RLIMIT_NOFILE, &m_limit);
    }

private:
    rlimit m_limit{};
    std::vector<int> m_copies;
};

TEST_F(ReadAheadBounds, ASearchWithFewDescriptorsLeftFindsEveryFile)
{
    // A little above the usual limit, where the hard limit allows, with all but a few descriptors
    // taken. Readers run from the usual limit up.
    constexpr rlim_t kUsualLimit = 1024;
    constexpr rlim_t kAboveTheUsualLimit = 1100;
    rlimit hard{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &hard), 0);
    if (hard.rlim_max < kUsualLimit) {
        GTEST_SKIP() << "Readers need a limit of " << kUsualLimit
                     << " open files, above this hard limit of " << hard.rlim_max;
    }
    const rlim_t limit = std::min(kAboveTheUsualLimit, hard.rlim_max);
    struct Case {
        const char* name;
        SearchType type;
        int32_t threads;
        int free;
    };
    // Each search has what it needs with no readers: one for the walk, and one for each content
    // thread.
    const Case cases[] = {
        {"a name-only search", SearchType::kNameOnly, 1, 1},
        {"a content search on two threads", SearchType::kContent, 2, 3},
    };
    // 1 + 7 + 49 + 343 + 2401 folders, each with one file.
    AddFolders(m_root, 7, 4);
    LetTimesSettle();
    constexpr std::size_t kFiles = 2801;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        ASSERT_TRUE(WaitUntil(HasNoReaders));
        CTestHost host;
        host.searchType = test.type;
        host.maxThreads = test.threads;
        HRESULT result = E_FAIL;
        {
            const CFewDescriptors few(limit, test.free);
            result = host.Search(m_tree.Root());
        }
        EXPECT_EQ(result, S_OK);
        const std::vector<std::wstring> found = host.ResultPaths(m_tree.Root());
        EXPECT_EQ(std::ranges::count_if(found, IsFile), kFiles);
        EXPECT_EQ(host.unreadable.Get().size(), 0U) << "files whose content could not be read";
        EXPECT_THAT(host.messages.Get(), IsEmpty());
    }
}

/// Forbids the calling thread to list any folder, and is false where the kernel has no such rule.
bool ForbidListingFolders()
{
    landlock_ruleset_attr rules{};
    rules.handled_access_fs = LANDLOCK_ACCESS_FS_READ_DIR;
    const int ruleset =
        static_cast<int>(syscall(SYS_landlock_create_ruleset, &rules, sizeof rules, 0));
    const bool isForbidden = ruleset != -1 && prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
                             syscall(SYS_landlock_restrict_self, ruleset, 0) == 0;
    if (ruleset != -1) {
        close(ruleset);
    }
    return isForbidden;
}

// A search on a thread whose reach differs from that of the readers, while another search keeps
// what they read: it finds what the thread itself would find without them.
TEST_F(ReadAheadBounds, ASearchFindsWhatItsOwnThreadReaches)
{
    constexpr uid_t kNobody = 65534;
    const fs::path current = fs::current_path();
    const fs::path jail = m_root / "jail";
    struct Case {
        const char* name;
        bool needsRoot;
        std::function<void()> make;
        /// Searched once the readers have read below it, on this thread; none when `reach` is.
        std::wstring first;
        /// On the thread of the second search, before it; false when it cannot be done here.
        std::function<bool()> reach;
        std::wstring searched;
        std::vector<std::wstring> found;
    };
    const Case cases[] = {
        {"a relative path after the current folder changes",
         false,
         [&] {
             for (const char* folder : {"A", "B"}) {
                 fs::create_directories(m_root / folder / "x");
                 std::ofstream(m_root / folder / "x" / (std::string("only-in-") + folder));
             }
             fs::current_path(m_root / "A");
         },
         L".",
         [&] { return chdir((m_root / "B").c_str()) == 0; },
         L".\\x",
         {L".\\x\\only-in-B"}},
        {"another file-system user",
         true,
         [&] {
             fs::create_directory(m_root / "secret");
             std::ofstream(m_root / "secret" / "hidden");
             fs::permissions(m_root / "secret", fs::perms::owner_all);
         },
         m_tree.Root(),
         [] { return syscall(SYS_setfsgid, kNobody) >= 0 && syscall(SYS_setfsuid, kNobody) >= 0; },
         m_tree.Path(L"secret"),
         {}},
        {"a root folder of its own",
         true,
         [&] {
             fs::create_directories(m_root / "x");
             std::ofstream(m_root / "x" / "outside");
             fs::create_directories(jail / m_root.relative_path() / "x");
             std::ofstream(jail / m_root.relative_path() / "x" / "inside");
         },
         m_tree.Root(),
         [&] { return unshare(CLONE_FS) == 0 && chroot(jail.c_str()) == 0 && chdir("/") == 0; },
         m_tree.Path(L"x"),
         {m_tree.Path(L"x\\inside")}},
        // Readers that the thread starts read `A/x` by its path, which the mount has taken over.
        {"a mount over the current folder's path",
         true,
         [&] {
             fs::create_directories(m_root / "A/x");
             std::ofstream(m_root / "A/x/only-real");
         },
         L"",
         [&] {
             if (const PrivateMounts mounts = MakeMountsPrivate(); !mounts.isMade) {
                 std::cerr << "The thread cannot have mounts of its own: " << mounts.whyNot << "\n";
                 return false;
             }
             if (chdir((m_root / "A").c_str()) != 0 ||
                 mount("none", m_root.c_str(), "tmpfs", 0, nullptr) != 0) {
                 return false;
             }
             fs::create_directories(m_root / "A/x");
             std::ofstream(m_root / "A/x/only-mounted");
             LetTimesSettle();
             SearchAndCancel(L".");
             return true;
         },
         L".\\x",
         {L".\\x\\only-real"}},
        {"a sandbox that forbids listing folders",
         false,
         [&] {
             fs::create_directories(m_root / "pub/d1");
             std::ofstream(m_root / "pub/d1/file");
         },
         m_tree.Root(),
         ForbidListingFolders,
         m_tree.Path(L"pub\\d1"),
         {}},
    };
    std::vector<std::string> skipped;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        if (test.needsRoot && geteuid() != 0) {
            skipped.emplace_back(test.name);
            continue;
        }
        ASSERT_TRUE(WaitUntil(IsAtRest));
        RemoveNativeTree(m_root);
        fs::create_directory(m_root);
        test.make();
        LetTimesSettle();
        // Another search keeps what the readers read.
        CReadAheadScope other;
        other.AddLocation(m_tree.Root(), std::numeric_limits<int32_t>::max());
        if (!test.first.empty()) {
            SearchAndCancel(test.first);
        }
        CTestHost host;
        host.searchType = SearchType::kNameOnly;
        bool isReached = false;
        HRESULT result = E_FAIL;
        std::thread([&] {
            isReached = test.reach();
            if (isReached) {
                result = host.Search(test.searched);
            }
        }).join();
        fs::current_path(current);
        if (!isReached) {
            skipped.emplace_back(test.name);
            continue;
        }
        EXPECT_EQ(result, S_OK);
        EXPECT_EQ(host.ResultPaths(), test.found);
    }
    if (!skipped.empty()) {
        GTEST_SKIP() << "Cases that this system cannot make: " << testing::PrintToString(skipped);
    }
}

TEST_F(ReadAheadBounds, ASearchFromAMountPointReadsAhead)
{
    if (geteuid() != 0 || posix::GetReadAheadState().mostReaders == 0) {
        GTEST_SKIP() << "Only root can mount, and only readers read ahead";
    }
    const std::size_t takenBefore = posix::GetReadAheadState().taken;
    HRESULT result = E_FAIL;
    std::size_t found = 0;
    PrivateMounts mounts;
    // On a thread with mounts of its own, whose readers share them.
    std::thread([&] {
        mounts = MakeMountsPrivate();
        if (!mounts.isMade) {
            return;
        }
        ASSERT_EQ(mount("none", m_root.c_str(), "tmpfs", 0, nullptr), 0);
        // Files that the walk goes through while readers read the folders.
        for (int i = 0; i < 2000; ++i) {
            std::ofstream(m_root / ("file" + std::to_string(i)));
        }
        AddFolders(m_root, 3, 1);
        LetTimesSettle();
        CTestHost host;
        host.searchType = SearchType::kNameOnly;
        // The walk waits at its first file for the readers, however busy the machine.
        bool hasWaited = false;
        host.onCall = [&](std::string_view operation) {
            if (operation == "AcceptItem" && !std::exchange(hasWaited, true)) {
                EXPECT_TRUE(WaitUntil(IsIdle));
            }
            return S_OK;
        };
        result = host.Search(m_tree.Root());
        found = host.ResultPaths().size();
        EXPECT_TRUE(WaitUntil(HasNoReaders));
    }).join();
    if (!mounts.isMade) {
        GTEST_SKIP() << "The thread cannot have mounts of its own: " << mounts.whyNot;
    }
    EXPECT_EQ(result, S_OK);
    // And a file in each of the four folders, and the three folders below the root.
    EXPECT_EQ(found, 2000U + 4 + 3);
    EXPECT_GT(posix::GetReadAheadState().taken, takenBefore);
}

TEST_F(ReadAheadBounds, FoldersPastTheDepthLimitAreNotRead)
{
    fs::create_directories(m_root / "open/1/2/3");
    // Files that the walk goes through before it comes to `open` and to `open/1/2`, while readers
    // read the one and could read the other.
    for (int i = 0; i < 2000; ++i) {
        std::ofstream(m_root / std::to_string(i));
        std::ofstream(m_root / "open/1" / std::to_string(i));
    }
    // The root is the first level. The walk lists the root, `open` and `open/1`.
    const std::vector<fs::path> leftOut = {"open/1/2", "open/1/2/3"};
    // A read moves an access time older than a day, even where reads move it no more than daily.
    const auto backdate = [&](const fs::path& folder) {
        const timespec times[] = {{time(nullptr) - 2 * 24 * 3600, 0}, {0, UTIME_OMIT}};
        EXPECT_EQ(utimensat(AT_FDCWD, (m_root / folder).c_str(), times, 0), 0);
    };
    const auto accessTime = [&](const fs::path& folder) {
        struct stat status {};
        EXPECT_EQ(stat((m_root / folder).c_str(), &status), 0);
        return status.st_atim.tv_sec;
    };
    backdate("open");
    const time_t before = accessTime("open");
    DIR* const entries = opendir((m_root / "open").c_str());
    while (readdir(entries) != nullptr) {
    }
    closedir(entries);
    if (accessTime("open") == before) {
        GTEST_SKIP() << "Reading a folder here does not move its access time";
    }

    std::vector<time_t> times;
    for (const fs::path& folder : leftOut) {
        backdate(folder);
        times.push_back(accessTime(folder));
    }
    CTestHost host;
    host.searchType = SearchType::kNameOnly;
    host.maxDepth = 3;
    LetTimesSettle();
    const std::size_t takenBefore = posix::GetReadAheadState().taken;
    EXPECT_EQ(host.Search(m_tree.Root()), S_OK);
    ASSERT_TRUE(WaitUntil(HasNoReaders));
    // The search read ahead all the same.
    if (posix::GetReadAheadState().mostReaders > 0) {
        EXPECT_GT(posix::GetReadAheadState().taken, takenBefore);
    }
    for (std::size_t i = 0; i < leftOut.size(); ++i) {
        EXPECT_EQ(accessTime(leftOut[i]), times[i]) << leftOut[i];
    }
}

}  // namespace
}  // namespace pathmoor::test
