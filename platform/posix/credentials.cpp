/*
 * Takes a snapshot of the rights by which the calling thread reaches files, and compares two such
 * snapshots.
 */
#include "platform/posix/credentials.h"

#include <linux/capability.h>
#include <sys/fsuid.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>

namespace pathmoor::posix {

// Groups are compared in order and only up to each count, so the same groups in another order are
// unequal.
bool Credentials::operator==(const Credentials& other) const
{
    return isKnown && other.isKnown && user == other.user && group == other.group &&
           capabilities == other.capabilities &&
           std::equal(groups.begin(), groups.begin() + groupCount, other.groups.begin(),
                      other.groups.begin() + other.groupCount);
}

Credentials CurrentCredentials()
{
    Credentials credentials;
    // An id that cannot be set changes nothing, and the call answers with the one in force.
    credentials.user = static_cast<uid_t>(setfsuid(static_cast<uid_t>(-1)));
    credentials.group = static_cast<gid_t>(setfsgid(static_cast<gid_t>(-1)));
    // Gives -1 when the thread has more than 64 groups, which makes the whole snapshot unknown.
    const int count = getgroups(Credentials::kMostGroups, credentials.groups.data());
    // The 0 stands for the calling thread.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    std::array<__user_cap_data_struct, _LINUX_CAPABILITY_U32S_3> data{};
    const bool hasCapabilities = syscall(SYS_capget, &header, data.data()) == 0;
    credentials.capabilities = {data[0].effective, data[1].effective};
    credentials.isKnown = count >= 0 && hasCapabilities;
    // A count of -1 must not reach the cast, which would make it a huge size.
    credentials.groupCount = credentials.isKnown ? static_cast<std::size_t>(count) : 0;
    return credentials;
}

}  // namespace pathmoor::posix
