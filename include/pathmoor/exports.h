#pragma once

// The library's eight exports, in the order of their ordinals. Any thread may call them.

#include "pathmoor/container_factory.h"
#include "pathmoor/deletion.h"
#include "pathmoor/library.h"
#include "platform/export.h"

#ifdef PathmoorLib_EXPORTS
#define PATHMOORLIB_API PATHMOOR_EXPORT
#else
#define PATHMOORLIB_API PATHMOOR_IMPORT
#endif

namespace PATHMOORLIB {

using pathmoor::Ptr;

/// A factory with a cache of its own, and without interpreters.
PATHMOORLIB_API Ptr<INTERNAL_IFC::IContainerFactory> CreateContainerFactory();

/// An empty list.
PATHMOORLIB_API HRESULT CreateDeleteFileList(Ptr<INTERNAL_IFC::IDeleteFileList>& list);

/// A manager in queue mode.
PATHMOORLIB_API HRESULT CreateDeleteFileMgr(Ptr<INTERNAL_IFC::IDeleteFileMgr>& manager);

/// An empty list.
PATHMOORLIB_API Ptr<INTERNAL_IFC::IItemTokenList> CreateItemTokenList();

/// A moniker without entries.
PATHMOORLIB_API Ptr<MONIKER_IFC::IMoniker> CreateMoniker();

/// Deletes a file, even a read-only one. `Result::kFileStillExists` when it outlasts the time.
PATHMOORLIB_API HRESULT DeleteFileWait(const std::wstring& path, DWORD milliseconds);

/// Hands the file to the host's deletion service, or deletes it at once when there is none.
PATHMOORLIB_API HRESULT DeleteTempFile(const std::wstring& path);

/// A new entry object, without interpreters.
PATHMOORLIB_API HRESULT InitPathmoorData(Ptr<INTERNAL_IFC::IPathmoorLibData>& library);

}  // namespace PATHMOORLIB
