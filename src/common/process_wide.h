#pragma once

// The objects that live from the library's load to its unload. All of them are made in
// frame/startup.cpp, so that their order is certain.

#include "pathmoor/lock.h"
#include "pathmoor/services.h"
#include "platform/ole.h"

namespace pathmoor {

class CPropertyKeyRegistry;

/// Null when the host has none.
IGlobalMgr* GetGlobalManager();

/// Null when the host has none.
const RES::ILanguageMgr* GetLanguageManager();

CPropertyKeyRegistry& GetPropertyKeyRegistry();

/// The date that every interpreter extension is told.
DATE GetBuildDate();

/// The lock of every item that has none of its own.
const Ptr<CQVCriticalSection>& GetSharedItemMutex();

/// Guards the cached text key and XML of every moniker.
CQVCriticalSection& GetMonikerLock();

}  // namespace pathmoor
