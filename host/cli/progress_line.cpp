/*
 * Turns progress notifications, which may come from several threads, into an occasional status
 * line. Each one is dropped unless its thread claims the update that is due; the winner formats
 * the line and hands it to CMessages, which may still skip it.
 */
#include "cli/progress_line.h"

#include <fmt/format.h>

namespace pathmoor::cli {
namespace {

constexpr Milliseconds kFirstDelay{500};
constexpr Milliseconds kInterval{100};

std::string Describe(const CNotifyParmsFileProgress& progress)
{
    constexpr int kMebibyteShift = 20;
    if (progress.searchedCount == 0) {
        return fmt::format("{} files found", progress.foundCount);
    }
    // The shift rounds down: 7,500,000 bytes show as 7 MiB.
    return fmt::format("{} of {} files searched, {} MiB", progress.searchedCount,
                       progress.foundCount, progress.searchedBytes >> kMebibyteShift);
}

}  // namespace

CProgressLine::CProgressLine(CMessages& messages, size_t columns)
    : m_messages(messages), m_columns(columns), m_nextUpdate(Clock::Now() + kFirstDelay)
{}

HRESULT CProgressLine::NotifyWithParms(const void* /*sender*/, NotifyCode code,
                                       const Ptr<IUnknownParms>& parms)
{
    // The code is tested first because ClaimUpdate uses up the turn, which another kind of
    // notification must not do.
    if (code == NotifyCode::kFileProgress && ClaimUpdate()) {
        // A line that reached the last column could wrap, and would then not be erased.
        const std::string line = Describe(static_cast<const CNotifyParmsFileProgress&>(*parms));
        m_messages.ShowProgress(line.substr(0, m_columns - 1));
    }
    return S_OK;
}

bool CProgressLine::ClaimUpdate()
{
    const Milliseconds now = Clock::Now();
    Milliseconds due = m_nextUpdate;
    // If two threads read the same due time, the first exchange replaces it and the second fails.
    // Counting from `now` keeps overdue updates from piling up after a pause.
    return now >= due && m_nextUpdate.compare_exchange_strong(due, now + kInterval);
}

}  // namespace pathmoor::cli
