#pragma once

#include <atomic>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

namespace pathmoor::cli {

/// Writes all of the text, waiting for room if need be. Returns 0 or an `errno` value.
int WriteAll(int descriptor, std::string_view text);

/// Standard error: errors, warnings and the progress line. Any thread may call it.
class CMessages {
public:
    explicit CMessages(int descriptor) : m_descriptor(descriptor) {}
    ~CMessages() { EndProgress(); }

    /// One failure may become known in several ways, so only a subject's first error is printed.
    void Error(std::string_view subject, std::string_view reason);

    /// Printed only when nothing has been said about the subject yet.
    void Warning(std::string_view subject, std::string_view reason);

    bool HadError() const { return m_hadError; }

    /// Replaces the progress line, unless somebody is writing: this never waits for a lock.
    void ShowProgress(std::string_view line);

    /// Takes the progress line away for good.
    void EndProgress();

    /// The same, unless that would mean waiting, for a lock or for the terminal.
    void TryEndProgress();

    /// Erases the progress line, and holds back all messages while the result lives.
    [[nodiscard]] std::unique_lock<std::mutex> Silence();

private:
    void EraseProgress();
    void Print(std::string_view subject, std::string_view kind, std::string_view reason) const;

    const int m_descriptor;
    std::atomic<bool> m_hadError = false;
    std::mutex m_mutex;  ///< Guards the descriptor and the fields below.
    std::set<std::string, std::less<>> m_failed;
    std::set<std::string, std::less<>> m_warned;
    bool m_progressShown = false;
    bool m_progressEnded = false;
};

}  // namespace pathmoor::cli
