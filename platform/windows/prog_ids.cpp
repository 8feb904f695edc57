#include <iterator>

#include "platform/ole.h"

namespace pathmoor {
namespace {

std::wstring ClassKey(const std::wstring& progId)
{
    return progId + L"\\CLSID";
}

}  // namespace

HRESULT RegisterProgId(const std::wstring& progId, REFCLSID clsid)
{
    if (progId.empty()) {
        return E_INVALIDARG;
    }
    wchar_t text[std::size(L"{00000000-0000-0000-0000-000000000000}")];
    StringFromGUID2(clsid, text, std::size(text));
    const LSTATUS status = RegSetKeyValueW(HKEY_CLASSES_ROOT, ClassKey(progId).c_str(), nullptr,
                                           REG_SZ, text, sizeof text);
    return HRESULT_FROM_WIN32(status);
}

HRESULT UnregisterProgId(const std::wstring& progId)
{
    const LSTATUS status = progId.empty()
                               ? ERROR_FILE_NOT_FOUND
                               : RegDeleteKeyW(HKEY_CLASSES_ROOT, ClassKey(progId).c_str());
    if (status == ERROR_SUCCESS) {
        // Stays, rightly, when somebody else keeps keys below it.
        RegDeleteKeyW(HKEY_CLASSES_ROOT, progId.c_str());
    }
    return HRESULT_FROM_WIN32(status);
}

}  // namespace pathmoor
