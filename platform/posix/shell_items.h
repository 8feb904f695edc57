#pragma once

/// The shell's namespace, over the file system. An item's parsing name is its path. The Computer
/// folder holds `Home`, which is `$HOME`, and the volumes mounted under /media and /run/media.
/// Folders list neither links nor special files. The interfaces have only the operations that we
/// call.

#include "platform/export.h"
#include "platform/posix/properties.h"
#include "platform/posix/stream.h"

inline constexpr IID IID_IShellItem{
    0x43826D1E, 0xE718, 0x42EE, {0xBC, 0x55, 0xA1, 0xE2, 0x61, 0xC3, 0x7B, 0xFE}};
inline constexpr IID IID_IShellItem2{
    0x7E9FB0D3, 0x919F, 0x4307, {0xAB, 0x2E, 0x9B, 0x18, 0x60, 0x31, 0x0C, 0x93}};
inline constexpr IID IID_IEnumShellItems{
    0x70629033, 0xE363, 0x4A28, {0xA5, 0x67, 0x0D, 0xB7, 0x80, 0x06, 0xE6, 0xD7}};
inline constexpr IID IID_IBindCtx{
    0x0000000E, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr GUID BHID_EnumItems{
    0x94F60519, 0x2850, 0x4924, {0xAA, 0x5A, 0xD1, 0x5E, 0x84, 0x86, 0x80, 0x39}};
inline constexpr GUID BHID_Stream{
    0x1CEBB3AB, 0x7C10, 0x499A, {0xA4, 0x17, 0x92, 0xCA, 0x16, 0xC4, 0xCB, 0x83}};
inline constexpr GUID FOLDERID_ComputerFolder{
    0x0AC0837C, 0xBBF8, 0x452A, {0x85, 0x0D, 0x79, 0xD0, 0x8E, 0x66, 0x7C, 0xA7}};
inline constexpr PROPERTYKEY PKEY_DateModified{
    {0xB725F130, 0x47EF, 0x101A, {0xA5, 0xF1, 0x02, 0x60, 0x8C, 0x9E, 0xEB, 0xAC}}, 14};

enum SIGDN : DWORD {
    SIGDN_PARENTRELATIVEPARSING = 0x80018001,
    SIGDN_DESKTOPABSOLUTEPARSING = 0x80028000,
    SIGDN_PARENTRELATIVEFORADDRESSBAR = 0x8007C001,
};

enum KNOWN_FOLDER_FLAG { KF_FLAG_DONT_VERIFY = 0x4000 };

using SFGAOF = ULONG;
inline constexpr SFGAOF SFGAO_FOLDER = 0x20000000;

struct BIND_OPTS {
    DWORD cbStruct;
    DWORD grfFlags;
    DWORD grfMode;
    DWORD dwTickCountDeadline;
};

struct IBindCtx : IUnknown {
    virtual HRESULT SetBindOptions(BIND_OPTS* options) = 0;
    virtual HRESULT GetBindOptions(BIND_OPTS* options) = 0;
};

struct IShellItem : IUnknown {
    /// A folder's `BHID_EnumItems`, or a file's `BHID_Stream` for reading. `context` may be null.
    virtual HRESULT BindToHandler(IBindCtx* context, REFGUID handler, REFIID iid,
                                  void** object) = 0;
    /// The name is task memory.
    virtual HRESULT GetDisplayName(SIGDN kind, LPWSTR* name) = 0;
    /// S_FALSE when the item lacks one of the attributes asked for.
    virtual HRESULT GetAttributes(SFGAOF asked, SFGAOF* attributes) = 0;
};

struct IShellItem2 : IShellItem {
    virtual HRESULT GetFileTime(REFPROPERTYKEY key, FILETIME* time) = 0;
};

struct IEnumShellItems : IUnknown {
    /// S_FALSE with fewer than `count` items.
    virtual HRESULT Next(ULONG count, IShellItem** items, ULONG* fetched) = 0;
};

PATHMOOR_PLATFORM_API HRESULT CreateBindCtx(DWORD reserved, IBindCtx** context);

PATHMOOR_PLATFORM_API HRESULT SHCreateItemFromParsingName(PCWSTR path, IBindCtx* context,
                                                          REFIID iid, void** item);

/// Knows the Computer folder only.
PATHMOOR_PLATFORM_API HRESULT SHGetKnownFolderItem(REFGUID folder, KNOWN_FOLDER_FLAG flags,
                                                   HANDLE user, REFIID iid, void** item);
