#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/export.h"
#include "platform/posix/folder_contents.h"
#include "platform/posix/native_path.h"

namespace pathmoor::posix {

/// The contents of the folder at `path` for a listing: as a reader read them ahead, or read now on
/// this thread. Null, with `errno` set, when the folder does not open.
std::unique_ptr<CFolderContents> ReadFolder(const CNativePath& path);

/// Nothing read ahead until now is given later.
void ForgetReadAhead();

/// Whether a search in progress will list the folder at `path`, a native path from the root.
bool IsInReadAheadScope(const std::string& path);
/// Whether any search is in progress.
bool HasReadAheadScope();
/// Held across a fork, after the read-ahead's own lock, so that a child finds the scopes free.
void LockReadAheadScopes();
void UnlockReadAheadScopes();

/// Tells one folder from every other on the machine, whatever path leads to it.
struct FolderIdentity {
    dev_t device = 0;
    ino_t node = 0;
    bool operator==(const FolderIdentity&) const = default;
};

/// Nothing read ahead of these folders until now is given later.
void ForgetReadAheadOf(const std::vector<FolderIdentity>& folders);

/// Whether a reader may be reading now, or may hold what it read.
bool IsReadingAhead();

/// Counts the changes made through this layer, which a listing already handed over compares to
/// tell whether its descriptions may be stale.
std::uint64_t CountChangesToFiles();

/// Made by each operation that changes files or folders, before it starts, with the native paths
/// that it changes. Once the change is made, whichever way the operation returns, nothing that was
/// read ahead of the folders that hold them, or of the folders that hold those, is given: a caller
/// that changes a folder and then lists it sees the change. What was read of others stays.
class CChangeToFiles {
public:
    enum class Kind {
        kEntry,       ///< An entry is made, written, removed, or given other attributes.
        kFolderGoes,  ///< A folder is removed, and with it its own listing.
    };

    /// A change through a link, or to one, or to a file with more than one name, may change what
    /// lies anywhere: then nothing read before is given.
    explicit CChangeToFiles(std::string_view path, Kind kind = Kind::kEntry);
    /// A folder that moves takes along what lies below it, which may have been read by any path
    /// that leads there, and a link the paths through it: then nothing read before is given.
    CChangeToFiles(std::string_view from, std::string_view to);
    CChangeToFiles(const CChangeToFiles&) = delete;
    CChangeToFiles& operator=(const CChangeToFiles&) = delete;
    ~CChangeToFiles();

private:
    std::vector<std::string> m_folders;  ///< That hold what changes.
    std::optional<FolderIdentity> m_gone;
    bool m_isEverything = false;
};

/// For tests: what the read-ahead is doing.
struct ReadAheadState {
    unsigned mostReaders = 0;  ///< 0 on a machine with too few cores to spare threads.
    unsigned readers = 0;      ///< The threads that read ahead now.
    bool isBusy = false;       ///< Whether a folder is being read, or is queued for a reader now.
    std::size_t taken = 0;     ///< The listings read ahead that have been taken since the start.
    std::size_t held = 0;      ///< The bytes that the plan holds now.
    bool isGivingWay = false;  ///< Whether readers open nothing for now, for want of descriptors.
};

PATHMOOR_PLATFORM_API ReadAheadState GetReadAheadState();

/// The readers that read ahead at most for a process that may run on `cores` cores.
PATHMOOR_PLATFORM_API unsigned CountReadersFor(unsigned cores);

}  // namespace pathmoor::posix
