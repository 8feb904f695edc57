#pragma once

#include <map>
#include <mutex>
#include <thread>

#include "cli/job.h"
#include "cli/trail.h"

namespace pathmoor::cli {

/// Turns what the library says about a search into error lines and warnings.
///
/// The notifier hears of locations, roots and archives that do not open. Of other failures only the
/// log hears, several times over, among harmless ones and mostly without a path; the step that
/// failed tells which of them cost the user results, and the trail tells where. A step that is not
/// known here is never taken for harmless: see `ReportUnexplained`.
class CErrorReporter final : public ISearchNotifier, public IQVLog {
public:
    /// Make it on the thread that is going to walk. The arguments outlive the search.
    CErrorReporter(const Job& job, CTrail& trail) : m_job(job), m_trail(trail) {}

    void AddMessage(MessageKind kind, const std::wstring& text) override;
    void AddNotifiedItem(const Ptr<IContainerFile>& item) override;
    void LogError(const CCP_Exception& record, const std::wstring& text) override;

    /// Call after the search. Most of what the log hears leads to an error line or a warning. When
    /// something is left and there has been no error at all, this makes one of it.
    void ReportUnexplained();

private:
    bool IsOnWalk() const { return std::this_thread::get_id() == m_walker; }
    void LogOnWalk(const CCP_Exception& record);
    void WarnNotAnArchive(std::string_view subject);

    /// How a message names one of the library's display paths.
    std::string Subject(std::wstring_view displayPath) const;

    const Job& m_job;
    CTrail& m_trail;
    const std::thread::id m_walker = std::this_thread::get_id();

    std::mutex m_mutex;
    /// The first failure at each container of the walk; under the empty name, that of the other
    /// threads. Guarded by m_mutex.
    std::map<std::string, std::string> m_unexplained;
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
