#include "cli/cancellation.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <sys/stat.h>

#include <array>
#include <csignal>
#include <filesystem>

#include "cli/failure.h"
#include "pathmoor/tessary.h"
#include "platform/posix/names.h"

namespace pathmoor::cli {
namespace {

constexpr int kGraceMilliseconds = 200;

/// Whether the caller has chosen to ignore the signal, as nohup does. It then stays ignored.
bool IsIgnored(int signal)
{
    struct sigaction action {};
    sigaction(signal, nullptr, &action);
    return action.sa_handler == SIG_IGN;
}

CDescriptor TakeOverSignals()
{
    sigset_t signals;
    sigemptyset(&signals);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        if (!IsIgnored(signal)) {
            sigaddset(&signals, signal);
        }
    }
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    // The write that would raise one of these fails instead.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    return CDescriptor(signalfd(-1, &signals, SFD_CLOEXEC));
}

bool IsPipe(int descriptor)
{
    struct stat status {};
    fstat(descriptor, &status);
    return S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode);
}

/// Tessary does this at exit, which a process that dies of a signal never reaches.
void RemoveTemporaryFolder()
{
    // Threads that still run may add or remove a file meanwhile.
    constexpr int kAttempts = 100;
    std::wstring folder;
    if (FAILED(TESSARY::GetQVXTempPath(folder))) {
        return;
    }
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        std::error_code error;
        std::filesystem::remove_all(ToNativePath(folder), error);
        if (!std::filesystem::exists(ToNativePath(folder), error)) {
            return;
        }
    }
}

}  // namespace

CCancellation::CCancellation(int output, CMessages& messages)
    : m_messages(messages),
      m_diesOfBrokenPipe(!IsIgnored(SIGPIPE)),
      m_signals(TakeOverSignals()),
      m_finished(eventfd(0, EFD_CLOEXEC))
{
    if (!m_signals || !m_finished) {
        throw CFailure(DescribeErrno(errno));
    }
    m_watcher = std::thread(&CCancellation::Watch, this, IsPipe(output) ? output : -1);
}

CCancellation::~CCancellation()
{
    eventfd_write(m_finished.Get(), 1);
    m_watcher.join();
}

void CCancellation::CancelBySignal(int signal)
{
    int none = 0;
    m_signal.compare_exchange_strong(none, signal);
    Cancel();
}

void CCancellation::FailWrite(int error)
{
    if (error == EPIPE && m_diesOfBrokenPipe) {
        CancelBySignal(SIGPIPE);
    } else {
        Cancel();
        m_messages.Error("write error", DescribeErrno(error));
    }
}

void CCancellation::EndIfSignalled() const
{
    const int signal = m_signal;
    if (signal == 0) {
        return;
    }
    RemoveTemporaryFolder();
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, signal);
    std::signal(signal, SIG_DFL);
    pthread_sigmask(SIG_UNBLOCK, &signals, nullptr);
    std::raise(signal);
}

void CCancellation::Watch(int output)
{
    // Asked for no event, a pipe still reports that its reader has gone.
    std::array<pollfd, 3> watched{
        {{m_finished.Get(), POLLIN, 0}, {m_signals.Get(), POLLIN, 0}, {output, 0, 0}}};
    auto& [finished, signals, pipe] = watched;
    if (TEMP_FAILURE_RETRY(poll(watched.data(), watched.size(), -1)) < 0 || finished.revents != 0) {
        return;
    }
    signalfd_siginfo info{};
    if (signals.revents != 0 && read(signals.fd, &info, sizeof info) > 0) {
        CancelBySignal(static_cast<int>(info.ssi_signo));
    } else {
        FailWrite(EPIPE);
    }
    if (poll(&finished, 1, kGraceMilliseconds) <= 0) {
        m_messages.TryEndProgress();
        EndIfSignalled();
    }
}

}  // namespace pathmoor::cli
