#pragma once

// The host's services. Each is looked up anew on every call, and is null when the host has none.

#include "common/process_wide.h"
#include "pathmoor/deletion.h"

namespace pathmoor {

template <class Service>
Ptr<Service> GetService(ServiceId id)
{
    Ptr<IUnknownMgr> service;
    if (IGlobalMgr* manager = GetGlobalManager()) {
        manager->GetService(service, id);
    }
    return boost::dynamic_pointer_cast<Service>(service);
}

Ptr<ILogMgr> GetLogMgr();
Ptr<IQVLog> GetLog();
Ptr<IMemoryMgr> GetMemoryMgr();
Ptr<IDeleteFileMgr> GetHostDeleteFileMgr();

/// A text of the host's language manager. Never null, and valid until the library unloads.
const wchar_t* GetLanguageString(RES::StringId id);

}  // namespace pathmoor
