#pragma once

#include <functional>

#include "pathmoor/progress.h"

namespace pathmoor {

/// Makes a call to a device, and repeats it while the device answers busy: until `cancel`, which
/// may be null, says stop, and for 30 seconds at most. Every failure is followed by a short pause.
HRESULT RetryWhileBusy(IRunningStatus* cancel, const std::function<HRESULT()>& call);

}  // namespace pathmoor
