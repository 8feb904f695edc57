#pragma once

#include <sys/stat.h>

#include <functional>

#include "cli/messages.h"
#include "platform/clock.h"

namespace pathmoor::cli {

/// Standard output, buffered. Threads take turns at it.
class COutput {
public:
    using Turn = std::unique_lock<std::mutex>;

    /// How much is collected before it is passed on.
    static constexpr size_t kBufferSize = 64 << 10;

    /// `onFailure` gets the `errno` of the first write that fails. Nothing is written after that.
    COutput(int descriptor, CMessages& messages, std::function<void(int)> onFailure);

    /// Whether what is written here ends up in that open file.
    bool LeadsTo(int descriptor) const;

    [[nodiscard]] Turn TakeTurn() { return Turn(m_mutex); }
    void Write(const Turn& turn, std::string_view text);
    void Flush(const Turn& turn);

    /// Whether there was any result.
    bool WasUsed() const { return m_used; }

private:
    void Send(std::string_view text);

    const int m_descriptor;
    const bool m_isTerminal;
    struct stat m_status {};
    CMessages& m_messages;
    const std::function<void(int)> m_onFailure;
    std::atomic<bool> m_used = false;
    std::mutex m_mutex;  ///< The turn. It guards the fields below.
    std::string m_buffer;
    Milliseconds m_lastFlush{};
    bool m_failed = false;
};

}  // namespace pathmoor::cli
