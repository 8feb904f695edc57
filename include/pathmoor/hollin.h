#pragma once

// Hollin, the host's configuration library, which the library imports. Any thread may call it.

#include <functional>

#include "pathmoor/services.h"
#include "platform/export.h"

#ifdef Hollin_EXPORTS
#define HOLLIN_API PATHMOOR_EXPORT
#else
#define HOLLIN_API PATHMOOR_IMPORT
#endif

namespace HOLLIN {

using pathmoor::Ptr;

/// The managers of the process. The library asks once, while it loads; a host asks to register its
/// services.
HOLLIN_API Ptr<INTERNAL_IFC::IGlobalMgr> GetGlobalMgr(Ptr<RES::ILanguageMgr>& language,
                                                      Ptr<FEATURE::IFeatureMgr>& features);

/// The folder of the host's program, from which extension libraries are loaded.
HOLLIN_API HRESULT GetAppPath(std::wstring& folder);

/// The pair of calls by which a host's crash reporter follows the library's worker threads.
struct CrashReporter {
    /// Called first on each worker thread, with flags 0. Returns 0 for success.
    std::function<int(DWORD flags)> install;
    /// Called last on each thread whose install succeeded.
    std::function<void()> remove;
};

/// Supplies the reporter; an empty one takes it away. Set it while no search runs.
HOLLIN_API void SetCrashReporter(CrashReporter reporter);

/// The reporter's `install`; not 0 when there is no reporter.
HOLLIN_API int InstallCrashHandlers(DWORD flags);

/// The reporter's `remove`.
HOLLIN_API void RemoveCrashHandlers();

}  // namespace HOLLIN
