// Folders read ahead of the walk. The walk lists one folder at a time, depth first, and the
// sub-folders of each by name ignoring case. When it lists a folder, its plain sub-folders are
// queued in that order, and a few reader threads read them, and queue theirs in turn, so that the
// walk's next listings are ready when it asks for them.
//
// - The plan holds the folders that are queued, being read or read, each at its place in the walk's
//   order: the ranks of the names on the way down from the folder where the plan began. It finds
//   them by their paths from the root, a relative one taken from the current folder. When the walk
//   asks for a folder, those before it are passed and dropped. A folder that is not in the plan
//   begins a new one.
// - A listing goes only to a caller whose own calls show that it would have read the same folder
//   itself, at that moment. The kernel decides what a thread may reach by more than anything that
//   could be compared with a reader: its rights, its current and root folders, its mounts, its
//   sandbox. So the caller opens the folder, as a direct read does, and describes it through its
//   own descriptor by ".", which it may only do where it may describe the folder's entries. It is
//   given what a reader read only of the folder, on the mount, that its descriptor names, born,
//   changed and written when the reader's was; else it reads the folder from that descriptor.
//   - Equal times show that nothing changed only where any change would have moved them. So a
//     reader leaves to the walk a folder changed or written within what its times resolve of the
//     moment, by the kernel's coarse clock, at which it described it: a second where they hold
//     whole seconds, as on ext4 with small inodes, and otherwise a tick of that clock, by which a
//     kernel may stamp every change in a tick alike. It leaves an encrypted folder too, whose
//     names depend on whether its key is present, which moves none of its times.
//   - A reader gives way to the walk and the content threads when descriptors run short (see
//     reader_descriptors.h).
//   - A listing that the walk takes is what a direct read would have given at some moment in the
//     `kLifetime` before: a change made since may not show, as it would not had the walk come that
//     much sooner. Once the listing is older, or a change is made through this layer, each entry
//     that it delivers is described anew through the caller's descriptor. A change made through
//     this layer drops what was read of the folder that it changes, even while it is being read,
//     for a caller that makes a change and then lists the folder must see it.
//   - A reader that could not describe every entry, for want of rights or otherwise, gives no
//     listing: a caller with other rights could have described them. A link is described as it is
//     delivered, for where it leads depends on who follows it. Readers read only file systems that
//     list a folder alike for every caller.
//   - A folder that did not open or read to its end is never given; the walk reads it again itself
//     and meets the error as it would have.
// - Readers read only what a search in progress may list (see read_ahead_scope.h).
// - A reader takes the first queued folder, while fewer folders than the window are ahead of the
//   walk, and all that the plan holds, with its own paths and places and what the readers are
//   reading, fits in `kBudget`. The window is `kWindow` wide while the walk takes its listings
//   fresh. When it finds one stale, the window narrows and what has gone stale is queued again, so
//   that a walk that lingers, as over archives, finds its next few folders freshly read.
// - A reader follows no link and enters no mount point: where the walk crosses one, it reads that
//   folder itself. A reader holds descriptors only while it reads one folder, and stops between two
//   entries once its folder is dropped, whether the walk has read it itself or the plan has gone.
//   Once the walk has asked for nothing for `kQuiet`, the readers end, amid a folder or not, and
//   the plan goes. A reader has the rights of the thread that started it, which may be more or
//   fewer than those of the thread that takes its listing.
// - A forked child begins with no readers and no plan, whatever the parent's readers were amid.
// - Faults: the read-ahead is off while a fault hook is installed, and its readers are hidden from
//   the hook, so that the hook sees every call of every listing, on the caller's thread, in order.

#include "platform/posix/read_ahead.h"

#include <dirent.h>
#include <linux/magic.h>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/posix/name_codec.h"
#include "platform/posix/names.h"
#include "platform/posix/reader_descriptors.h"
#include "platform/posix/system_call.h"
#include "platform/text.h"

