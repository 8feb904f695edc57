#pragma once

#include <atomic>
#include <thread>

#include "cli/messages.h"
#include "pathmoor/progress.h"
#include "platform/posix/descriptor.h"

namespace pathmoor::cli {

/// The search's cancel question, which a signal or a closed output pipe answers with yes.
///
/// A thread that is stuck, in a write to a full pipe or in one costly match, never asks. So when
/// the search has not ended shortly after a signal, or after the pipe closed while SIGPIPE is not
/// ignored, the process ends without it.
class CCancellation final : public IRunningStatus {
public:
    /// Make it before any other thread, which then inherits the blocked signals.
    CCancellation(int output, CMessages& messages);
    ~CCancellation() override;

    bool IsCancelled() override { return m_cancelled.load(std::memory_order_relaxed); }

    /// Any thread may call these.
    void Cancel() { m_cancelled = true; }
    void CancelBySignal(int signal);

    /// A write to the output failed with this `errno`, or would, for the pipe's reader has gone.
    /// That is SIGPIPE unless the caller ignores it, and otherwise a write error, as any other.
    void FailWrite(int error);

    /// After a signal, removes the temporary files and dies of it, as a shell expects.
    void EndIfSignalled() const;

private:
    void Watch(int output);

    CMessages& m_messages;
    std::atomic<bool> m_cancelled = false;
    std::atomic<int> m_signal = 0;
    const bool m_diesOfBrokenPipe;
    const CDescriptor m_signals;
    const CDescriptor m_finished;
    std::thread m_watcher;
};

}  // namespace pathmoor::cli
