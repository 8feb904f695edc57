#include "platform/posix/credentials.h"

#include <sys/fsuid.h>
#include <unistd.h>

#include <algorithm>

namespace pathmoor::posix {

bool Credentials::operator==(const Credentials& other) const
{
    return isKnown && other.isKnown && user == other.user && group == other.group &&
           std::equal(groups.begin(), groups.begin() + groupCount, other.groups.begin(),
                      other.groups.begin() + other.groupCount);
}

Credentials CurrentCredentials()
{
    Credentials credentials;
    // An id that cannot be set changes nothing, and the call answers with the one in force.
    credentials.user = static_cast<uid_t>(setfsuid(static_cast<uid_t>(-1)));
    credentials.group = static_cast<gid_t>(setfsgid(static_cast<gid_t>(-1)));
    const int count = getgroups(Credentials::kMostGroups, credentials.groups.data());
    credentials.isKnown = count >= 0;
    credentials.groupCount = credentials.isKnown ? static_cast<std::size_t>(count) : 0;
    return credentials;
}

}  // namespace pathmoor::posix
