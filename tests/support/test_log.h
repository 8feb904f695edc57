#pragma once

#include <atomic>
#include <string_view>

#include "pathmoor/services.h"
#include "support/recorded.h"

namespace pathmoor::test {

/// Registers a service with the global manager for as long as it lives.
class CScopedService {
public:
    CScopedService(ServiceId id, const Ptr<IUnknownMgr>& service);
    CScopedService(const CScopedService&) = delete;
    CScopedService& operator=(const CScopedService&) = delete;
    ~CScopedService();

private:
    ServiceId m_id;
};

/// The host's log for as long as it lives.
class CTestLog : public IQVLog {
public:
    struct Report {
        CCP_Exception record;
        std::wstring text;
    };

    CTestLog();

    void LogError(const CCP_Exception& record, const std::wstring& text) override;

    std::vector<std::wstring> Texts() const;
    /// How many reports contain the text.
    size_t Count(std::wstring_view part) const;

    Recorded<Report> reports;
    std::atomic<int> threadExits = 0;

private:
    CScopedService m_service;
};

}  // namespace pathmoor::test
