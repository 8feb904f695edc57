#pragma once

#include <sys/types.h>

#include <array>
#include <cstddef>
#include <cstdint>

namespace pathmoor::posix {

/// What the kernel checks a thread's access to files by. Each thread has its own: a host may give
/// one thread the rights of another user while the rest keep theirs.
struct Credentials {
    static constexpr std::size_t kMostGroups = 64;

    uid_t user = 0;   ///< The file-system user.
    gid_t group = 0;  ///< The file-system group.
    std::size_t groupCount = 0;
    std::array<gid_t, kMostGroups> groups{};  ///< The supplementary groups, in the kernel's order.
    /// The effective capabilities, which may let the thread pass over a folder's own permissions.
    std::array<std::uint32_t, 2> capabilities{};
    bool isKnown = false;  ///< False when the thread is in more groups than are kept.

    /// Unknown credentials equal none, not even themselves.
    bool operator==(const Credentials& other) const;
};

/// The calling thread's.
Credentials CurrentCredentials();

}  // namespace pathmoor::posix
