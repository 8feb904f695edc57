/*
 * Serves a tiny FUSE file system from a thread of the test process: a root, a folder in it and in
 * that an empty file whose listed name depends on the user who lists it. The constructor opens the
 * device, mounts the file system and starts the thread. Serve reads requests one by one and hands
 * them to Answer, which builds each reply from constants, so nothing has to be remembered between
 * requests. The destructor unmounts, stops and joins the thread, and closes the device last
 * because the thread reads from it.
 */
#include "per_caller_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/fuse.h>
#include <poll.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace pathmoor::test {
namespace {

constexpr std::uint64_t kRoot = FUSE_ROOT_ID;
// Fixed numbers take the place of a node table. None is 0, which LookUp uses for "not found".
constexpr std::uint64_t kSub = kRoot + 1;
constexpr std::uint64_t kFile = kSub + 1;
constexpr char kSubName[] = "sub";
constexpr char kSeenByRoot[] = "seen-by-root";
constexpr char kSeenByOthers[] = "seen-by-others";
/// Of every node, long past, so that no listing moves it.
constexpr std::uint64_t kTime = 1'000'000'000;
constexpr std::uint32_t kLargestWrite = 4096;
/// Enough for any request with `kLargestWrite`.
constexpr std::size_t kRequestBuffer = std::size_t{1} << 17;
// Also the longest time that the thread sleeps before it looks at the stop flag.
constexpr int kPollMilliseconds = 20;

struct Entry {
    std::uint64_t node;
    std::string_view name;
    std::uint32_t type;
};

std::string_view FileName(std::uint32_t uid)
{
    return uid == 0 ? kSeenByRoot : kSeenByOthers;
}

fuse_attr Describe(std::uint64_t node)
{
    // What is not set stays 0, so the file is empty and every node belongs to root.
    fuse_attr attr{};
    attr.ino = node;
    attr.mode = node == kFile ? S_IFREG | 0644 : S_IFDIR | 0755;
    attr.nlink = node == kFile ? 1 : 2;
    attr.atime = attr.mtime = attr.ctime = kTime;
    attr.blksize = kLargestWrite;
    return attr;
}

std::vector<Entry> List(std::uint64_t folder, std::uint32_t uid)
{
    // The parent is the root in both cases: it is the parent of "sub" and, at the top, of itself.
    // The names are views of constants and may outlive the vector.
    std::vector<Entry> entries = {{folder, ".", DT_DIR}, {kRoot, "..", DT_DIR}};
    if (folder == kRoot) {
        entries.push_back({kSub, kSubName, DT_DIR});
    } else if (folder == kSub) {
        entries.push_back({kFile, FileName(uid), DT_REG});
    }
    return entries;
}

/// The node that `name` names in `folder`, or 0. Either name of the file is found, by anyone.
std::uint64_t LookUp(std::uint64_t folder, std::string_view name)
{
    if (folder == kRoot && name == kSubName) {
        return kSub;
    }
    return folder == kSub && (name == kSeenByRoot || name == kSeenByOthers) ? kFile : 0;
}

/// The entries from `offset` on, as many as fit in `size` bytes.
std::vector<char> ListServedFolder(std::uint64_t folder, std::uint32_t uid, std::uint64_t offset,
                                   std::uint32_t size)
{
    std::vector<char> reply;
    const std::vector<Entry> entries = List(folder, uid);
    // An offset is the index of the next entry to send. At the end of the list the loop does not
    // run, and the empty reply tells the kernel that the folder is finished.
    for (std::uint64_t i = offset; i < entries.size(); ++i) {
        // Records are padded to a multiple of 8 bytes: "sub" takes 24 + 3 = 27 and so fills 32. An
        // entry that does not fit is left whole for the next request.
        const std::size_t entrySize = FUSE_DIRENT_ALIGN(FUSE_NAME_OFFSET + entries[i].name.size());
        if (reply.size() + entrySize > size) {
            break;
        }
        // Starts out zeroed, so the padding holds no stray bytes.
        std::vector<char> bytes(entrySize);
        fuse_dirent dirent{};
        dirent.ino = entries[i].node;
        // The kernel sends this value back as the offset from which to go on.
        dirent.off = i + 1;
        dirent.namelen = static_cast<std::uint32_t>(entries[i].name.size());
        dirent.type = entries[i].type;
        std::memcpy(bytes.data(), &dirent, FUSE_NAME_OFFSET);
        std::memcpy(bytes.data() + FUSE_NAME_OFFSET, entries[i].name.data(),
                    entries[i].name.size());
        reply.insert(reply.end(), bytes.begin(), bytes.end());
    }
    return reply;
}

// `unique` ties the reply to its request. `error` is a positive errno value, or 0 for success; the
// protocol wants it negated.
void Reply(int device, std::uint64_t unique, int error, const void* data = nullptr,
           std::size_t size = 0)
{
    fuse_out_header header{};
    header.len = static_cast<std::uint32_t>(sizeof header + size);
    header.error = -error;
    header.unique = unique;
    // Header and data must reach the device in a single write, since each write is taken as one
    // whole reply.
    iovec parts[] = {{&header, sizeof header}, {const_cast<void*>(data), size}};
    static_cast<void>(writev(device, parts, size == 0 ? 1 : 2));
}

template <typename Out>
void Reply(int device, std::uint64_t unique, const Out& out)
{
    Reply(device, unique, 0, &out, sizeof out);
}

// For a lookup `arguments` must end with a null, which Serve sees to.
void Answer(int device, const fuse_in_header& in, const char* arguments)
{
    switch (in.opcode) {
    case FUSE_INIT: {
        fuse_init_in init{};
        // A kernel with another protocol version may send a shorter structure. Only what arrived
        // is copied, and the rest stays 0.
        std::memcpy(&init, arguments, std::min(sizeof init, in.len - sizeof in));
        fuse_init_out out{};
        out.major = FUSE_KERNEL_VERSION;
        // Both sides go by the lower of the two minor versions.
        out.minor = std::min<std::uint32_t>(init.minor, FUSE_KERNEL_MINOR_VERSION);
        out.max_readahead = init.max_readahead;
        out.max_write = kLargestWrite;
        return Reply(device, in.unique, out);
    }
    case FUSE_LOOKUP: {
        const std::uint64_t node = LookUp(in.nodeid, arguments);
        if (node == 0) {
            return Reply(device, in.unique, ENOENT);
        }
        // The validity times stay 0, so the kernel does not keep names or attributes and asks
        // again on the next use.
        fuse_entry_out out{};
        out.nodeid = node;
        out.attr = Describe(node);
        return Reply(device, in.unique, out);
    }
    case FUSE_GETATTR: {
        fuse_attr_out out{};
        out.attr = Describe(in.nodeid);
        return Reply(device, in.unique, out);
    }
    case FUSE_OPENDIR:
        // No flag allows the kernel to cache the listing. That matters here: a cached one would
        // show the next user the name meant for the previous user.
        return Reply(device, in.unique, fuse_open_out{});
    case FUSE_READDIR: {
        fuse_read_in read{};
        std::memcpy(&read, arguments, sizeof read);
        const std::vector<char> entries =
            ListServedFolder(in.nodeid, in.uid, read.offset, read.size);
        return Reply(device, in.unique, 0, entries.data(), entries.size());
    }
    case FUSE_RELEASEDIR:
        return Reply(device, in.unique, 0);
    case FUSE_STATFS: {
        fuse_statfs_out out{};
        out.st.bsize = out.st.frsize = kLargestWrite;
        out.st.namelen = NAME_MAX;
        return Reply(device, in.unique, out);
    }
    // The kernel waits for no reply to these.
    case FUSE_FORGET:
    case FUSE_BATCH_FORGET:
    case FUSE_INTERRUPT:
        return;
    default:
        return Reply(device, in.unique, ENOSYS);
    }
}

}  // namespace

