// The scripted extension as an extension library.

#include <mutex>

#include "platform/export.h"
#include "support/scripted_extension.h"

using pathmoor::Ptr;
using pathmoor::test::Script;

namespace {

std::mutex g_mutex;
std::map<std::wstring, Ptr<Script>> g_scripts;  ///< By class name. Guarded by g_mutex.

}  // namespace

extern "C" PATHMOOR_EXPORT void SetScript(const wchar_t* className, const Ptr<Script>& script)
{
    const std::lock_guard lock(g_mutex);
    g_scripts[className] = script;
}

extern "C" PATHMOOR_EXPORT HRESULT VelCreateInstance(const wchar_t* className, IUnknown** object)
{
    const std::lock_guard lock(g_mutex);
    const Ptr<Script>& script = g_scripts[className];
    if (!script) {
        return REGDB_E_CLASSNOTREG;
    }
    *object = pathmoor::test::CreateScriptedExtension(script).Detach();
    return S_OK;
}
