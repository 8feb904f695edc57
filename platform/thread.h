#pragma once

#include <functional>
#include <memory>
#include <thread>

#include "platform/export.h"

namespace pathmoor {

/// The framework's worker thread: `InitInstance`, then `Run`, then `ExitInstance`. It never deletes
/// itself. Its owner calls `Join` before the members that `Run` uses are destroyed.
class PATHMOOR_PLATFORM_API CWinThread {
public:
    CWinThread() = default;
    CWinThread(const CWinThread&) = delete;
    CWinThread& operator=(const CWinThread&) = delete;
    virtual ~CWinThread();

    /// False when the system has no thread to give.
    [[nodiscard]] bool CreateThread();

    /// Waits, without a limit, for the end of a thread that was started.
    void Join();

    virtual bool InitInstance() { return true; }
    virtual int Run() { return 0; }
    virtual int ExitInstance() { return 0; }

private:
    std::thread m_thread;
};

/// The framework's application object. It stands for the host's thread, and starts none.
class CWinApp : public CWinThread {};

/// Runs the function on a new thread; null when there is none to be had. Destroying the result
/// waits for the function to return.
PATHMOOR_PLATFORM_API std::unique_ptr<CWinThread> AfxBeginThread(std::function<void()> function);

}  // namespace pathmoor
