#include "composite/library_mgr.h"

#include "common/guard.h"
#include "common/paths.h"
#include "pathmoor/extension.h"
#include "pathmoor/hollin.h"
#include "platform/text.h"

namespace pathmoor {

HMODULE CLibraryMgr::GetLibrary(const std::wstring& fileName)
{
    const CAutoLock lock(m_lock);
    if (const auto known = m_modules.find(fileName); known != m_modules.end()) {
        return known->second.Get();
    }
    std::wstring path;
    ThrowIfFailed(GetLibraryInstallPath(fileName, path), L"Get install location for library");
    ModuleHandle module(LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_SEARCH_APPLICATION_DIR));
    if (!module) {
        const DWORD error = GetLastError();
        LogErrorMessage(E_FAIL, L"Loading library from install location", error);
    }
    return m_modules.emplace(fileName, std::move(module)).first->second.Get();
}

CLibraryMgr::AnyFunction* CLibraryMgr::FindExport(const std::wstring& fileName, const char* name,
                                                  std::wstring_view step)
{
    const HMODULE module = GetLibrary(fileName);
    if (!module) {
        ThrowFailure(E_FAIL, L"Getting library");
    }
    const FARPROC function = GetProcAddress(module, name);
    if (!function) {
        ThrowFailure(E_FAIL, step);
    }
    return reinterpret_cast<AnyFunction*>(function);
}

HRESULT CLibraryMgr::CreateExtension(const std::wstring& fileName, const std::wstring& className,
                                     ComPtr<IUnknown>& object)
{
    return Guarded(L"common/LibraryMgr", [&] {
        auto* create = GetExport<VelCreateInstanceFunction>(
            ToLower(fileName), "VelCreateInstance", L"Getting proc address for create instance");
        return ThrowIfFailed(create(className.c_str(), object.Put()),
                             L"Creating extension directly from library");
    });
}

void CLibraryMgr::FreeAllLibraries()
{
    const CAutoLock lock(m_lock);
    while (!m_modules.empty()) {
        m_modules.erase(m_modules.begin());
    }
}

HRESULT GetLibraryInstallPath(const std::wstring& fileName, std::wstring& path)
{
    return Guarded(L"common/nmfc_inline", [&] {
        std::wstring folder;
        const HRESULT hr = ThrowIfFailed(HOLLIN::GetAppPath(folder), L"Getting path");
        path = Trim(folder);
        EndWithSeparator(path);
        path += fileName;
        return hr;
    });
}

}  // namespace pathmoor
