#pragma once

#include <vector>

#include "platform/export.h"
#include "platform/posix/file_objects.h"

namespace pathmoor::posix {

/// The children of the Computer folder: `Home`, and the volumes that the mount table has under
/// /media and /run/media. They are not looked at, so a volume that hangs holds up no other.
PATHMOOR_PLATFORM_API std::vector<FileObject> ListComputerFolder(
    const char* mountTable = "/proc/self/mounts");

}  // namespace pathmoor::posix
