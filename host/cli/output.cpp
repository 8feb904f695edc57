#include "cli/output.h"

#include <unistd.h>

namespace pathmoor::cli {
namespace {

/// Results that come seldom are not held back for a full buffer.
constexpr Milliseconds kFlushInterval{20};

}  // namespace

COutput::COutput(int descriptor, CMessages& messages, std::function<void(int)> onFailure)
    : m_descriptor(descriptor),
      m_isTerminal(isatty(descriptor) != 0),
      m_messages(messages),
      m_onFailure(std::move(onFailure))
{
    fstat(descriptor, &m_status);
}

bool COutput::LeadsTo(int descriptor) const
{
    struct stat status;
    return S_ISREG(m_status.st_mode) && fstat(descriptor, &status) == 0 &&
           status.st_dev == m_status.st_dev && status.st_ino == m_status.st_ino;
}

void COutput::Write(const Turn& turn, std::string_view text)
{
    m_used.store(true, std::memory_order_relaxed);
    if (text.size() >= kBufferSize) {
        Flush(turn);
        Send(text);
        return;
    }
    m_buffer += text;
    if (m_isTerminal || m_buffer.size() >= kBufferSize ||
        Clock::Now() - m_lastFlush >= kFlushInterval) {
        Flush(turn);
    }
}

void COutput::Flush(const Turn& /*turn*/)
{
    Send(m_buffer);
    m_buffer.clear();
    m_lastFlush = Clock::Now();
}

void COutput::Send(std::string_view text)
{
    if (m_failed || text.empty()) {
        return;
    }
    if (S_ISFIFO(m_status.st_mode)) {
        // From now on the pipe's reader may write to the terminal at any time.
        m_messages.EndProgress();
    }
    auto silence = m_messages.Silence();
    if (const int error = WriteAll(m_descriptor, text); error != 0) {
        silence.unlock();
        m_failed = true;
        m_onFailure(error);
    }
}

}  // namespace pathmoor::cli