namespace pathmoor::posix {
namespace {

// Real time, not the process's clock, which tests hold still: the readers end whatever a test does.
using Clock = std::chrono::steady_clock;
using Time = Clock::time_point;

constexpr std::chrono::milliseconds kLifetime{100};
constexpr std::chrono::milliseconds kQuiet{100};
/// How long the walk waits for a reader amid its folder before it reads the folder itself. A
/// reader describes every entry before it hands the listing over, while the walk describes one at
/// a time and may stop for a cancel between them: on a slow file system that keeps a cancel prompt.
/// Shorter than `kQuiet`, so that the readers do not end while the walk still waits.
constexpr std::chrono::milliseconds kPatience{50};
constexpr std::size_t kWindow = 1024;
/// Each listing that the walk finds stale halves the window down to this; each fresh one widens it
/// by one.
constexpr std::size_t kNarrowestWindow = 4;
constexpr std::size_t kBudget = std::size_t{4} << 20;

// A few readers keep ahead of the walk. One alone does not: the walk catches it up, and waits for
// it amid a folder at every other folder, which makes a search slower than with none. Two or more
// keep ahead, and more than three cost more system time than they save, and contend for the
// process's descriptor table. On four cores, the content threads have none to spare for them.
constexpr unsigned kFewestCores = 5;
constexpr unsigned kCoresPerReader = 4;
constexpr unsigned kFewestReaders = 2;
constexpr unsigned kMostReaders = 3;

/// Below this limit, the readers' descriptors could be the ones that the walk needs.
constexpr rlim_t kFewestDescriptors = 1024;

/// The changes whose folders a reader's listing is checked against when it is done. A reader amid
/// a folder while more changes are made drops what it read.
constexpr std::size_t kChangesKept = 64;

/// How often a reader amid a folder looks at the clock, in the entries that it describes.
constexpr std::size_t kLooksPerClock = 16;

constexpr char kReaderName[] = "read-ahead";

/// Not among the kernel's own file systems, and so not in its list of their numbers.
constexpr std::int64_t kZfsMagic = 0x2fc12fc1;

constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;

Time Now()
{
    return Clock::now();
}

bool HasDescriptorsToSpare()
{
    rlimit limit{};
    return !AreDescriptorsShort() && getrlimit(RLIMIT_NOFILE, &limit) == 0 &&
           limit.rlim_cur >= kFewestDescriptors;
}

/// A folder's place in the walk's order.
using Place = std::vector<std::uint32_t>;

/// The folder that a descriptor names, the mount through which it was reached, and the times that
/// any change to its entries or its rights moves: a caller with a descriptor of the same folder, so
/// described, would list what a reader listed. The folder's birth tells it from a later one that
/// has the same number.
struct OpenedFolder {
    enum Stamp { kBorn, kChanged, kWritten, kStamps };

    FolderIdentity identity;
    std::uint64_t mount = 0;
    std::array<std::int64_t, kStamps> seconds{};  ///< By `Stamp`.
    std::array<std::uint32_t, kStamps> nanoseconds{};
    bool operator==(const OpenedFolder&) const = default;
};

/// Of `folder`, an open folder, by its "." entry: as only a thread may that may look up the
/// folder's entries. None for a reader, of what it leaves to the walk: a mount point, and an
/// encrypted folder.
std::optional<OpenedFolder> IdentifyOpenFolder(int folder, bool isReader)
{
    constexpr auto kLeftToTheWalk = STATX_ATTR_MOUNT_ROOT | STATX_ATTR_ENCRYPTED;
    constexpr unsigned kNeeded = STATX_INO | STATX_MNT_ID | STATX_CTIME | STATX_MTIME;
    struct statx status;
    const int described = SystemCall("statx", [&] {
        return statx(folder, ".", AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, kNeeded | STATX_BTIME,
                     &status);
    });
    if (described != 0 || (status.stx_mask & kNeeded) != kNeeded ||
        (isReader && (status.stx_attributes & kLeftToTheWalk) != 0)) {
        return std::nullopt;
    }
    // A file system that keeps no birth gives none, the same for every caller.
    const statx_timestamp born =
        (status.stx_mask & STATX_BTIME) != 0 ? status.stx_btime : statx_timestamp{};
    return OpenedFolder{{makedev(status.stx_dev_major, status.stx_dev_minor), status.stx_ino},
                        status.stx_mnt_id,
                        {born.tv_sec, status.stx_ctime.tv_sec, status.stx_mtime.tv_sec},
                        {born.tv_nsec, status.stx_ctime.tv_nsec, status.stx_mtime.tv_nsec}};
}

/// Of a time in seconds and nanoseconds, wider than any that a file system may hold.
__int128 InNanoseconds(std::int64_t seconds, std::int64_t nanoseconds)
{
    return __int128{seconds} * kNanosecondsPerSecond + nanoseconds;
}

/// Now, by the clock that the kernel stamps a change from: its coarse clock, or a finer one that is
/// never behind it.
__int128 KernelNow()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME_COARSE, &now);
    return InNanoseconds(now.tv_sec, now.tv_nsec);
}

