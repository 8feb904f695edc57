// What the readers that run ahead of the walk must not change in a search: the descriptors that the
// walk has left, the folder that a relative path names, what the caller's own credentials let it
// read, and the folders past its depth limit. Each search here gives what it would give with
// no readers, and so passes on a machine too small to have them.

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include <gmock/gmock.h>

#include "platform/posix/names.h"
#include "platform/posix/read_ahead.h"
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
    // A little above the usual limit, with all but a few descriptors taken.
    constexpr rlim_t kLimit = 1100;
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
    constexpr std::size_t kFiles = 2801;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        ASSERT_TRUE(WaitUntil(HasNoReaders));
        CTestHost host;
        host.searchType = test.type;
        host.maxThreads = test.threads;
        HRESULT result = E_FAIL;
        {
            const CFewDescriptors few(kLimit, test.free);
            result = host.Search(m_tree.Root());
        }
        EXPECT_EQ(result, S_OK);
        const std::vector<std::wstring> found = host.ResultPaths(m_tree.Root());
        EXPECT_EQ(std::ranges::count_if(found, IsFile), kFiles);
        EXPECT_EQ(host.unreadable.Get().size(), 0U) << "files whose content could not be read";
        EXPECT_THAT(host.messages.Get(), IsEmpty());
    }
}

TEST_F(ReadAheadBounds, ARelativePathNamesItsFolderInTheCurrentFolderOfTheMoment)
{
    for (const char* folder : {"A", "B"}) {
        fs::create_directories(m_root / folder / "x");
        std::ofstream(m_root / folder / "x" / (std::string("only-in-") + folder));
    }
    const fs::path current = fs::current_path();
    fs::current_path(m_root / "A");
    SearchAndCancel(L".");
    // Readers read A's `x` once A was listed, and still hold it when B's is asked for.
    fs::current_path(m_root / "B");
    CTestHost host;
    host.searchType = SearchType::kNameOnly;
    const HRESULT result = host.Search(L".\\x");
    fs::current_path(current);
    EXPECT_EQ(result, S_OK);
    EXPECT_THAT(host.ResultPaths(), ElementsAre(L".\\x\\only-in-B"));
}

TEST_F(ReadAheadBounds, AFolderThatTheCallerMayNotReadIsNotListedForIt)
{
    if (geteuid() != 0) {
        GTEST_SKIP() << "Only root can read a folder that another user then may not";
    }
    constexpr uid_t kNobody = 65534;
    fs::create_directory(m_root / "secret");
    std::ofstream(m_root / "secret" / "hidden");
    fs::permissions(m_root / "secret", fs::perms::owner_all);
    SearchAndCancel(m_tree.Root());

    // The file-system user and group belong to the thread alone.
    CTestHost host;
    host.searchType = SearchType::kNameOnly;
    HRESULT result = E_FAIL;
    int directError = 0;
    std::thread([&] {
        syscall(SYS_setfsgid, kNobody);
        syscall(SYS_setfsuid, kNobody);
        const int folder = open((m_root / "secret").c_str(), O_RDONLY | O_DIRECTORY);
        directError = folder == -1 ? errno : 0;
        if (folder != -1) {
            close(folder);
        }
        result = host.Search(m_tree.Path(L"secret"));
    }).join();
    ASSERT_EQ(directError, EACCES);
    EXPECT_EQ(result, S_OK);
    EXPECT_THAT(host.ResultPaths(), IsEmpty());
}

TEST_F(ReadAheadBounds, FoldersPastTheDepthLimitAreNotRead)
{
    fs::create_directories(m_root / "open/1/2/3");
    // Files that the walk goes through before it comes to `open/1/2`, while readers could read it.
    for (int i = 0; i < 2000; ++i) {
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
    EXPECT_EQ(host.Search(m_tree.Root()), S_OK);
    ASSERT_TRUE(WaitUntil(HasNoReaders));
    for (std::size_t i = 0; i < leftOut.size(); ++i) {
        EXPECT_EQ(accessTime(leftOut[i]), times[i]) << leftOut[i];
    }
}

}  // namespace
}  // namespace pathmoor::test
