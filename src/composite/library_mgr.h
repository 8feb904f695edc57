#pragma once

#include <map>
#include <string>

#include "pathmoor/lock.h"
#include "platform/com_ptr.h"

namespace pathmoor {

/// The libraries that were loaded from the host's folder. Each is tried once, and stays loaded for
/// as long as the manager lives. Any thread may call it.
class CLibraryMgr {
public:
    CLibraryMgr() = default;
    CLibraryMgr(const CLibraryMgr&) = delete;
    CLibraryMgr& operator=(const CLibraryMgr&) = delete;
    ~CLibraryMgr() { FreeAllLibraries(); }

    /// Null when the library does not load. Throws when the host's folder is not known.
    HMODULE GetLibrary(const std::wstring& fileName);

    /// An export of a library. Throws when the library is missing, or with `step` when the export
    /// is.
    template <class Function>
    Function* GetExport(const std::wstring& fileName, const char* name, std::wstring_view step)
    {
        return reinterpret_cast<Function*>(FindExport(fileName, name, step));
    }

    /// Makes an object through the library's `VelCreateInstance`.
    HRESULT CreateExtension(const std::wstring& fileName, const std::wstring& className,
                            ComPtr<IUnknown>& object);

private:
    using AnyFunction = void();

    AnyFunction* FindExport(const std::wstring& fileName, const char* name, std::wstring_view step);
    void FreeAllLibraries();

    CQVCriticalSection m_lock;
    std::map<std::wstring, ModuleHandle> m_modules;  ///< Guarded by m_lock.
};

/// The manager of the process, which is made in frame/startup.cpp.
CLibraryMgr& GetLibraryMgr();

/// The path of a file in the folder of the host's program.
HRESULT GetLibraryInstallPath(const std::wstring& fileName, std::wstring& path);

}  // namespace pathmoor
