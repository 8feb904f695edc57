#include "cli/error_reporter.h"

#include <algorithm>

#include <boost/make_shared.hpp>
#include <fmt/format.h>

#include "cli/failure.h"
#include "cli/item_paths.h"
#include "pathmoor/hollin.h"
#include "platform/posix/names.h"

namespace pathmoor::cli {
namespace {

constexpr std::string_view kNotAnArchive = "Cannot be opened as an archive";
constexpr std::string_view kIncomplete = "the search is incomplete";

// The library's texts. A display path follows those that end in a colon.
constexpr std::wstring_view kTooDeep = L"Path exceeds max depth: ";
constexpr std::wstring_view kLocationFailed = L"Errors reported whilst resolving: ";
constexpr std::wstring_view kRootFailed = L"Errors reported whilst searching: ";
constexpr std::wstring_view kContainerLost = L"Unable to retrieve container: ";
constexpr std::wstring_view kOpenFailed = L"Opening file with interpreter";

/// Steps that cost results of the container that was entered last.
constexpr std::wstring_view kContainerSteps[] = {
    L"Getting access token for container",
    L"Getting interpreter for container",
    L"Searching immediate list",
    L"Trying to traverse list",
    // An entry of a shell folder or a device is left out.
    L"Getting shell item name",
    L"Getting shell key",
    L"Querying for object properties",
};

/// Steps that cost results, wherever they fail.
constexpr std::wstring_view kSearchSteps[] = {
    L"Adding thread",          L"Checking deferred search still valid",
    L"Deferred search failed", L"Getting content searcher for file",
    L"Starting thread",
};

bool IsAmong(std::span<const std::wstring_view> steps, std::wstring_view step)
{
    return std::ranges::find(steps, step) != steps.end();
}

/// A shortcut file that leads nowhere is searched as it is, and a copy that cannot get the name it
/// wants goes on with another.
bool IsHarmless(std::wstring_view step)
{
    constexpr std::wstring_view kShortcutSteps[] = {L"Loading link", L"Resolving", L"Getting path"};
    return IsAmong(kShortcutSteps, step) || step.starts_with(L"Retrieving path for short-cut") ||
           step.ends_with(L") continuing");
}

/// A file that merely is no archive earns a warning, which the notifier gives.
bool BlamesFormat(HRESULT hr)
{
    return hr == HRESULT_FROM_WIN32(ERROR_BAD_FORMAT) ||
           hr == HRESULT_FROM_WIN32(ERROR_INVALID_DATA);
}

class CLogMgr final : public ILogMgr {
public:
    explicit CLogMgr(Ptr<IQVLog> log) : m_log(std::move(log)) {}

    void GetLog(Ptr<IQVLog>& log) override { log = m_log; }
    void OnThreadExit(bool /*releaseAll*/) override {}

private:
    const Ptr<IQVLog> m_log;
};

void SetLogMgr(const Ptr<ILogMgr>& manager)
{
    Ptr<RES::ILanguageMgr> language;
    Ptr<FEATURE::IFeatureMgr> features;
    HOLLIN::GetGlobalMgr(language, features)->SetService(ServiceId::kLogMgr, manager);
}

}  // namespace

void CErrorReporter::AddMessage(MessageKind kind, const std::wstring& text)
{
    if (m_job.status.IsCancelled()) {
        return;
    }
    if (kind == MessageKind::kWarning) {
        WarnNotAnArchive(Subject(text));
    } else if (kind == MessageKind::kError && text.starts_with(kTooDeep)) {
        // grep has no such limit, so the user is told how to raise it.
        const std::string reason =
            fmt::format("{} of {} (see {})", DescribeResult(Result::kMaxDepthExceeded),
                        m_job.options.depthLimit, Options::kDepthLimitOption);
        m_job.messages.Error(m_trail.Subject(), reason);
    } else if (kind == MessageKind::kError) {
        // Unless the log has given another reason already, the container has gone.
        const bool isLocation = text == m_trail.Location()->GetPath();
        m_job.messages.Error(isLocation ? m_trail.Location()->Paths().given : Subject(text),
                             DescribeErrno(ENOENT));
    }
}

void CErrorReporter::AddNotifiedItem(const Ptr<IContainerFile>& item)
{
    if (m_job.status.IsCancelled()) {
        return;
    }
    const auto file = item->GetAttributes();
    const Ptr<IMoniker> folder = dynamic_cast<IContainerItem&>(*item).GetMoniker();
    WarnNotAnArchive(
        CItemPaths().Spell(LocationOf(*file, *m_job.locations.front()), folder, *file));
}

void CErrorReporter::WarnNotAnArchive(std::string_view subject)
{
    m_job.messages.Warning(subject, kNotAnArchive);
    if (IsOnWalk()) {
        const std::lock_guard lock(m_mutex);
        m_unexplained.erase(std::string(m_trail.Subject()));
    }
}

// What fails on other threads is the content of a file, which its searcher reports.
void CErrorReporter::LogError(const CCP_Exception& record, const std::wstring& /*text*/)
{
    if (m_job.status.IsCancelled() || IsHarmless(record.text)) {
        return;
    }
    if (IsAmong(kSearchSteps, record.text)) {
        m_job.messages.Error(kIncomplete, DescribeResult(record.hr));
    } else if (IsOnWalk()) {
        LogOnWalk(record);
    }
    if (!m_job.messages.HadError()) {
        const std::lock_guard lock(m_mutex);
        m_unexplained.try_emplace(std::string(IsOnWalk() ? m_trail.Subject() : ""),
                                  ToNativeName(record.text) + ": " + DescribeResult(record.hr));
    }
}

void CErrorReporter::ReportUnexplained()
{
    const std::lock_guard lock(m_mutex);
    if (!m_unexplained.empty() && !m_job.messages.HadError()) {
        m_job.messages.Error(kIncomplete, m_unexplained.begin()->second);
    }
}

void CErrorReporter::LogOnWalk(const CCP_Exception& record)
{
    const std::wstring_view step = record.text;
    const auto report = [&](std::string_view subject) {
        m_job.messages.Error(subject, DescribeResult(record.hr));
    };
    if (IsAmong(kContainerSteps, step) || (step == kOpenFailed && !BlamesFormat(record.hr))) {
        report(m_trail.Subject());
    } else if (step.starts_with(kLocationFailed)) {
        report(m_trail.Location()->Paths().given);
    } else if (step.starts_with(kRootFailed)) {
        report(Subject(step.substr(kRootFailed.size())));
    } else if (step.starts_with(kContainerLost)) {
        report(Subject(step.substr(kContainerLost.size())));
    }
}

std::string CErrorReporter::Subject(std::wstring_view displayPath) const
{
    // A deferred search comes back to earlier locations.
    const auto holds = [&](const Ptr<CLocation>& location) { return location->Holds(displayPath); };
    const auto other = std::ranges::find_if(m_job.locations, holds);
    const CLocation& location =
        holds(m_trail.Location()) || other == m_job.locations.end() ? *m_trail.Location() : **other;
    return std::string(location.AsSubject(location.Spell(displayPath)));
}

CLogRegistration::CLogRegistration(Ptr<IQVLog> log)
{
    SetLogMgr(boost::make_shared<CLogMgr>(std::move(log)));
}

CLogRegistration::~CLogRegistration()
{
    SetLogMgr(nullptr);
}

}  // namespace pathmoor::cli
