#pragma once

#include <cstddef>
#include <memory>

#include "platform/export.h"
#include "platform/posix/folder_contents.h"
#include "platform/posix/native_path.h"

namespace pathmoor::posix {

/// The contents of the folder at `path` for a listing: as a reader read them ahead, or read now on
/// this thread. Null, with `errno` set, when the folder does not open.
std::unique_ptr<CFolderContents> ReadFolder(const CNativePath& path);

/// Nothing read ahead until now is given later, for it may not show a change that this layer has
/// just made to files or folders.
void ForgetReadAhead();

/// Made by each operation that changes files or folders, so that what was read ahead before the
/// change goes once it is made, whichever way the operation returns.
class CChangeToFiles {
public:
    CChangeToFiles() = default;
    CChangeToFiles(const CChangeToFiles&) = delete;
    CChangeToFiles& operator=(const CChangeToFiles&) = delete;
    ~CChangeToFiles() { ForgetReadAhead(); }
};

/// For tests: what the read-ahead is doing.
struct ReadAheadState {
    unsigned mostReaders = 0;  ///< 0 on a machine with too few cores to spare threads.
    unsigned readers = 0;      ///< The threads that read ahead now.
    bool isBusy = false;       ///< Whether a folder is being read, or is queued for a reader now.
    std::size_t taken = 0;     ///< The listings read ahead that have been taken since the start.
};

PATHMOOR_PLATFORM_API ReadAheadState GetReadAheadState();

}  // namespace pathmoor::posix
