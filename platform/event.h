#pragma once

#include <condition_variable>
#include <mutex>

#include "platform/clock.h"
#include "platform/export.h"

namespace pathmoor {

/// A flag that threads can wait for. Any thread may call every operation.
class PATHMOOR_PLATFORM_API CEvent {
public:
    enum class Kind {
        kAutoReset,    ///< The one wait that sees the signal takes it away.
        kManualReset,  ///< The signal stays until `Reset`.
    };

    explicit CEvent(Kind kind, bool signalled = false) : m_kind(kind), m_signalled(signalled) {}

    void Set();
    void Reset();

    /// False when the time passed, in real time, without a signal.
    bool Wait(Milliseconds timeout);

private:
    const Kind m_kind;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_signalled;  ///< Guarded by m_mutex.
};

}  // namespace pathmoor
