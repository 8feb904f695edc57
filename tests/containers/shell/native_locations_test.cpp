// The two ways in which Linux shows a folder other than by its path: as the shell's `Home`, and as
// a portable device.

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "containers/folder/folder_fixture.h"
#include "platform/clock.h"
#include "platform/file_time.h"
#include "platform/posix/computer_folder.h"
#include "platform/posix/names.h"
#include "platform/posix/system_call.h"
#include "support/time_zone.h"

namespace pathmoor::test {
namespace {

namespace fs = std::filesystem;

// Results are listed under this name. As an array it counts its terminating null, so std::size
// gives 5, which is also the length of "Home\".
constexpr wchar_t kHome[] = L"Home";

// Points HOME at the temporary tree, so that the shell's Home and a portable device whose id is
// the tree's root both show the same files. Tests change the process's environment and its fault
// hook, and the destructor puts both back.
class NativeHome : public FolderFixture {
protected:
    // Members are initialised before this body runs, so m_oldHome already holds the value that is
    // replaced here.
    NativeHome() { setenv("HOME", m_root.c_str(), 1); }

    ~NativeHome() override
    {
        // Comes first so that a fault set by a test cannot hit the cleanup of the base fixture,
        // whose destructor runs after this one.
        posix::SetFaultHook(nullptr);
        setenv("HOME", m_oldHome.c_str(), 1);
    }

    // Takes the name as raw bytes, so a test can create names that are not valid UTF-8. Missing
    // parent folders are created too.
    void AddNative(const std::string& path, const std::string& content) const
    {
        fs::create_directories((m_root / path).parent_path());
        std::ofstream(m_root / path) << content;
    }

    Ptr<TestLocation> MakeLocation(LocationType type) const
    {
        // The shell location is spelt in another case on purpose: it has to be found as Home
        // nevertheless.
        const auto location = Location(type == LocationType::kShellFolder ? L"hOME" : kHome);
        location->type = type;
        // Tells the portable device which folder it is; the shell location gets to the same folder
        // through HOME.
        location->deviceId = m_tree.Root();
        return location;
    }

    /// The container that a search of the location starts from.
    Ptr<IContainer> OpenAs(LocationType type) const
    {
        const auto entry = type == LocationType::kShellFolder ? MonikerEntryType::kShellFolder
                                                              : MonikerEntryType::kPortableDevice;
        return Resolve(*m_host.library, MonikerOf({{entry, kHome, m_tree.Root()}}));
    }

    /// Makes every such system call fail, after it has passed `passes` times.
    static void FailCalls(std::string_view call, int error, int passes = 0)
    {
        // Static because the hook's lambda captures nothing. A new call overwrites the previous
        // fault along with its count, so one fault is in force at a time.
        static std::tuple<std::string_view, int, int> fault;
        fault = {call, error, passes};
        posix::SetFaultHook([](std::string_view asked) {
            // Only calls of the asked name count down. With `passes` 1 the first such call sees 1
            // and goes through, the second sees 0 and gets the error, and so do those after it.
            // Returning 0 means no fault.
            auto& [name, code, left] = fault;
            return asked == name && left-- <= 0 ? code : 0;
        });
    }

    const fs::path m_root = ToNativePath(m_tree.Root());
    const std::string m_oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
};

class NativeLocation : public NativeHome, public testing::WithParamInterface<LocationType> {
protected:
    void TearDown() override
    {
        // Kept results can hold on to temporary files, so they go first; what is left after that
        // has been leaked.
        m_host.results.Clear();
        EXPECT_THAT(TempFiles(), IsEmpty());
    }

