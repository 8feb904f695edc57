#pragma once

/// The shell's file operation and its progress dialog. There are no windows here: the operation
/// asks nothing, never replaces a file and reports through its sink, with the name that a listing
/// then gives the file, and the dialog shows nothing.

#include "platform/posix/shell_items.h"

inline constexpr CLSID CLSID_FileOperation{
    0x3AD05575, 0x8857, 0x4850, {0x92, 0x77, 0x11, 0xB8, 0x5B, 0xDB, 0x8E, 0x09}};
inline constexpr CLSID CLSID_ProgressDialog{
    0xF8383852, 0xFCD3, 0x11D1, {0xA6, 0xB9, 0x00, 0x60, 0x97, 0xDF, 0x5B, 0xD4}};
inline constexpr IID IID_IFileOperation{
    0x947AAB5F, 0x0A5C, 0x4C13, {0xB4, 0xD6, 0x4B, 0xF7, 0x83, 0x6F, 0xC9, 0xF8}};
inline constexpr IID IID_IFileOperationProgressSink{
    0x04B0F1A7, 0x9490, 0x44BC, {0x96, 0xE1, 0x42, 0x96, 0xA3, 0x12, 0x52, 0xE2}};
inline constexpr IID IID_IProgressDialog{
    0xEBBC7C04, 0x315E, 0x11D2, {0xB6, 0x2F, 0x00, 0x60, 0x97, 0xDF, 0x5B, 0xD4}};
inline constexpr IID IID_IOperationsProgressDialog{
    0x0C9FB851, 0xE5C9, 0x43EB, {0xA3, 0x70, 0xF0, 0x67, 0x7B, 0x13, 0x87, 0x4C}};

inline constexpr DWORD PROGDLG_MODAL = 0x1;
inline constexpr DWORD PROGDLG_NOTIME = 0x4;
inline constexpr DWORD PROGDLG_NOMINIMIZE = 0x8;
inline constexpr DWORD PROGDLG_NOPROGRESSBAR = 0x10;

/// Only the two rename notifications are ever sent here. The rest are declared because one sink
/// serves both targets.
struct IFileOperationProgressSink : IUnknown {
    virtual HRESULT StartOperations() = 0;
    virtual HRESULT FinishOperations(HRESULT) = 0;
    /// A failure cancels the operation.
    virtual HRESULT PreRenameItem(DWORD flags, IShellItem* item, LPCWSTR newName) = 0;
    /// `renamed` is null after a failure.
    virtual HRESULT PostRenameItem(DWORD flags, IShellItem* item, LPCWSTR newName, HRESULT result,
                                   IShellItem* renamed) = 0;
    virtual HRESULT PreMoveItem(DWORD, IShellItem*, IShellItem*, LPCWSTR) = 0;
    virtual HRESULT PostMoveItem(DWORD, IShellItem*, IShellItem*, LPCWSTR, HRESULT,
                                 IShellItem*) = 0;
    virtual HRESULT PreCopyItem(DWORD, IShellItem*, IShellItem*, LPCWSTR) = 0;
    virtual HRESULT PostCopyItem(DWORD, IShellItem*, IShellItem*, LPCWSTR, HRESULT,
                                 IShellItem*) = 0;
    virtual HRESULT PreDeleteItem(DWORD, IShellItem*) = 0;
    virtual HRESULT PostDeleteItem(DWORD, IShellItem*, HRESULT, IShellItem*) = 0;
    virtual HRESULT PreNewItem(DWORD, IShellItem*, LPCWSTR) = 0;
    virtual HRESULT PostNewItem(DWORD, IShellItem*, LPCWSTR, LPCWSTR, DWORD, HRESULT,
                                IShellItem*) = 0;
    virtual HRESULT UpdateProgress(UINT, UINT) = 0;
    virtual HRESULT ResetTimer() = 0;
    virtual HRESULT PauseTimer() = 0;
    virtual HRESULT ResumeTimer() = 0;
};

struct IProgressDialog : IUnknown {
    virtual HRESULT StartProgressDialog(HWND parent, IUnknown* modeless, DWORD flags,
                                        const void* reserved) = 0;
    virtual HRESULT StopProgressDialog() = 0;
    virtual HRESULT SetTitle(PCWSTR title) = 0;
    virtual HRESULT SetLine(DWORD line, PCWSTR text, BOOL compactPath, const void* reserved) = 0;
};

/// The side of the dialog that a file operation is given.
struct IOperationsProgressDialog : IUnknown {};

struct IFileOperation : IUnknown {
    virtual HRESULT SetProgressDialog(IOperationsProgressDialog* dialog) = 0;
    virtual HRESULT SetOwnerWindow(HWND owner) = 0;
    /// Only notes the rename. `sink` may be null.
    virtual HRESULT RenameItem(IShellItem* item, LPCWSTR newName,
                               IFileOperationProgressSink* sink) = 0;
    /// Ends at the first failure, and returns it.
    virtual HRESULT PerformOperations() = 0;
    virtual HRESULT GetAnyOperationsAborted(BOOL* aborted) = 0;
};

/// No window is ever active or has the focus.
/// @{
inline HWND GetActiveWindow()
{
    return nullptr;
}

inline HWND GetFocus()
{
    return nullptr;
}

inline HWND SetFocus(HWND /*window*/)
{
    return nullptr;
}
/// @}
