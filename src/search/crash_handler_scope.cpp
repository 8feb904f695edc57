/*
 * Installs the handlers on construction and removes them on destruction, provided that the
 * installation gave S_OK.
 */
#include "search/crash_handler_scope.h"

#include "common/guard.h"
#include "pathmoor/hollin.h"

namespace pathmoor {
namespace {

constexpr std::wstring_view kSource = L"CrashHandlerScope";

HRESULT Install()
{
    // S_FALSE is a success code but not S_OK, so a refusal leaves `m_installed` false.
    return HOLLIN::InstallCrashHandlers(0) == 0 ? S_OK : S_FALSE;
}

}  // namespace

CCrashHandlerScope::CCrashHandlerScope() : m_installed(Guarded(kSource, Install) == S_OK) {}

CCrashHandlerScope::~CCrashHandlerScope()
{
    if (m_installed) {
        Guarded(kSource, [] {
            HOLLIN::RemoveCrashHandlers();
            return S_OK;
        });
    }
}

}  // namespace pathmoor
