/*
 * Runs a virtual worker object, or a plain function wrapped in one, on a `std::thread` that is
 * joined before the object is gone.
 */
#include "platform/thread.h"

#include <system_error>
#include <utility>

namespace pathmoor {
namespace {

class CFunctionThread final : public CWinThread {
public:
    explicit CFunctionThread(std::function<void()> function) : m_function(std::move(function)) {}
    // Joins here because `m_function` is destroyed before the base destructor runs, while the
    // thread may still be inside it.
    ~CFunctionThread() override { Join(); }

    int Run() override
    {
        m_function();
        return 0;
    }

private:
    std::function<void()> m_function;
};

}  // namespace

CWinThread::~CWinThread()
{
    Join();
}

bool CWinThread::CreateThread()
{
    try {
        m_thread = std::thread([this] {
            // When InitInstance returns false, Run is skipped but ExitInstance still runs.
            if (InitInstance()) {
                Run();
            }
            ExitInstance();
        });
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

void CWinThread::Join()
{
    // False for a thread never started or already joined, so a second Join, as from the base
    // destructor, does nothing.
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

std::unique_ptr<CWinThread> AfxBeginThread(std::function<void()> function)
{
    auto thread = std::make_unique<CFunctionThread>(std::move(function));
    return thread->CreateThread() ? std::move(thread) : nullptr;
}

}  // namespace pathmoor
