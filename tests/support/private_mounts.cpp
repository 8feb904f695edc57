#include "support/private_mounts.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace pathmoor::test {
namespace {

/// A mount point below the root wherever the tests run, for they read it too.
constexpr char kAnchor[] = "/proc";

PrivateMounts Failed(const std::string& doing)
{
    return {false, doing + ": " + std::strerror(errno)};
}

bool MakePrivate(const char* path, unsigned long recursive)
{
    return mount(nullptr, path, nullptr, recursive | MS_PRIVATE, nullptr) == 0;
}

/// Binds a copy of the root onto the anchor, made private first so that the copy goes nowhere else,
/// and makes the copy the thread's root.
PrivateMounts MoveToABoundRoot()
{
    std::error_code error;
    const std::filesystem::path current = std::filesystem::current_path(error);
    if (error) {
        return {false, "no current folder to keep: " + error.message()};
    }
    if (!MakePrivate(kAnchor, 0)) {
        return Failed(std::string("/ is not a mount point, and making ") + kAnchor +
                      " private to hold a copy of it");
    }
    const int tree = open_tree(AT_FDCWD, "/", OPEN_TREE_CLONE | AT_RECURSIVE | OPEN_TREE_CLOEXEC);
    if (tree == -1) {
        return Failed("copying the mounts of /");
    }
    const bool isMoved = move_mount(tree, "", AT_FDCWD, kAnchor, MOVE_MOUNT_F_EMPTY_PATH) == 0 &&
                         fchdir(tree) == 0 && chroot(".") == 0;
    const PrivateMounts moved = isMoved ? PrivateMounts{true, ""} : Failed("moving to a copy of /");
    close(tree);
    if (moved.isMade && chdir(current.c_str()) != 0) {
        return Failed("going back to " + current.native());
    }
    return moved;
}

}  // namespace

PrivateMounts MakeMountsPrivate()
{
    // Which also gives the thread its own root and current folders.
    if (unshare(CLONE_NEWNS) != 0) {
        return Failed("unsharing its mount namespace");
    }
    if (MakePrivate("/", MS_REC)) {
        return {true, ""};
    }
    if (errno != EINVAL) {
        return Failed("making the mounts of / private");
    }
    if (PrivateMounts moved = MoveToABoundRoot(); !moved.isMade) {
        return moved;
    }
    if (!MakePrivate("/", MS_REC)) {
        return Failed("making the mounts of / private");
    }
    return {true, ""};
}

}  // namespace pathmoor::test
