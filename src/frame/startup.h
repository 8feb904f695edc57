#pragma once

#include "pathmoor/lock.h"

namespace pathmoor {

/// Guards the pointer to the shared container factory in every entry object.
CQVCriticalSection& GetFactoryLock();

}  // namespace pathmoor
