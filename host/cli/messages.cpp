/*
 * Keeps messages and a progress line from garbling each other on one descriptor. Errors and
 * warnings first take the lock through Silence, which also erases the progress line, and print
 * while they hold it. The progress functions that must not wait try the lock and give up if it is
 * taken.
 */
#include "cli/messages.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include <fmt/format.h>

namespace pathmoor::cli {
namespace {

constexpr std::string_view kEraseLine = "\r\x1b[K";

/// A name must not break the line, nor command the terminal.
std::string Printable(std::string_view text)
{
    // Bytes of 0x80 and above stay, so UTF-8 names remain readable.
    std::string printable(text);
    std::ranges::replace_if(
        printable, [](unsigned char c) { return c < ' ' || c == '\x7f'; }, '?');
    return printable;
}

}  // namespace

int WriteAll(int descriptor, std::string_view text)
{
    while (!text.empty()) {
        // A write may take just part of the text, so the rest goes round again. On EAGAIN, poll
        // sleeps until there is room instead of spinning; EINTR simply retries.
        if (const ssize_t written = write(descriptor, text.data(), text.size()); written >= 0) {
            text.remove_prefix(written);
        } else if (errno == EAGAIN) {
            pollfd room{descriptor, POLLOUT, 0};
            poll(&room, 1, -1);
        } else if (errno != EINTR) {
            return errno;
        }
    }
    return 0;
}

void CMessages::Error(std::string_view subject, std::string_view reason)
{
    m_hadError = true;
    const auto silence = Silence();
    // The warnings are not consulted here, so an error still appears after a warning about the
    // same subject. The reverse order drops the warning.
    if (m_failed.emplace(subject).second) {
        Print(subject, "", reason);
    }
}

void CMessages::Warning(std::string_view subject, std::string_view reason)
{
    const auto silence = Silence();
    if (!m_failed.contains(subject) && m_warned.emplace(subject).second) {
        Print(subject, "warning: ", reason);
    }
}

void CMessages::ShowProgress(std::string_view line)
{
    const std::unique_lock lock(m_mutex, std::try_to_lock);
    if (lock && !m_progressEnded) {
        WriteAll(m_descriptor, fmt::format("{}{}", kEraseLine, Printable(line)));
        m_progressShown = true;
    }
}

void CMessages::EndProgress()
{
    const auto silence = Silence();
    m_progressEnded = true;
}

void CMessages::TryEndProgress()
{
    const std::unique_lock lock(m_mutex, std::try_to_lock);
    // The zero timeout makes poll report room at once or not at all. If there is none, the
    // progress line stays and m_progressEnded remains false.
    pollfd room{m_descriptor, POLLOUT, 0};
    if (lock && poll(&room, 1, 0) > 0) {
        EraseProgress();
        m_progressEnded = true;
    }
}

// The mutex is not recursive: a thread that holds the result must release it before it calls
// Error, Warning or EndProgress, or it would wait for itself.
std::unique_lock<std::mutex> CMessages::Silence()
{
    std::unique_lock lock(m_mutex);
    EraseProgress();
    return lock;
}

void CMessages::EraseProgress()
{
    // The caller must hold m_mutex. Clearing the flag in the same step keeps a second call from
    // writing the erase sequence again.
    if (std::exchange(m_progressShown, false)) {
        WriteAll(m_descriptor, kEraseLine);
    }
}

void CMessages::Print(std::string_view subject, std::string_view kind,
                      std::string_view reason) const
{
    const std::string_view colon = subject.empty() ? "" : ": ";
    WriteAll(m_descriptor, fmt::format("pathmoor: {}{}{}{}\n", Printable(subject), colon, kind,
                                       Printable(reason)));
}

}  // namespace pathmoor::cli
