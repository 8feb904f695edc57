#pragma once

#include <string>

namespace pathmoor::test {

/// Whether the calling thread has mounts of its own, and why not where it has none.
struct PrivateMounts {
    bool isMade = false;
    std::string whyNot;
};

/// Gives the calling thread a mount namespace of its own in which every mount is private: what it
/// mounts then, no other thread sees, and nothing mounted elsewhere comes into it. It keeps its
/// current folder and what `/` names. Only root may; a test does it on a thread of its own, whose
/// mounts go when it ends.
///
/// Where `/` is not a mount point, as in a chroot, the mount that holds it is out of the thread's
/// reach, and may pass on to other namespaces whatever is mounted in it. So the thread moves to a
/// copy of its root bound onto its own `/proc`, once that is private, and nothing leaks out.
PrivateMounts MakeMountsPrivate();

}  // namespace pathmoor::test
