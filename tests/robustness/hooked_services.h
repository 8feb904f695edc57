#pragma once

#include <deque>
#include <functional>

#include "pathmoor/deletion.h"
#include "support/test_log.h"

namespace pathmoor::test {

/// Every process-wide service of a host, and its crash reporter, for as long as it lives. Each call
/// does its work, and then runs the hook, which may throw.
class CHookedServices final : private ILogMgr,
                              private IQVLog,
                              private IMasterLog,
                              private IItemLog {
public:
    using Hook = std::function<HRESULT(std::string_view operation)>;

    explicit CHookedServices(Hook hook);
    ~CHookedServices() override;

    /// How often the library has had a failure to report.
    std::atomic<int> reports = 0;

private:
    void GetLog(Ptr<IQVLog>& log) override;
    void OnThreadExit(bool /*releaseAll*/) override { m_hook(__func__); }
    void LogError(const CCP_Exception& record, const std::wstring& text) override;
    void BeginItemLog(Ptr<IItemLog>& log, const std::wstring& title) override;
    void EndItemLog(const Ptr<IItemLog>& /*log*/) override { m_hook(__func__); }
    void GetError(Ptr<ILogError>& /*error*/) const override { m_hook(__func__); }

    const Hook m_hook;
    std::deque<CScopedService> m_services;
};

}  // namespace pathmoor::test