CPerCallerFileSystem::CPerCallerFileSystem(const std::filesystem::path& where, bool isForOthers)
    : m_where(where), m_device(open("/dev/fuse", O_RDWR | O_CLOEXEC))
{
    // Without the device nothing is mounted and no thread starts.
    if (m_device == -1) {
        return;
    }
    // `fd` ties the mount to the opened device, and `rootmode` is the file type of a folder in
    // octal.
    std::string options = "fd=" + std::to_string(m_device) +
                          ",rootmode=40000,user_id=" + std::to_string(getuid()) +
                          ",group_id=" + std::to_string(getgid());
    // Without this option the kernel admits only the user who mounted, so no second user could see
    // another name.
    if (isForOthers) {
        options += ",allow_other";
    }
    m_isMounted =
        mount("per-caller", where.c_str(), "fuse", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
    if (m_isMounted) {
        // Starting only now loses nothing: the kernel's first request waits on the device until it
        // is read.
        m_server = std::thread([this] { Serve(); });
    }
}

CPerCallerFileSystem::~CPerCallerFileSystem()
{
    if (m_isMounted) {
        // Detaching works even while something in the file system is still in use.
        umount2(m_where.c_str(), MNT_DETACH);
        m_isStopped = true;
        // Has to come before the device is closed, as the thread may be about to poll or read it.
        m_server.join();
    }
    if (m_device != -1) {
        close(m_device);
    }
}

void CPerCallerFileSystem::Serve()
{
    // The extra byte is for the null that is put behind a request of full size.
    std::vector<char> request(kRequestBuffer + 1);
    while (!m_isStopped) {
        pollfd ready{m_device, POLLIN, 0};
        // The time limit brings the loop back to the stop flag when no request comes; a plain read
        // could wait forever.
        if (poll(&ready, 1, kPollMilliseconds) <= 0) {
            continue;
        }
        const ssize_t size = read(m_device, request.data(), kRequestBuffer);
        // The file system is unmounted, so no further request can come.
        if (size == -1 && errno == ENODEV) {
            return;
        }
        // Skips failed reads and incomplete requests. The cast keeps the comparison signed;
        // otherwise -1 would count as a huge size.
        if (size < static_cast<ssize_t>(sizeof(fuse_in_header))) {
            continue;
        }
        fuse_in_header in{};
        std::memcpy(&in, request.data(), sizeof in);
        // A name among the arguments ends with a null; the buffer has room for one more.
        request[static_cast<std::size_t>(size)] = '\0';
        Answer(m_device, in, request.data() + sizeof in);
    }
}

}  // namespace pathmoor::test
