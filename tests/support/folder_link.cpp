#include "support/folder_link.h"

#ifdef _WIN32

#include <chrono>
#include <thread>

#include "platform/win32.h"
#include "support/temp_tree.h"

namespace pathmoor::test {
namespace {

/// Empty unless the test runs under Wine.
std::wstring ToUnixPath(const std::wstring& path)
{
    using Convert = char* (*)(const wchar_t*);
    const FARPROC convert =
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name");
    char* native =
        convert ? reinterpret_cast<Convert>(reinterpret_cast<void (*)()>(convert))(path.c_str())
                : nullptr;
    if (!native) {
        return {};
    }
    wchar_t wide[4096] = {};
    MultiByteToWideChar(CP_UTF8, 0, native, -1, wide, static_cast<int>(std::size(wide)));
    HeapFree(GetProcessHeap(), 0, native);
    return wide;
}

/// Starts a program of the system under Wine, which gives no handle to wait on for it.
bool StartUnixProgram(const std::wstring& name, const std::wstring& arguments)
{
    const std::wstring program = LR"(\\?\unix\bin\)" + name;
    std::wstring command = name + L' ' + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    return CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          nullptr, &startup, &process) != FALSE;
}

std::wstring Quoted(const std::wstring& path)
{
    return L'"' + ToUnixPath(path) + L'"';
}

/// Wine's own call makes nothing.
bool MakeUnixLink(const std::wstring& link, const std::wstring& target)
{
    if (!StartUnixProgram(L"ln", L"-s " + Quoted(target) + L' ' + Quoted(link))) {
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!Exists(link) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return Exists(link);
}

}  // namespace

bool MakeFolderLink(const std::wstring& link, const std::wstring& target)
{
    if (!ToUnixPath(target).empty()) {
        return MakeUnixLink(link, target);
    }
    constexpr DWORD kAllowUnprivileged = 0x2;
    return CreateSymbolicLinkW(link.c_str(), target.c_str(),
                               SYMBOLIC_LINK_FLAG_DIRECTORY | kAllowUnprivileged) != 0;
}

void RemoveLeftoverLinks(const std::wstring& tree)
{
    if (Exists(tree) && !ToUnixPath(tree).empty()) {
        StartUnixProgram(L"rm", L"-r " + Quoted(tree));
    }
}

}  // namespace pathmoor::test

#else

#include <unistd.h>

#include "platform/posix/names.h"

namespace pathmoor::test {

bool MakeFolderLink(const std::wstring& link, const std::wstring& target)
{
    return symlink(ToNativePath(target).c_str(), ToNativePath(link).c_str()) == 0;
}

void RemoveLeftoverLinks(const std::wstring& /*tree*/) {}

}  // namespace pathmoor::test

#endif
