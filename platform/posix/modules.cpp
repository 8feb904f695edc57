/*
 * Carries out the Windows module calls with the dynamic loader, so an `HMODULE` is the very handle
 * that `dlopen` returned. A relative library path starts from the running program's folder, not
 * from the current one. Loading tries the path as given and then under its native name.
 */
#include <dlfcn.h>
#include <link.h>

#include <filesystem>

#include "platform/posix/names.h"
#include "platform/posix/results.h"
#include "platform/posix/system.h"

using namespace pathmoor;
using namespace pathmoor::posix;
namespace fs = std::filesystem;

namespace {

fs::path ProgramPath()
{
    std::error_code ignored;
    return fs::read_symlink("/proc/self/exe", ignored);
}

fs::path ModulePath(HMODULE module)
{
    // A failed query gives an empty path, which `GetModuleFileNameW` reports as a missing module.
    const link_map* map = nullptr;
    return dlinfo(module, RTLD_DI_LINKMAP, &map) == 0 ? map->l_name : "";
}

/// The name that the build gives a library here.
fs::path WithNativeName(fs::path path)
{
    // `codec.dll` becomes `libcodec.so`; any other ending is kept, so `codec.x` becomes
    // `libcodec.x.so`.
    const fs::path name = path.extension() == ".dll" ? path.stem() : path.filename();
    return path.replace_filename("lib" + name.native() + ".so");
}

void* Load(const fs::path& path)
{
    std::error_code ignored;
    // Given a bare name, `dlopen` would search the system's library folders, so only an absolute
    // path to an existing file reaches it.
    const bool loadable = path.is_absolute() && fs::is_regular_file(path, ignored);
    return loadable ? dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL) : nullptr;
}

}  // namespace

HMODULE LoadLibraryExW(LPCWSTR path, HANDLE /*reserved*/, DWORD /*flags*/)
{
    const fs::path wanted = ProgramPath().parent_path() / ToNativePath(path);
    void* module = Load(wanted);
    if (!module) {
        module = Load(WithNativeName(wanted));
    }
    if (!module) {
        SetLastError(ERROR_MOD_NOT_FOUND);
    }
    return static_cast<HMODULE>(module);
}

FARPROC GetProcAddress(HMODULE module, LPCSTR name)
{
    void* symbol = module ? dlsym(module, name) : nullptr;
    if (!symbol) {
        SetLastError(ERROR_PROC_NOT_FOUND);
    }
    return reinterpret_cast<FARPROC>(symbol);
}

BOOL FreeLibrary(HMODULE module)
{
    return (module && dlclose(module) == 0) || Fail(ERROR_INVALID_HANDLE);
}

DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD capacity)
{
    const std::wstring path = ToWindowsPath((module ? ModulePath(module) : ProgramPath()).native());
    if (path.empty()) {
        return Fail(ERROR_MOD_NOT_FOUND);
    }
    if (!CopyCutText(path, buffer, capacity)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        // As on Windows, a result equal to the capacity tells that the path was cut.
        return capacity;
    }
    return static_cast<DWORD>(path.size());
}
