#pragma once

#include <sys/stat.h>

#include <string>

#include "platform/posix/descriptor.h"
#include "platform/posix/native_path.h"

namespace pathmoor::posix {

/// What a file handle points to.
struct OpenFile {
    CDescriptor descriptor;
    std::string path;  ///< Native, from the root when the current folder allowed it.
    bool isWritable = false;
};

/// These set the last error when they fail.
/// @{

/// Opens a regular file, or with `O_RDONLY` and `allowFolder` a folder. Anything else is refused
/// without blocking, and so is writing to a read-only file.
CDescriptor OpenChecked(const CNativePath& path, int flags, bool allowFolder, struct stat& status);

BOOL Truncate(const CDescriptor& file, const struct stat& status);
BOOL ReadSome(const CDescriptor& file, void* buffer, DWORD size, DWORD& bytesRead);
BOOL WriteAll(const CDescriptor& file, const void* buffer, DWORD size, DWORD& bytesWritten);

/// Reports the write errors that a network file system holds back until now.
BOOL Close(CDescriptor file);

/// @}

}  // namespace pathmoor::posix