    /// Each file that holds the needle holds its own native path after it.
    void AddHostileTree() const
    {
        // Ten names that differ only in case, begin with a dot or a blank, or hold a backslash, a
        // colon, markup characters, a line break or bytes that are not UTF-8. The needle stands
        // behind 70,000 other bytes, so reading just the start of a file does not find it.
        for (const char* path :
             {"a.txt", "A.txt", "DEVICE", ".hidden", "sub/a.txt", "Sub/a.txt", "SUB/deep/a.txt",
              " blank /in/dot.", "<&\">/a\\b:c", "bad\xFF\n/\xC3\xA9.\xFE"}) {
            AddNative(path, std::string(70'000, 'x') + "needle" + path);
        }
        // These two have no needle: they raise the number of searched files to 12 while the
        // results stay at 10.
        AddNative("sub/miss.txt", "nothing");
        AddNative("sub/empty", "");
    }

    void Search(CTestHost& host) const
    {
        host.inclusions = {MakeLocation(GetParam())};
        EXPECT_GE(host.Search(), 0);
    }

    Ptr<IContainer> Root() const { return OpenAs(GetParam()); }
};

TEST_P(NativeLocation, EveryModeFindsWhatASearchByPathFinds)
{
    AddHostileTree();
    // The search by path is the yardstick. Each mode then gets a host of its own, so that no
    // result or count carries over, and paths are compared below their different roots.
    ASSERT_GE(m_host.Search(m_tree.Root()), 0);
    ASSERT_EQ(m_host.results.GetCount(), 10);
    for (const ScheduleMode mode : kAllModes) {
        CTestHost host;
        host.mode = mode;
        Search(host);
        EXPECT_EQ(host.ResultPaths(kHome), m_host.ResultPaths(m_tree.Root()));
        EXPECT_EQ(host.searched.Get().size(), 12);
        EXPECT_THAT(host.unreadable.Get(), IsEmpty());
    }
    EXPECT_THAT(m_log.Texts(), IsEmpty());
}

TEST_P(NativeLocation, StoredItemIsReadAndSearchedAgain)
{
    AddHostileTree();
    CTestHost first;
    Search(first);
    ASSERT_EQ(first.results.GetCount(), 10);
    ItemVector stored;
    for (const auto& found : first.results.Items()) {
        // Cuts "Home\" off, five characters: "Home\sub\a.txt" becomes "sub\a.txt".
        const std::wstring below = PathOf(found).substr(std::size(kHome));
        EXPECT_EQ(Read(ThroughStore(found)),
                  std::string(70'000, 'x') + "needle" + ToNativePath(L".\\" + below).substr(2));
        stored.push_back(ThroughStore(found));
    }
    EXPECT_GE(m_host.SearchItems(stored), 0);
    EXPECT_EQ(m_host.ResultPaths(), first.ResultPaths());
}

TEST_P(NativeLocation, LinksAndSpecialFilesAreNotListed)
{
    AddNative("file", "");
    fs::create_symlink("file", m_root / "link");
    // A listing that followed this link would come back to the same folder again and again.
    fs::create_symlink(".", m_root / "loop");
    // Opening a fifo for reading can block until a writer comes, so it must not be treated as a
    // file.
    ASSERT_EQ(mkfifo((m_root / "fifo").c_str(), S_IRWXU), 0);
    EXPECT_THAT(PathsOf(m_host.List(Root()), kHome), ElementsAre(L"file"));
}

TEST_P(NativeLocation, ItemHasItsFilesTimeOfChangeInSummerAndInWinter)
{
    // One hour ahead of UTC in winter and two in summer. The two times below lie on either side of
    // the change.
    const CTimeZone zone("WINTER-1SUMMER,M3.5.0,M10.5.0");
    AddNative("file", "");
    // Ticks are 100 ns units counted from 1601, that is seconds * 10,000,000 +
    // 116,444,736,000,000,000. The pairs differ by 10,000,000 s and by exactly 10^14 ticks, so no
    // hour of summer time has slipped in.
    for (const auto& [seconds, ticks] : {std::pair{1'000'000'000, 126'444'736'000'000'000},
                                         {1'010'000'000, 126'544'736'000'000'000}}) {
        // The first element sets the time of access and the second the time of change, which is
        // the one compared.
        const timespec times[] = {{0, 0}, {seconds, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, (m_root / "file").c_str(), times, 0), 0);
        const auto item = As<IContainerItemAttributes>(m_host.List(Root()).at(0));
        EXPECT_EQ(ToTicks(item->GetModifiedTime()), ticks);
    }
}

TEST_P(NativeLocation, KeptResultsHoldNoDescriptors)
{
    for (int i = 0; i < 50; ++i) {
        AddNative(std::to_string(i), "needle");
    }
    const auto countDescriptors = [] {
        // The iterator's own descriptor is in both counts and so cancels out.
        return std::distance(fs::directory_iterator("/proc/self/fd"), {});
    };
    const auto before = countDescriptors();
    Search(m_host);
    ASSERT_EQ(m_host.results.GetCount(), 50);
    // Fifty results may add at most four descriptors, so an item cannot be keeping its file or
    // folder open.
    EXPECT_LT(countDescriptors(), before + 5);
}

TEST_P(NativeLocation, FolderOrFileThatCannotBeReadFails)
{
    AddNative("file", "content");
    // Listed before the first fault is set, since the read at the end needs an item.
    const auto item = m_host.List(Root()).at(0);
    HRESULT hr = S_OK;
    std::string content;

    FailCalls("openat", EACCES);
    m_host.List(Root(), &hr);
    EXPECT_EQ(hr, E_ACCESSDENIED);

    // The first call delivers the entry and the second, which would report the end, fails. What
    // was read is still listed, but the result tells that the listing is not complete.
    FailCalls("getdents64", EIO, 1);
    EXPECT_EQ(m_host.List(Root(), &hr).size(), 1);
    EXPECT_EQ(hr, HRESULT_FROM_WIN32(ERROR_IO_DEVICE));

    FailCalls("pread", EIO);
    EXPECT_EQ(ReadItem(Root(), item, content), HRESULT_FROM_WIN32(ERROR_IO_DEVICE));
}

INSTANTIATE_TEST_SUITE_P(, NativeLocation,
                         testing::Values(LocationType::kShellFolder, LocationType::kPortableDevice),
                         [](const auto& test) {
                             return test.param == LocationType::kShellFolder ? "Shell" : "Device";
                         });

TEST_F(NativeHome, DeviceThatIsNoFolderDoesNotOpen)
{
    for (const std::wstring& id :
         {m_tree.AddFile(L"file"), m_tree.Path(L"missing"), std::wstring()}) {
        const auto location = MakeLocation(LocationType::kPortableDevice);
        location->deviceId = id;
        m_host.inclusions.push_back(location);
    }
    const Clock::CManual clock;
    EXPECT_GE(m_host.Search(), 0);
    // A file, a missing path and an empty id log one failure each, while the search itself
    // succeeds.
    EXPECT_EQ(m_log.Count(L"Creating root device"), 3);
}

TEST_F(NativeHome, DeviceCopyThatCannotBeWrittenOutLeavesNeitherTokenNorFile)
{
    AddNative("file", "content");
    const auto root = OpenAs(LocationType::kPortableDevice);
    const auto item = m_host.List(root).at(0);
    TestExtractParms parms;
    // Makes each step of the copy fail in turn, including close, where a file system may report a
    // lack of space only then. The same item serves all rounds, so a token left by one round would
    // spoil the next.
    for (const auto& [call, step] : {std::pair{"write", L"Writing to stream"},
                                     {"lseek", L"Seeking to start"},
                                     {"close", L"Closing temp stream"}}) {
        FailCalls(call, ENOSPC);
        EXPECT_EQ(root->GetAccessToken(item, nullptr, &parms, nullptr),
                  HRESULT_FROM_WIN32(ERROR_DISK_FULL));
        EXPECT_EQ(m_log.Count(step), 1) << call;
        EXPECT_FALSE(As<ITokenizableItem>(item)->HasAccessToken());
        EXPECT_THAT(TempFiles(), IsEmpty());
    }
}

TEST_F(NativeHome, ShellTokenSeeksInItsFileAndTheFirstFailureEndsATokenList)
{
    for (const char* name : {"a", "b", "c"}) {
        AddNative(name, "0123456789");
    }
    const auto root = OpenAs(LocationType::kShellFolder);
    const ItemVector items = m_host.List(root);
    // The key of a shell item is its path on disk, which is why it can be passed to DeleteFileW.
    ASSERT_TRUE(DeleteFileW(As<IContainerItemAttributes>(items.at(1))->GetKey().c_str()));
    TestExtractParms parms;
    // Has no effect on this list: the second item fails, so only the first gets a token and the
    // third is not reached.
    parms.continueOnError = true;
    const auto tokens = PATHMOORLIB::CreateItemTokenList();
    EXPECT_EQ(root->GetAccessTokens(items, tokens.get(), &parms, nullptr),
              HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
    ASSERT_EQ(tokens->GetCount(), 1);

    Ptr<IQVStream> stream;
    ASSERT_EQ(tokens->GetAt(0)->GetToken()->GetStream(stream), S_OK);
    std::string bytes(5, '-');
    // From 10 bytes, -4 at the end gives 6 and +1 gives 7. Going back 8 would give -1 and is
    // refused, leaving the position at 7. The read then gets "789", touches no further bytes of
    // the buffer and still returns S_OK.
    EXPECT_EQ(stream->Seek(-4, SeekOrigin::kEnd, nullptr), S_OK);
    EXPECT_EQ(stream->Seek(1, SeekOrigin::kCurrent, nullptr), S_OK);
    EXPECT_LT(stream->Seek(-8, SeekOrigin::kCurrent, nullptr), 0);
    EXPECT_EQ(stream->Read(bytes.data(), 5, nullptr), S_OK);
    EXPECT_EQ(bytes, "789--");
    EXPECT_EQ(ReadBytes(tokens->GetAt(0)->GetToken()->GetPath()), "0123456789");
}

TEST_F(NativeHome, ComputerFolderHoldsHomeAndTheMountedMedia)
{
    // The last mount only begins with the letters "/media" and does not lie below that folder, so
    // it is left out, as is the root. Mount tables write a blank as the octal escape \040, which
    // has to be decoded for both name and path.
    AddNative("mounts",
              "/dev/sda1 / ext4 rw 0 0\n"
              "/dev/sdb1 /media/stick vfat rw 0 0\n"
              "/dev/sdc1 /run/media/ann/my\\040disk vfat rw 0 0\n"
              "/dev/sdd1 /mediatheque ext4 rw 0 0\n");
    std::vector<std::wstring> children;
    for (const auto& child : posix::ListComputerFolder((m_root / "mounts").c_str())) {
        children.push_back(child.name + L'=' + child.path);
    }
    EXPECT_THAT(children, ElementsAre(L"Home=" + m_tree.Root(), LR"(stick=Z:\media\stick)",
                                      LR"(my disk=Z:\run\media\ann\my disk)"));
}

}  // namespace
}  // namespace pathmoor::test
