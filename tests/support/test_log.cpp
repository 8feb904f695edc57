/*
 * Puts a recording log in place of the host's: a small manager, registered as the log service,
 * hands out the CTestLog that made it, and reports and thread exits collect there.
 */
#include "support/test_log.h"

#include <algorithm>

#include <boost/core/null_deleter.hpp>
#include <boost/make_shared.hpp>

#include "pathmoor/hollin.h"

namespace pathmoor::test {
namespace {

void SetService(ServiceId id, const Ptr<IUnknownMgr>& service)
{
    Ptr<RES::ILanguageMgr> language;
    Ptr<FEATURE::IFeatureMgr> features;
    HOLLIN::GetGlobalMgr(language, features)->SetService(id, service);
}

class CTestLogMgr final : public ILogMgr {
public:
    explicit CTestLogMgr(CTestLog* log) : m_log(log) {}
    // The log is not owned by the pointer, so releasing it deletes nothing.
    void GetLog(Ptr<IQVLog>& log) override { log.reset(m_log, boost::null_deleter()); }
    void OnThreadExit(bool /*releaseAll*/) override { ++m_log->threadExits; }

private:
    CTestLog* m_log;
};

}  // namespace

CScopedService::CScopedService(ServiceId id, const Ptr<IUnknownMgr>& service) : m_id(id)
{
    SetService(id, service);
}

CScopedService::~CScopedService()
{
    // Sets null under the id; a service registered earlier does not come back.
    SetService(m_id, nullptr);
}

// `m_service` is the last member, so the records exist before the registration and outlast it.
CTestLog::CTestLog() : m_service(ServiceId::kLogMgr, boost::make_shared<CTestLogMgr>(this)) {}

void CTestLog::LogError(const CCP_Exception& record, const std::wstring& text)
{
    reports.Add({record, text});
}

std::vector<std::wstring> CTestLog::Texts() const
{
    std::vector<std::wstring> texts;
    for (const Report& report : reports.Get()) {
        texts.push_back(report.text);
    }
    return texts;
}

size_t CTestLog::Count(std::wstring_view part) const
{
    return std::ranges::count_if(
        Texts(), [&](const std::wstring& text) { return text.find(part) != std::wstring::npos; });
}

}  // namespace pathmoor::test
