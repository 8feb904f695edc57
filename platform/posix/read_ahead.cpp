// Folders read ahead of the walk. The walk lists one folder at a time, depth first, and the
// sub-folders of each by name ignoring case. When it lists a folder, its plain sub-folders are
// queued in that order, and a few reader threads read them, and queue theirs in turn, so that the
// walk's next listings are ready when it asks for them.
//
// - The plan holds the folders that are queued, being read or read, each at its place in the walk's
//   order: the ranks of the names on the way down from the folder where the plan began. When the
//   walk asks for a folder, those before it are passed and dropped. A folder that is not in the
//   plan begins a new one.
// - A reader takes the first queued folder, while fewer than `kWindow` folders are ahead of the
//   walk and their listings hold less than `kBudget`.
// - A listing that the walk takes is what a direct read would have given at some moment in the
//   `kLifetime` before: a change made since may not show, as it would not had the walk come that
//   much sooner. A change made through this layer, though, drops all that was read before it, for
//   a caller that makes a change and then lists the folder must see it. A folder that did not open
//   or read to its end is never given; the walk reads it again itself and meets the error as it
//   would have.
// - A reader follows no link and enters no mount point: where the walk crosses one, it reads that
//   folder itself. A reader holds descriptors only while it reads one folder. Once the walk has
//   asked for nothing for `kQuiet`, the readers end and the plan goes.
// - A forked child begins with no readers and no plan, whatever the parent's readers were amid.
// - Faults: the read-ahead is off while a fault hook is installed, and its readers are hidden from
//   the hook, so that the hook sees every call of every listing, on the caller's thread, in order.

#include "platform/posix/read_ahead.h"

#include <dirent.h>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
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
#include "platform/posix/system_call.h"
#include "platform/text.h"

