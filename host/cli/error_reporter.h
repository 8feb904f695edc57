#pragma once

#include <thread>

#include "cli/job.h"
#include "cli/trail.h"

namespace pathmoor::cli {

/// Turns what the library says about a search into error lines and warnings.
///
/// The notifier hears of locations, roots and archives that do not open. Of other failures only the
/// log hears, several times over, among harmless ones and mostly without a path; the step that
/// failed tells which of them cost the user results, and the trail tells where.
class CErrorReporter final : public ISearchNotifier, public IQVLog {
public:
    /// Make it on the thread that is going to walk. The arguments outlive the search.
    CErrorReporter(const Job& job, CTrail& trail) : m_job(job), m_trail(trail) {}

    void AddMessage(MessageKind kind, const std::wstring& text) override;
    void AddNotifiedItem(const Ptr<IContainerFile>& item) override;
    void LogError(const CCP_Exception& record, const std::wstring& text) override;

private:
    void LogOnWalk(const CCP_Exception& record);

    /// How a message names one of the library's display paths.
    std::string Subject(std::wstring_view displayPath) const;

    const Job& m_job;
    CTrail& m_trail;
    const std::thread::id m_walker = std::this_thread::get_id();
};

/// Makes `log` the library's log for as long as this lives.
class CLogRegistration {
public:
    explicit CLogRegistration(Ptr<IQVLog> log);
    CLogRegistration(const CLogRegistration&) = delete;
    CLogRegistration& operator=(const CLogRegistration&) = delete;
    ~CLogRegistration();
};

}  // namespace pathmoor::cli
