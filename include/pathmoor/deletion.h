#pragma once

#include "pathmoor/types.h"

namespace INTERNAL_IFC {

/// Takes the deletion of temporary files over from their owners. Any thread may call it. The
/// library's manager is also an `IUnknownMgr`, so a host can register it as its deletion service.
class IDeleteFileMgr {
public:
    /// Stops. Paths that are still queued are not deleted.
    virtual ~IDeleteFileMgr() = default;
    /// In queue mode answers `Result::kDeleteQueued`, and tries the path in the background: at
    /// once, then every 5 seconds, 101 times in all. Otherwise deletes now.
    virtual HRESULT RequestDelete(const std::wstring& path) = 0;
    /// `Result::kFileStillExists` when the file outlasts the time.
    virtual HRESULT DeleteAndWait(const std::wstring& path, uint32_t milliseconds) = 0;
    /// Switches queue mode on, for good.
    virtual HRESULT EnableQueue() = 0;
    /// Ends the background task and waits for it. A later request starts a new one.
    virtual HRESULT Stop() = 0;
};

/// Paths that are deleted together, at the latest with the list. For one thread at a time.
class IDeleteFileList {
public:
    virtual ~IDeleteFileList() = default;
    virtual void Add(const std::wstring& path) = 0;
    /// Takes the first entry that equals the path, ignoring case, off the list.
    virtual bool Remove(const std::wstring& path) = 0;
    virtual bool Contains(const std::wstring& path) const = 0;
    /// Returns how many files it deleted. The entries stay.
    virtual uint32_t DeleteAll() = 0;
};

}  // namespace INTERNAL_IFC
