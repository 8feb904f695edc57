/*
 * Sets up the log, memory and deletion services and the crash reporter so that calls to them reach
 * one hook, which gets the operation's name. The object itself serves as log manager, log and item
 * log; two small structs serve the rest. Work comes before the hook, so a hook that throws leaves
 * the work done.
 */
#include "robustness/hooked_services.h"

#include <boost/core/null_deleter.hpp>
#include <boost/make_shared.hpp>

#include "pathmoor/hollin.h"

namespace pathmoor::test {
namespace {

struct MemoryMgr final : IMemoryMgr {
    explicit MemoryMgr(CHookedServices::Hook run) : hook(std::move(run)) {}
    void OnThreadIdle() override { hook(__func__); }

    const CHookedServices::Hook hook;
};

struct DeleteFileMgr final : IUnknownMgr, IDeleteFileMgr {
    explicit DeleteFileMgr(CHookedServices::Hook run) : hook(std::move(run)) {}

    // The hook sees this as "DeleteAndWait", since the name comes from the method that calls it.
    HRESULT RequestDelete(const std::wstring& path) override { return DeleteAndWait(path, 0); }
    HRESULT EnableQueue() override { return hook(__func__); }
    HRESULT Stop() override { return hook(__func__); }

    HRESULT DeleteAndWait(const std::wstring& path, uint32_t /*milliseconds*/) override
    {
        DeleteFileW(path.c_str());
        return hook(__func__);
    }

    const CHookedServices::Hook hook;
};

}  // namespace

CHookedServices::CHookedServices(Hook hook) : m_hook(std::move(hook))
{
    // The null deleter is needed because the object lends itself out and must not be deleted by a
    // service pointer.
    m_services.emplace_back(ServiceId::kLogMgr,
                            Ptr<ILogMgr>(static_cast<ILogMgr*>(this), boost::null_deleter()));
    m_services.emplace_back(ServiceId::kMemoryMgr, boost::make_shared<MemoryMgr>(m_hook));
    m_services.emplace_back(ServiceId::kDeleteFileMgr, boost::make_shared<DeleteFileMgr>(m_hook));
    HOLLIN::SetCrashReporter({.install = [this](DWORD) { return m_hook("InstallCrashHandlers"); },
                              .remove = [this] { m_hook("RemoveCrashHandlers"); }});
}

CHookedServices::~CHookedServices()
{
    // The reporter's lambdas hold `this`, so they have to go before the members do.
    HOLLIN::SetCrashReporter({});
}

void CHookedServices::GetLog(Ptr<IQVLog>& log)
{
    log.reset(static_cast<IQVLog*>(this), boost::null_deleter());
    m_hook(__func__);
}

void CHookedServices::LogError(const CCP_Exception& /*record*/, const std::wstring& /*text*/)
{
    // Counted before the hook runs, so a report still counts when the hook throws.
    ++reports;
    m_hook(__func__);
}

void CHookedServices::BeginItemLog(Ptr<IItemLog>& log, const std::wstring& /*title*/)
{
    log.reset(static_cast<IItemLog*>(this), boost::null_deleter());
    m_hook(__func__);
}

}  // namespace pathmoor::test