namespace pathmoor::posix {
namespace {

// Real time, not the process's clock, which tests hold still: the readers end whatever a test does.
using Time = std::chrono::steady_clock::time_point;

constexpr std::chrono::milliseconds kLifetime{100};
constexpr std::chrono::milliseconds kQuiet{100};
/// How long the walk waits for a reader amid its folder before it reads the folder itself. A
/// reader describes every entry before it hands the listing over, while the walk describes one at
/// a time and may stop for a cancel between them: on a slow file system that keeps a cancel prompt.
/// Shorter than `kQuiet`, so that the readers do not end while the walk still waits.
constexpr std::chrono::milliseconds kPatience{50};
constexpr std::size_t kWindow = 1024;
constexpr std::size_t kBudget = std::size_t{4} << 20;

// A few readers keep ahead of the walk. More cost more system time than they save, and contend for
// the process's descriptor table.
constexpr unsigned kCoresPerReader = 4;
constexpr unsigned kMostReaders = 4;

/// Below this limit, the readers' descriptors could be the ones that the walk needs.
constexpr rlim_t kFewestDescriptors = 1024;

constexpr char kReaderName[] = "read-ahead";

Time Now()
{
    return std::chrono::steady_clock::now();
}

bool HasDescriptorsToSpare()
{
    rlimit limit{};
    return getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur >= kFewestDescriptors;
}

/// A folder's place in the walk's order.
using Place = std::vector<std::uint32_t>;

struct SubFolder {
    std::wstring name;  ///< As the walk orders it, with its case prefix.
    std::string path;
};

std::string JoinNativePath(const std::string& folder, std::string_view name)
{
    std::string path = folder;
    if (!path.ends_with('/')) {
        path += '/';
    }
    return path.append(name);
}

/// The plain sub-folders of a folder, in the order in which the walk enters them.
std::vector<SubFolder> ListSubFolders(const std::string& folder, const CFolderNames& names)
{
    std::vector<SubFolder> subFolders;
    for (const FolderEntry& entry : names.Entries()) {
        if (entry.type == DT_DIR && !IsDotEntry(entry.name)) {
            std::array<wchar_t, kLongestCasePrefix> prefix;
            std::wstring name(prefix.data(), WriteCasePrefix(entry.caseRank, prefix.data()));
            AppendWindowsName(entry.name, name);
            subFolders.push_back({std::move(name), JoinNativePath(folder, entry.name)});
        }
    }
    std::ranges::sort(subFolders, [](const SubFolder& a, const SubFolder& b) {
        return CompareNoCase(a.name, b.name) < 0;
    });
    return subFolders;
}

/// A folder that is neither a link nor a mount point, nor one that would be mounted on the way.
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

/// Null when the folder is not plain or does not read to its end.
std::unique_ptr<CFolderContents> ReadAhead(const std::string& path)
{
    const CNativePath native(path);
    if (!IsPlainFolder(native)) {
        return nullptr;
    }
    CDescriptor folder = native.Open(O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
    if (!folder) {
        return nullptr;
    }
    auto contents = std::make_unique<CFolderContents>(std::move(folder));
    const CFolderNames& names = contents->Names();
    // A folder too large to be held is left to the walk, which a cancel stops between its entries.
    const std::size_t described = names.Entries().size() * sizeof(WIN32_FILE_ATTRIBUTE_DATA);
    if (names.Error() != 0 || names.MemorySize() + described > kBudget) {
        return nullptr;
    }
    contents->DescribeAll();
    return contents;
}

class CReadAhead {
public:
    explicit CReadAhead(unsigned mostReaders) : m_mostReaders(mostReaders) {}

    /// A forked child has none of the readers: it starts from an empty plan, with none of the
    /// folders that they were amid, and with the lock free.
    void BeforeFork() { m_mutex.lock(); }
    void AfterForkInParent() { m_mutex.unlock(); }
    void AfterForkInChild();

    std::unique_ptr<CFolderContents> Read(const CNativePath& path);
    void Forget();
    ReadAheadState GetState();

private:
    /// A folder that did not read ahead is unread: the walk reads it itself.
    enum class Stage { kQueued, kReading, kRead, kUnread };

    struct Folder {
        std::string path;
        std::uint64_t serial = 0;  ///< Tells it from a folder at the same place in a later plan.
        Stage stage = Stage::kQueued;
        std::unique_ptr<CFolderContents> contents;  ///< Once read.
        std::size_t size = 0;                       ///< Of the contents.
        Time readSince;                             ///< When its reading began.
    };
    using Plan = std::map<Place, Folder>;

    struct ByPlace {
        bool operator()(Plan::iterator a, Plan::iterator b) const { return a->first < b->first; }
    };

    /// The folder that the walk asks for, once no reader reads it or `kPatience` has passed.
    Plan::iterator Await(std::unique_lock<std::mutex>& lock, const std::string& path);
    /// Its listing, when it has one that is fresh.
    std::unique_ptr<CFolderContents> Take(Folder& folder) const;
    /// Reads a folder on the walk's thread, and queues its sub-folders at `place` if there is one.
    std::unique_ptr<CFolderContents> ReadNow(std::unique_lock<std::mutex>& lock,
                                             const CNativePath& path,
                                             const std::optional<Place>& place);
    Plan::iterator Find(const std::string& path, std::uint64_t serial);
    void Queue(const Place& folder, std::vector<SubFolder> subFolders);
    void Erase(Plan::iterator first, Plan::iterator last);
    void Clear();

    void StartReader();
    void RunReader();
    /// Reads the folder without the lock.
    void ReadQueued(std::unique_lock<std::mutex>& lock, Plan::iterator folder);
    bool IsWindowFull() const { return m_ahead >= kWindow || m_held >= kBudget; }
    Plan::iterator FirstQueued();
    void Finish(const Place& place, std::uint64_t serial, std::unique_ptr<CFolderContents> contents,
                std::vector<SubFolder> subFolders, Time since);

    const unsigned m_mostReaders;
    std::mutex m_mutex;              ///< Guards all that follows.
    std::condition_variable m_wake;  ///< Readers wait on it for a folder to read, or for room.
    std::condition_variable m_read;  ///< The walk waits on it for a folder being read.
    Plan m_plan;
    std::unordered_map<std::string_view, Plan::iterator> m_byPath;  ///< Of each folder in the plan.
    std::set<Plan::iterator, ByPlace> m_queue;  ///< The queued folders, the first to be read first.
    std::size_t m_ahead = 0;      ///< The folders in the plan that are no longer queued.
    std::size_t m_held = 0;       ///< The bytes of the contents in the plan.
    bool m_isWindowFull = false;  ///< Whether a reader waits for the walk to take listings.
    std::uint64_t m_serial = 0;
    std::uint64_t m_plans = 0;  ///< Counts the plans begun.
    unsigned m_readers = 0;
    unsigned m_reading = 0;  ///< The readers amid a folder, whether it is still in the plan or not.
    Time m_lastAsked;
    std::size_t m_taken = 0;
};

std::unique_ptr<CFolderContents> CReadAhead::Read(const CNativePath& path)
{
    std::unique_lock lock(m_mutex);
    m_lastAsked = Now();
    const auto folder = Await(lock, path.Text());
    if (folder == m_plan.end()) {
        Clear();
        return ReadNow(lock, path, HasDescriptorsToSpare() ? std::optional(Place()) : std::nullopt);
    }
    std::unique_ptr<CFolderContents> contents = Take(folder->second);
    const Place place = folder->first;
    // The sub-folders of a folder that was read are in the plan already.
    const bool wasRead = folder->second.stage == Stage::kRead;
    Erase(m_plan.begin(), std::next(folder));
    if (contents) {
        ++m_taken;
        return contents;
    }
    return ReadNow(lock, path, wasRead ? std::nullopt : std::optional(place));
}

std::unique_ptr<CFolderContents> CReadAhead::Take(Folder& folder) const
{
    const bool isFresh = m_lastAsked < folder.readSince + kLifetime;
    return folder.stage == Stage::kRead && isFresh ? std::move(folder.contents) : nullptr;
}

std::unique_ptr<CFolderContents> CReadAhead::ReadNow(std::unique_lock<std::mutex>& lock,
                                                     const CNativePath& path,
                                                     const std::optional<Place>& place)
{
    const std::uint64_t plan = m_plans;
    lock.unlock();
    std::unique_ptr<CFolderContents> contents = ReadFolderNow(path);
    if (contents && place) {
        std::vector<SubFolder> subFolders = ListSubFolders(path.Text(), contents->Names());
        lock.lock();
        if (plan == m_plans) {
            Queue(*place, std::move(subFolders));
        }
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

void CReadAhead::Queue(const Place& folder, std::vector<SubFolder> subFolders)
{
    Place place = folder;
    place.push_back(0);
    for (SubFolder& subFolder : subFolders) {
        if (!m_byPath.contains(subFolder.path)) {
            Folder queued;
            queued.path = std::move(subFolder.path);
            queued.serial = ++m_serial;
            const auto added = m_plan.try_emplace(place, std::move(queued)).first;
            m_byPath.emplace(added->second.path, added);
            m_queue.insert(added);
        }
        ++place.back();
    }
    if (subFolders.empty()) {
        return;
    }
    m_wake.notify_all();
    for (std::size_t i = 0; i < subFolders.size() && m_readers < m_mostReaders; ++i) {
        StartReader();
    }
}

void CReadAhead::Erase(Plan::iterator first, Plan::iterator last)
{
    for (; first != last; first = m_plan.erase(first)) {
        const Folder& folder = first->second;
        if (folder.stage == Stage::kQueued) {
            m_queue.erase(first);
        } else {
            --m_ahead;
        }
        m_held -= folder.size;
        m_byPath.erase(folder.path);
    }
    // The readers go on once the walk has taken half the window, not at each listing.
    if (m_isWindowFull && !IsWindowFull() && m_ahead <= kWindow / 2) {
        m_isWindowFull = false;
        m_wake.notify_all();
    }
}

void CReadAhead::Clear()
{
    m_byPath.clear();
    m_queue.clear();
    m_plan.clear();
    m_ahead = 0;
    m_held = 0;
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
    pthread_setname_np(pthread_self(), kReaderName);
    std::unique_lock lock(m_mutex);
    while (Now() < m_lastAsked + kQuiet) {
        const auto folder = IsWindowFull() ? m_plan.end() : FirstQueued();
        if (folder != m_plan.end()) {
            ReadQueued(lock, folder);
        } else {
            m_isWindowFull = IsWindowFull();
            m_wake.wait_until(lock, m_lastAsked + kQuiet);
        }
    }
    if (--m_readers == 0) {
        Clear();
    }
}

void CReadAhead::ReadQueued(std::unique_lock<std::mutex>& lock, Plan::iterator folder)
{
    m_queue.erase(folder);
    folder->second.stage = Stage::kReading;
    ++m_ahead;
    ++m_reading;
    const Place place = folder->first;
    const std::string path = folder->second.path;
    const std::uint64_t serial = folder->second.serial;
    lock.unlock();

    const Time since = Now();
    std::unique_ptr<CFolderContents> contents = ReadAhead(path);
    std::vector<SubFolder> subFolders;
    if (contents) {
        subFolders = ListSubFolders(path, contents->Names());
    }
    lock.lock();
    --m_reading;
    Finish(place, serial, std::move(contents), std::move(subFolders), since);
}

CReadAhead::Plan::iterator CReadAhead::FirstQueued()
{
    return m_queue.empty() ? m_plan.end() : *m_queue.begin();
}

void CReadAhead::Finish(const Place& place, std::uint64_t serial,
                        std::unique_ptr<CFolderContents> contents,
                        std::vector<SubFolder> subFolders, Time since)
{
    m_read.notify_all();
    const auto found = m_plan.find(place);
    if (found == m_plan.end() || found->second.serial != serial) {
        return;
    }
    Folder& folder = found->second;
    const std::size_t size = contents ? contents->MemorySize() : 0;
    if (!contents || m_held + size > kBudget) {
        folder.stage = Stage::kUnread;
        return;
    }
    folder.stage = Stage::kRead;
    folder.contents = std::move(contents);
    folder.size = size;
    folder.readSince = since;
    m_held += size;
    Queue(place, std::move(subFolders));
}

/// Readers amid a folder find their place gone, and drop what they read.
void CReadAhead::Forget()
{
    const std::lock_guard lock(m_mutex);
    if (!m_plan.empty()) {
        Clear();
    }
}

void CReadAhead::AfterForkInChild()
{
    // The system still counts the parent's waiting threads among the waiters of each condition, and
    // a later notification would wait for them to wake. New conditions have none; the old ones own
    // nothing, and must not be destroyed, for that too waits for the waiters.
    std::construct_at(&m_wake);
    std::construct_at(&m_read);
    m_readers = 0;
    m_reading = 0;
    m_isWindowFull = false;
    Clear();
    m_mutex.unlock();
}

ReadAheadState CReadAhead::GetState()
{
    const std::lock_guard lock(m_mutex);
    const bool isBusy =
        m_reading > 0 || (m_readers > 0 && !IsWindowFull() && FirstQueued() != m_plan.end());
    return {m_mostReaders, m_readers, isBusy, m_taken};
}

/// Of the cores that the process may run on, not all that the machine has.
unsigned CountMostReaders()
{
    cpu_set_t cores;
    const int count = sched_getaffinity(0, sizeof cores, &cores) == 0 ? CPU_COUNT(&cores) : 1;
    return std::min(kMostReaders, static_cast<unsigned>(count) / kCoresPerReader);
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

std::unique_ptr<CFolderContents> ReadFolder(const CNativePath& path)
{
    return IsOn() && !HasFaultHook() ? TheReadAhead().Read(path) : ReadFolderNow(path);
}

void ForgetReadAhead()
{
    if (IsOn()) {
        TheReadAhead().Forget();
    }
}

ReadAheadState GetReadAheadState()
{
    return TheReadAhead().GetState();
}

}  // namespace pathmoor::posix
