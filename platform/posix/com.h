#pragma once

/// COM's core. There are no apartments: a class table in the process makes every object, and any
/// thread may call it.

#include "platform/export.h"
#include "platform/posix/errors.h"
#include "platform/posix/types.h"

#define STDMETHODCALLTYPE

using OLECHAR = WCHAR;
using LPOLESTR = OLECHAR*;
using LPCOLESTR = const OLECHAR*;

inline constexpr IID IID_IUnknown{
    0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IClassFactory{
    0x00000001, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

/// Has no virtual destructor, which would take slots: an object ends in its own `Release`.
struct IUnknown {
    virtual HRESULT QueryInterface(REFIID iid, void** object) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;
};

struct IClassFactory : IUnknown {
    virtual HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) = 0;
    virtual HRESULT LockServer(BOOL lock) = 0;
};

inline constexpr DWORD COINIT_MULTITHREADED = 0x0;
inline constexpr DWORD COINIT_APARTMENTTHREADED = 0x2;
inline constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;
inline constexpr DWORD CLSCTX_ALL = 0x17;
inline constexpr DWORD REGCLS_MULTIPLEUSE = 1;

/// Counts and answers as on Windows, though nothing here needs it to have been called.
PATHMOOR_PLATFORM_API HRESULT CoInitializeEx(void* reserved, DWORD model);
PATHMOOR_PLATFORM_API void CoUninitialize();

/// Asks the registered classes, the latest first, and then the built-in ones.
PATHMOOR_PLATFORM_API HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context,
                                               REFIID iid, void** object);
PATHMOOR_PLATFORM_API HRESULT CoRegisterClassObject(REFCLSID clsid, IUnknown* factory,
                                                    DWORD context, DWORD flags, DWORD* cookie);
PATHMOOR_PLATFORM_API HRESULT CoRevokeClassObject(DWORD cookie);
PATHMOOR_PLATFORM_API HRESULT CLSIDFromProgID(LPCOLESTR progId, CLSID* clsid);

PATHMOOR_PLATFORM_API HRESULT CoCreateGuid(GUID* guid);
PATHMOOR_PLATFORM_API int StringFromGUID2(REFGUID guid, LPOLESTR buffer, int capacity);

PATHMOOR_PLATFORM_API void* CoTaskMemAlloc(SIZE_T size);
PATHMOOR_PLATFORM_API void CoTaskMemFree(void* memory);