/// Whether a change made to `folder` from `moment` on, by the kernel's clock, would move its times:
/// whether its last change and write were longer ago than its times can resolve. Those that hold
/// no fraction of a second are those of a file system that keeps whole ones; others resolve no
/// less than a tick of the coarse clock, by which a kernel may stamp every change in a tick alike.
/// Otherwise a change made after a reader described the folder could leave it the times that the
/// reader saw, and a caller would be given names that the folder no longer holds.
bool AreTimesTelling(const OpenedFolder& folder, __int128 moment)
{
    static const __int128 tick = [] {
        timespec resolution{};
        clock_getres(CLOCK_REALTIME_COARSE, &resolution);
        return InNanoseconds(resolution.tv_sec, resolution.tv_nsec);
    }();
    using enum OpenedFolder::Stamp;
    const bool isWholeSeconds =
        folder.nanoseconds[kChanged] == 0 && folder.nanoseconds[kWritten] == 0;
    const __int128 resolution = isWholeSeconds ? InNanoseconds(1, 0) : tick;
    return std::ranges::all_of(std::array{kChanged, kWritten}, [&](OpenedFolder::Stamp stamp) {
        return InNanoseconds(folder.seconds[stamp], folder.nanoseconds[stamp]) + resolution <
               moment;
    });
}

/// Whether every caller that may read a folder there reads the same names and descriptions. Some
/// file systems answer by who asks, as a user-space one may, or a network one that each user logs
/// in to, or the kernel's own views of processes.
bool ListsAlikeForAll(int folder)
{
    static constexpr std::array<std::int64_t, 7> kAlike = {
        EXT4_SUPER_MAGIC, XFS_SUPER_MAGIC,       BTRFS_SUPER_MAGIC, TMPFS_MAGIC,
        F2FS_SUPER_MAGIC, OVERLAYFS_SUPER_MAGIC, kZfsMagic};
    struct statfs system {};
    return fstatfs(folder, &system) == 0 &&
           std::ranges::find(kAlike, static_cast<std::int64_t>(system.f_type)) != kAlike.end();
}

struct SubFolder {
    std::wstring name;            ///< As the walk orders it, with its case prefix.
    std::string_view nativeName;  ///< In the listing that it comes from.
};

std::string JoinNativePath(const std::string& folder, std::string_view name)
{
    std::string path = folder;
    if (!path.ends_with('/')) {
        path += '/';
    }
    return path.append(name);
}

/// The plain sub-folders of a folder, in the order in which the walk enters them; none when
/// `mayHoldMore` refuses the bytes of one.
std::optional<std::vector<SubFolder>> ListSubFolders(
    const CFolderNames& names, const std::function<bool(std::size_t)>& mayHoldMore)
{
    std::vector<SubFolder> subFolders;
    for (const FolderEntry& entry : names.Entries()) {
        if (entry.type == DT_DIR && !IsDotEntry(entry.name)) {
            const std::size_t capacity = subFolders.capacity();
            std::array<wchar_t, kLongestCasePrefix> prefix;
            std::wstring name(prefix.data(), WriteCasePrefix(entry.caseRank, prefix.data()));
            AppendWindowsName(entry.name, name);
            subFolders.push_back({std::move(name), entry.name});
            const std::size_t grown = (subFolders.capacity() - capacity) * sizeof(SubFolder);
            if (!mayHoldMore(grown + (subFolders.back().name.capacity() + 1) * sizeof(wchar_t))) {
                return std::nullopt;
            }
        }
    }
    std::ranges::sort(subFolders, [](const SubFolder& a, const SubFolder& b) {
        return CompareNoCase(a.name, b.name) < 0;
    });
    return subFolders;
}

/// Whether `path` names a folder that is neither a link nor a mount point, nor one that would be
/// mounted on the way.
bool IsPlainFolder(const CNativePath& path)
{
    constexpr auto kMountPoint = STATX_ATTR_MOUNT_ROOT | STATX_ATTR_AUTOMOUNT;
    struct statx status;
    const auto describe = [&](int folder, const char* rest) {
        return statx(folder, rest, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, STATX_TYPE, &status);
    };
    return path.At("statx", describe) == 0 && S_ISDIR(status.stx_mode) &&
           (status.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) != 0 &&
           (status.stx_attributes & kMountPoint) == 0;
}

