#pragma once

#include <atomic>
#include <filesystem>
#include <thread>

namespace pathmoor::test {

/// A small user-space file system that this process serves over /dev/fuse while it lives, mounted
/// in the mount namespace of the thread that makes it, which also destroys it. Its root holds the
/// folder `sub`, which holds one file named for whoever lists it: `seen-by-root` for root,
/// `seen-by-others` for anyone else. Unless it is for others, the kernel lets only its mounter
/// reach it, nor describe its root.
class CPerCallerFileSystem {
public:
    CPerCallerFileSystem(const std::filesystem::path& where, bool isForOthers);
    CPerCallerFileSystem(const CPerCallerFileSystem&) = delete;
    CPerCallerFileSystem& operator=(const CPerCallerFileSystem&) = delete;
    ~CPerCallerFileSystem();

    /// False where this system cannot serve one, as without /dev/fuse or the right to mount.
    bool IsMounted() const { return m_isMounted; }

private:
    void Serve();

    std::filesystem::path m_where;
    int m_device = -1;
    bool m_isMounted = false;
    std::atomic<bool> m_isStopped = false;
    std::thread m_server;
};

}  // namespace pathmoor::test
