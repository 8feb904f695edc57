#pragma once

/// What the kernel knows of a file, in Windows' terms.

#include <sys/stat.h>

#include <string_view>

#include "platform/posix/file_info.h"
#include "platform/posix/native_path.h"

namespace pathmoor::posix {

/// The mode is a link's target's, where it has one.
DWORD ToAttributes(mode_t mode, bool isLink, std::string_view name);

bool IsReadOnly(mode_t mode);

/// Describes `path`, relative to `folder`, whose last name is `name`. Knowing that it is a link
/// saves a system call. Sets `errno` when it fails.
bool Describe(int folder, const char* path, std::string_view name, bool isKnownLink,
              WIN32_FILE_ATTRIBUTE_DATA& data);

/// Sets the last error when it fails.
BOOL Describe(const CNativePath& path, WIN32_FILE_ATTRIBUTE_DATA& data);

}  // namespace pathmoor::posix