struct ReadResult {
    std::unique_ptr<CFolderContents> contents;  ///< Null when the folder is left to the walk.
    OpenedFolder folder;
};

/// Reads the folder at `path`, unless `shouldStop` breaks the reading off. It is told the bytes
/// that the reading holds, and those that it is about to hold.
ReadResult ReadAhead(const std::string& path, const ShouldStop& shouldStop)
{
    const CReaderDescriptors holding;
    if (AreDescriptorsShort()) {
        return {};
    }
    const CNativePath native(path);
    if (!IsPlainFolder(native)) {
        return {};
    }
    CDescriptor folder = native.Open(O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
    // The table may have been found full since the reader began, and the walk now waits for it.
    if (!folder || IsAmongTheLast(folder.Get()) || shouldStop(0)) {
        return {};
    }
    // What was opened, which a caller's own descriptor is compared with, as it was before its names
    // were read, and the moment from which any change must move its times.
    const __int128 moment = KernelNow();
    const std::optional<OpenedFolder> opened = IdentifyOpenFolder(folder.Get(), true);
    if (!opened || !AreTimesTelling(*opened, moment) || !ListsAlikeForAll(folder.Get())) {
        return {};
    }
    auto contents = std::make_unique<CFolderContents>(std::move(folder), shouldStop);
    if (contents->Names().Error() != 0 ||
        shouldStop(contents->MemorySize() + contents->DescribedSize()) ||
        !contents->DescribeAll(shouldStop)) {
        return {};
    }
    return {std::move(contents), *opened};
}

/// Folders changed through this layer, the last `kChangesKept` of them.
class CChangeLog {
public:
    std::uint64_t Last() const { return m_last; }
    void Add(const FolderIdentity& folder) { m_folders[++m_last % kChangesKept] = folder; }

    /// Whether `folder` may have changed after the change `since`.
    bool HasChanged(const FolderIdentity& folder, std::uint64_t since) const
    {
        if (m_last - since >= kChangesKept) {
            return m_last != since;
        }
        for (std::uint64_t change = since + 1; change <= m_last; ++change) {
            if (m_folders[change % kChangesKept] == folder) {
                return true;
            }
        }
        return false;
    }

private:
    std::array<FolderIdentity, kChangesKept> m_folders{};
    std::uint64_t m_last = 0;
};

class CReadAhead {
public:
    explicit CReadAhead(unsigned mostReaders) : m_mostReaders(mostReaders) {}

    /// A forked child has none of the readers: it starts from an empty plan, with none of the
    /// folders that they were amid, and with the lock free.
    void BeforeFork()
    {
        m_mutex.lock();
        LockReadAheadScopes();
    }
    void AfterForkInParent()
    {
        UnlockReadAheadScopes();
        m_mutex.unlock();
    }
    void AfterForkInChild();

    std::unique_ptr<CFolderContents> Read(const CNativePath& path);
    void Forget();
    void Forget(const std::vector<FolderIdentity>& folders);
    bool IsReading() const { return m_readers.load(std::memory_order_relaxed) > 0; }
    ReadAheadState GetState();

private:
    /// A folder that did not read ahead is unread: the walk reads it itself.
    enum class Stage { kQueued, kReading, kRead, kUnread };

    struct Folder {
        std::string path;          ///< From the root.
        std::uint64_t serial = 0;  ///< Tells it from a folder at the same place in a later plan.
        Stage stage = Stage::kQueued;
        std::size_t cost = 0;  ///< Of its place in the plan, without the contents.
        std::unique_ptr<CFolderContents> contents;  ///< Once read.
        std::size_t size = 0;                       ///< Of the contents.
        OpenedFolder opened;                        ///< Once read.
        Time readSince;                             ///< When its reading began.
        std::atomic<bool>* stop = nullptr;          ///< While being read: tells its reader to stop.
        bool hasSubFolders = false;                 ///< Whether its sub-folders are in the plan.
    };
    using Plan = std::map<Place, Folder>;

    struct ByPlace {
        bool operator()(Plan::iterator a, Plan::iterator b) const { return a->first < b->first; }
    };

    /// The folder that the walk asks for, once no reader reads it or `kPatience` has passed.
    Plan::iterator Await(std::unique_lock<std::mutex>& lock, const std::string& path);
    /// Its listing, when it has one that is fresh.
    std::unique_ptr<CFolderContents> Take(Folder& folder);
    /// Narrows the window, and queues again the listings that have gone stale.
    void Refresh();
    /// Reads a folder that the caller has opened, on its thread, and queues its sub-folders at
    /// `place` if there is one.
    std::unique_ptr<CFolderContents> ReadNow(std::unique_lock<std::mutex>& lock, CDescriptor folder,
                                             const std::string& key,
                                             const std::optional<Place>& place);
    Plan::iterator Find(const std::string& path, std::uint64_t serial);
    void Queue(const Place& folder, const std::string& path,
               const std::vector<SubFolder>& subFolders);
    void Erase(Plan::iterator first, Plan::iterator last);
    void Drop(Folder& folder);
    void Clear();

    void StartReader();
    void RunReader();
    /// Reads the folder without the lock.
    void ReadQueued(std::unique_lock<std::mutex>& lock, Plan::iterator folder);
    bool IsOverBudget(std::size_t more) const { return m_held + m_inFlight + more > kBudget; }
    bool IsWindowFull() const { return m_ahead >= m_window || IsOverBudget(0); }
    bool IsDueToEnd(Time now) const
    {
        return now >= Time(Time::duration(m_lastAsked.load(std::memory_order_relaxed))) + kQuiet;
    }
    Plan::iterator FirstQueued();
    /// Whether `bytes` more, which a reader or the walk is about to hold for the plan, keep it
    /// within its budget. They count against it until they are given back.
    bool Reserve(std::size_t bytes)
    {
        m_inFlight += bytes;
        return !IsOverBudget(0);
    }
    void GiveBack(std::size_t bytes) { m_inFlight -= bytes; }
    void Finish(const Place& place, std::uint64_t serial, ReadResult read, std::uint64_t since,
                const std::string& path, const std::vector<SubFolder>& subFolders, Time begun);

    const unsigned m_mostReaders;
    std::mutex m_mutex;              ///< Guards all that follows, but for the atomics.
    std::condition_variable m_wake;  ///< Readers wait on it for a folder to read, or for room.
    std::condition_variable m_read;  ///< The walk waits on it for a folder being read.
    Plan m_plan;
    std::unordered_map<std::string_view, Plan::iterator> m_byPath;  ///< Of each folder in the plan.
    std::set<Plan::iterator, ByPlace> m_queue;  ///< The queued folders, the first to be read first.
    std::size_t m_ahead = 0;  ///< The folders in the plan that are no longer queued.
    std::size_t m_window = kWindow;
    std::atomic<std::size_t> m_held = 0;  ///< The bytes of the plan, and of the contents in it.
    /// The bytes that the readers read now, and that the walk lists the sub-folders of its folders
    /// in.
    std::atomic<std::size_t> m_inFlight = 0;
    bool m_isWindowFull = false;  ///< Whether a reader waits for the walk to take listings.
    std::uint64_t m_serial = 0;
    std::uint64_t m_plans = 0;  ///< Counts the plans begun.
    std::atomic<unsigned> m_readers = 0;
    unsigned m_reading = 0;  ///< The readers amid a folder, whether it is still in the plan or not.
    CChangeLog m_changes;
    std::atomic<Time::rep> m_lastAsked = 0;
    std::size_t m_taken = 0;
};

std::unique_ptr<CFolderContents> CReadAhead::Read(const CNativePath& path)
{
    // The caller's own open shows what it may read and which folder its path names now.
    CDescriptor folder = path.Open(O_RDONLY | O_DIRECTORY);
    if (!folder) {
        return nullptr;
    }
    const std::string key = ToAbsolutePath(path.Text());
    const std::optional<OpenedFolder> opened =
        key.empty() ? std::nullopt : IdentifyOpenFolder(folder.Get(), false);
    if (!opened) {
        return std::make_unique<CFolderContents>(std::move(folder));
    }
    std::unique_lock lock(m_mutex);
    m_lastAsked = Now().time_since_epoch().count();
    const auto found = Await(lock, key);
    if (found == m_plan.end()) {
        Clear();
        return ReadNow(lock, std::move(folder), key,
                       HasDescriptorsToSpare() ? std::optional(Place()) : std::nullopt);
    }
    const bool isSameFolder = found->second.opened == *opened;
    std::unique_ptr<CFolderContents> contents = isSameFolder ? Take(found->second) : nullptr;
    const Place place = found->first;
    // A listing read but not taken has gone stale.
    const bool isStale = isSameFolder && found->second.stage == Stage::kRead;
    const bool hasSubFolders = found->second.hasSubFolders;
    const Time freshUntil = found->second.readSince + kLifetime;
    Erase(m_plan.begin(), std::next(found));
    if (contents) {
        ++m_taken;
        m_window = std::min(m_window + 1, kWindow);
        lock.unlock();
        contents->HandTo(std::move(folder), freshUntil);
        return contents;
    }
    if (isStale) {
        Refresh();
    }
    return ReadNow(lock, std::move(folder), key,
                   hasSubFolders ? std::nullopt : std::optional(place));
}

std::unique_ptr<CFolderContents> CReadAhead::Take(Folder& folder)
{
    const bool isFresh = Time(Time::duration(m_lastAsked.load())) < folder.readSince + kLifetime;
    if (folder.stage != Stage::kRead || !isFresh) {
        return nullptr;
    }
    m_held -= folder.size;
    folder.size = 0;
    return std::move(folder.contents);
}

void CReadAhead::Refresh()
{
    m_window = std::max(m_window / 2, kNarrowestWindow);
    const Time now = Now();
    for (auto folder = m_plan.begin(); folder != m_plan.end(); ++folder) {
        if (folder->second.stage == Stage::kRead && folder->second.readSince + kLifetime <= now) {
            Drop(folder->second);
            folder->second.stage = Stage::kQueued;
            m_queue.insert(folder);
            --m_ahead;
        }
    }
    m_wake.notify_all();
}

std::unique_ptr<CFolderContents> CReadAhead::ReadNow(std::unique_lock<std::mutex>& lock,
                                                     CDescriptor folder, const std::string& key,
                                                     const std::optional<Place>& place)
{
    const std::uint64_t plan = m_plans;
    lock.unlock();
    auto contents = std::make_unique<CFolderContents>(std::move(folder));
    if (place && HasReadAheadScope()) {
        std::size_t reserved = 0;
        const auto subFolders = ListSubFolders(contents->Names(), [&](std::size_t bytes) {
            reserved += bytes;
            return Reserve(bytes);
        });
        lock.lock();
        if (subFolders && plan == m_plans) {
            Queue(*place, key, *subFolders);
        }
        GiveBack(reserved);
    }
    return contents;
}

CReadAhead::Plan::iterator CReadAhead::Await(std::unique_lock<std::mutex>& lock,
                                             const std::string& path)
{
    const auto found = m_byPath.find(path);
    if (found == m_byPath.end()) {
        return m_plan.end();
    }
    const std::uint64_t serial = found->second->second.serial;
    Plan::iterator folder = found->second;
    const Time deadline = Now() + kPatience;
    for (bool isLate = false;
         !isLate && folder != m_plan.end() && folder->second.stage == Stage::kReading;) {
        isLate = m_read.wait_until(lock, deadline) == std::cv_status::timeout;
        folder = Find(path, serial);
    }
    return folder;
}

CReadAhead::Plan::iterator CReadAhead::Find(const std::string& path, std::uint64_t serial)
{
    const auto found = m_byPath.find(path);
    return found != m_byPath.end() && found->second->second.serial == serial ? found->second
                                                                             : m_plan.end();
}

/// Queues the sub-folders that a search will list, while the plan stays within its budget.
void CReadAhead::Queue(const Place& folder, const std::string& path,
                       const std::vector<SubFolder>& subFolders)
{
    // What a map node, a key in `m_byPath` with its bucket, and one in `m_queue` take, with the
    // allocator's own words for each block, beyond the path and place.
    constexpr std::size_t kNodeCost = sizeof(Plan::value_type) + 24 * sizeof(void*);
    Place place = folder;
    place.push_back(0);
    bool isQueued = false;
    for (const SubFolder& subFolder : subFolders) {
        std::string subPath = JoinNativePath(path, subFolder.nativeName);
        const std::size_t cost = kNodeCost + subPath.capacity() + place.size() * sizeof(place[0]);
        if (IsOverBudget(cost)) {
            break;
        }
        if (!m_byPath.contains(subPath) && !m_plan.contains(place) && IsInReadAheadScope(subPath)) {
            Folder queued;
            queued.path = std::move(subPath);
            queued.serial = ++m_serial;
            queued.cost = cost;
            const auto added = m_plan.emplace(place, std::move(queued)).first;
            m_byPath.emplace(added->second.path, added);
            m_queue.insert(added);
            m_held += cost;
            isQueued = true;
        }
        ++place.back();
    }
    if (!isQueued) {
        return;
    }
    m_wake.notify_all();
    for (std::size_t i = 0;
         i < subFolders.size() && m_readers < m_mostReaders && !AreDescriptorsShort(); ++i) {
        StartReader();
    }
}

void CReadAhead::Erase(Plan::iterator first, Plan::iterator last)
{
    for (; first != last; first = m_plan.erase(first)) {
        Folder& folder = first->second;
        if (folder.stage == Stage::kQueued) {
            m_queue.erase(first);
        } else {
            --m_ahead;
        }
        Drop(folder);
        m_held -= folder.cost;
        m_byPath.erase(folder.path);
    }
    // The readers go on once the walk has taken half the window, not at each listing.
    if (m_isWindowFull && !IsWindowFull() && m_ahead <= m_window / 2) {
        m_isWindowFull = false;
        m_wake.notify_all();
    }
}

/// Lets go of the folder's contents, and stops its reader.
void CReadAhead::Drop(Folder& folder)
{
    if (folder.stop) {
        *folder.stop = true;
        folder.stop = nullptr;
    }
    folder.contents.reset();
    m_held -= folder.size;
    folder.size = 0;
}

void CReadAhead::Clear()
{
    for (auto& [place, folder] : m_plan) {
        Drop(folder);
        m_held -= folder.cost;
    }
    m_byPath.clear();
    m_queue.clear();
    m_plan.clear();
    m_ahead = 0;
    // A walk that lingered has gone with its plan.
    m_window = kWindow;
    ++m_plans;
}

/// With fewer readers the walk only waits longer.
void CReadAhead::StartReader()
{
    try {
        std::thread([this] { RunReader(); }).detach();
        ++m_readers;
    } catch (const std::system_error&) {
        return;
    }
}

void CReadAhead::RunReader()
{
    HideFromFaultHook();
    BecomeReader();
    pthread_setname_np(pthread_self(), kReaderName);
    std::unique_lock lock(m_mutex);
    while (!IsDueToEnd(Now()) && !AreDescriptorsShort()) {
        const auto folder = IsWindowFull() ? m_plan.end() : FirstQueued();
        if (folder != m_plan.end()) {
            ReadQueued(lock, folder);
        } else {
            m_isWindowFull = IsWindowFull();
            m_wake.wait_until(lock, Time(Time::duration(m_lastAsked.load())) + kQuiet);
        }
    }
    if (--m_readers == 0) {
        Clear();
    }
}

void CReadAhead::ReadQueued(std::unique_lock<std::mutex>& lock, Plan::iterator folder)
{
    m_queue.erase(folder);
    std::atomic<bool> stop = false;
    folder->second.stage = Stage::kReading;
    folder->second.stop = &stop;
    ++m_ahead;
    ++m_reading;
    const Place place = folder->first;
    const std::string path = folder->second.path;
    const std::uint64_t serial = folder->second.serial;
    const std::uint64_t since = m_changes.Last();
    lock.unlock();

    const Time begun = Now();
    const unsigned timesShort = CountTimesShort();
    std::size_t reserved = 0;
    std::size_t looks = 0;
    const auto shouldStop = [&](std::size_t bytes) {
        if (bytes > reserved) {
            const std::size_t more = bytes - std::exchange(reserved, bytes);
            if (!Reserve(more)) {
                return true;
            }
        }
        // The clock is read only now and then, which ends a reader a few entries late.
        return stop.load(std::memory_order_relaxed) || CountTimesShort() != timesShort ||
               (++looks % kLooksPerClock == 0 && IsDueToEnd(Now()));
    };
    ReadResult read = IsInReadAheadScope(path) ? ReadAhead(path, shouldStop) : ReadResult();
    std::size_t listed = 0;
    std::optional<std::vector<SubFolder>> subFolders;
    if (read.contents) {
        subFolders = ListSubFolders(read.contents->Names(), [&](std::size_t bytes) {
            listed += bytes;
            return Reserve(bytes);
        });
    }
    if (!subFolders) {
        read = {};
        subFolders.emplace();
    }
    lock.lock();
    GiveBack(reserved);
    --m_reading;
    Finish(place, serial, std::move(read), since, path, *subFolders, begun);
    GiveBack(listed);
}

CReadAhead::Plan::iterator CReadAhead::FirstQueued()
{
    return m_queue.empty() ? m_plan.end() : *m_queue.begin();
}

void CReadAhead::Finish(const Place& place, std::uint64_t serial, ReadResult read,
                        std::uint64_t since, const std::string& path,
                        const std::vector<SubFolder>& subFolders, Time begun)
{
    m_read.notify_all();
    const auto found = m_plan.find(place);
    if (found == m_plan.end() || found->second.serial != serial) {
        return;
    }
    Folder& folder = found->second;
    folder.stop = nullptr;
    const std::size_t size = read.contents ? read.contents->MemorySize() : 0;
    if (!read.contents || m_changes.HasChanged(read.folder.identity, since) || IsOverBudget(size)) {
        folder.stage = Stage::kUnread;
        return;
    }
    folder.stage = Stage::kRead;
    folder.contents = std::move(read.contents);
    folder.size = size;
    folder.opened = read.folder;
    folder.readSince = begun;
    folder.hasSubFolders = true;
    m_held += size;
    Queue(place, path, subFolders);
}

/// Readers amid a folder find their place gone, and drop what they read.
void CReadAhead::Forget()
{
    const std::lock_guard lock(m_mutex);
    if (!m_plan.empty()) {
        Clear();
    }
}

void CReadAhead::Forget(const std::vector<FolderIdentity>& folders)
{
    const std::lock_guard lock(m_mutex);
    for (const FolderIdentity& changed : folders) {
        m_changes.Add(changed);
    }
    for (auto& [place, folder] : m_plan) {
        if (folder.stage == Stage::kRead &&
            std::ranges::find(folders, folder.opened.identity) != folders.end()) {
            Drop(folder);
            folder.stage = Stage::kUnread;
        }
    }
}

void CReadAhead::AfterForkInChild()
{
    // The system still counts the parent's waiting threads among the waiters of each condition, and
    // a later notification would wait for them to wake. New conditions have none; the old ones own
    // nothing, and must not be destroyed, for that too waits for the waiters.
    std::construct_at(&m_wake);
    std::construct_at(&m_read);
    // The readers' flags to stop were on their stacks, which the child does not have.
    for (auto& [place, folder] : m_plan) {
        folder.stop = nullptr;
    }
    m_readers = 0;
    m_reading = 0;
    m_inFlight = 0;
    m_isWindowFull = false;
    Clear();
    ForgetReaderDescriptors();
    UnlockReadAheadScopes();
    m_mutex.unlock();
}

ReadAheadState CReadAhead::GetState()
{
    const std::lock_guard lock(m_mutex);
    const bool isBusy =
        m_reading > 0 || (m_readers > 0 && !IsWindowFull() && FirstQueued() != m_plan.end());
    return {m_mostReaders, m_readers, isBusy, m_taken, m_held, AreDescriptorsShort()};
}

/// Of the cores that the process may run on, not all that the machine has.
unsigned CountMostReaders()
{
    cpu_set_t cores;
    const int count = sched_getaffinity(0, sizeof cores, &cores) == 0 ? CPU_COUNT(&cores) : 1;
    return CountReadersFor(static_cast<unsigned>(count));
}

CReadAhead& TheReadAhead()
{
    // It outlives the static objects, for readers may still run while they are destroyed.
    static CReadAhead* const readAhead = [] {
        auto* made = new CReadAhead(CountMostReaders());
        pthread_atfork([] { TheReadAhead().BeforeFork(); },
                       [] { TheReadAhead().AfterForkInParent(); },
                       [] { TheReadAhead().AfterForkInChild(); });
        return made;
    }();
    return *readAhead;
}

bool IsOn()
{
    static const bool isOn = CountMostReaders() > 0;
    return isOn;
}

}  // namespace

unsigned CountReadersFor(unsigned cores)
{
    if (cores < kFewestCores) {
        return 0;
    }
    return std::min(kMostReaders, kFewestReaders - 1 + cores / kCoresPerReader);
}

std::unique_ptr<CFolderContents> ReadFolder(const CNativePath& path)
{
    return IsOn() && !HasFaultHook() && HasReadAheadScope() ? TheReadAhead().Read(path)
                                                            : ReadFolderNow(path);
}

void ForgetReadAhead()
{
    if (IsOn()) {
        TheReadAhead().Forget();
    }
}

void ForgetReadAheadOf(const std::vector<FolderIdentity>& folders)
{
    if (IsOn()) {
        TheReadAhead().Forget(folders);
    }
}

bool IsReadingAhead()
{
    return IsOn() && TheReadAhead().IsReading();
}

ReadAheadState GetReadAheadState()
{
    return TheReadAhead().GetState();
}

}  // namespace pathmoor::posix
