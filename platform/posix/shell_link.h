#pragma once

/// Reading shortcut (.lnk) files. The interfaces have only the operations that we call.

#include "platform/posix/com.h"
#include "platform/posix/file_info.h"

inline constexpr CLSID CLSID_ShellLink{
    0x00021401, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IShellLinkW{
    0x000214F9, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IPersistFile{
    0x0000010B, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

inline constexpr DWORD SLR_NO_UI = 0x1;

struct IPersistFile : IUnknown {
    virtual HRESULT Load(LPCOLESTR path, DWORD mode) = 0;
};

struct IShellLinkW : IUnknown {
    /// The target, and in the optional `findData` what the shortcut remembers of it. `S_FALSE`
    /// when the target is not in the file system.
    virtual HRESULT GetPath(LPWSTR buffer, int capacity, WIN32_FIND_DATAW* findData,
                            DWORD flags) = 0;

    /// Looks for a missing target at its path relative to the shortcut; `S_FALSE` when it stays
    /// missing.
    virtual HRESULT Resolve(HWND window, DWORD flags) = 0;
};
