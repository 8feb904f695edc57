#include <algorithm>
#include <map>
#include <mutex>
#include <ranges>

#include "platform/com_object.h"
#include "platform/posix/built_in_classes.h"
#include "platform/text.h"

using namespace pathmoor;
using namespace pathmoor::posix;

namespace {

struct Registration {
    CLSID clsid;
    ComPtr<IUnknown> factory;
};

/// No object is made or released under the lock, since either may come back here.
struct ClassTable {
    std::mutex mutex;                             ///< Guards the other fields.
    std::map<DWORD, Registration> registrations;  ///< By cookie, and so by age.
    std::map<std::wstring, CLSID> progIds;        ///< By name in lower case.
    DWORD lastCookie = 0;
};

/// Never destroyed: at exit, the code of a factory that was not revoked may be gone.
ClassTable& Table()
{
    static ClassTable& table = *new ClassTable;
    return table;
}

ComPtr<IUnknown> FindRegistered(REFCLSID clsid)
{
    const std::scoped_lock lock(Table().mutex);
    for (const auto& [cookie, registration] : std::views::reverse(Table().registrations)) {
        if (registration.clsid == clsid) {
            return registration.factory;
        }
    }
    return nullptr;
}

HRESULT CreateRegistered(const ComPtr<IUnknown>& registered, IUnknown* outer, REFIID iid,
                         void** object)
{
    ComPtr<IClassFactory> factory;
    const HRESULT hr = registered.Query(factory);
    return FAILED(hr) ? hr : factory->CreateInstance(outer, iid, object);
}

HRESULT CreateBuiltIn(REFCLSID clsid, IUnknown* outer, REFIID iid, void** object)
{
    const auto* builtIn = std::ranges::find(kBuiltInClasses, clsid, &BuiltInClass::clsid);
    if (builtIn == std::end(kBuiltInClasses)) {
        return REGDB_E_CLASSNOTREG;
    }
    if (outer) {
        return CLASS_E_NOAGGREGATION;
    }
    return ComBoundary([&] { return builtIn->make()->QueryInterface(iid, object); });
}

}  // namespace

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD /*context*/, REFIID iid,
                         void** object)
{
    if (!object) {
        return E_POINTER;
    }
    *object = nullptr;
    const ComPtr<IUnknown> registered = FindRegistered(clsid);
    return registered ? CreateRegistered(registered, outer, iid, object)
                      : CreateBuiltIn(clsid, outer, iid, object);
}

HRESULT CoRegisterClassObject(REFCLSID clsid, IUnknown* factory, DWORD /*context*/, DWORD /*flags*/,
                              DWORD* cookie)
{
    if (!factory || !cookie) {
        return E_INVALIDARG;
    }
    const std::scoped_lock lock(Table().mutex);
    *cookie = ++Table().lastCookie;
    Table().registrations[*cookie] = {clsid, ComPtr<IUnknown>(factory)};
    return S_OK;
}

HRESULT CoRevokeClassObject(DWORD cookie)
{
    std::unique_lock lock(Table().mutex);
    const auto revoked = Table().registrations.extract(cookie);
    lock.unlock();
    return revoked ? S_OK : E_INVALIDARG;
}

HRESULT CLSIDFromProgID(LPCOLESTR progId, CLSID* clsid)
{
    if (!progId || !clsid) {
        return E_INVALIDARG;
    }
    const std::scoped_lock lock(Table().mutex);
    const auto found = Table().progIds.find(ToLower(progId));
    const bool isKnown = found != Table().progIds.end();
    *clsid = isKnown ? found->second : GUID_NULL;
    return isKnown ? S_OK : CO_E_CLASSSTRING;
}

HRESULT pathmoor::RegisterProgId(const std::wstring& progId, REFCLSID clsid)
{
    if (progId.empty()) {
        return E_INVALIDARG;
    }
    const std::scoped_lock lock(Table().mutex);
    Table().progIds[ToLower(progId)] = clsid;
    return S_OK;
}

HRESULT pathmoor::UnregisterProgId(const std::wstring& progId)
{
    const std::scoped_lock lock(Table().mutex);
    const bool wasKnown = Table().progIds.erase(ToLower(progId)) != 0;
    return wasKnown ? S_OK : HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
}
