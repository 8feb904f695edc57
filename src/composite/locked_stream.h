#pragma once

#include "pathmoor/lock.h"
#include "platform/com_ptr.h"

namespace pathmoor {

/// A COM stream that keeps `section` and takes it for every call on `stream`, its release included.
/// So do its clones.
ComPtr<IStream> MakeLockedStream(ComPtr<IStream> stream, Ptr<CQVCriticalSection> section);

}  // namespace pathmoor
