#pragma once

// Windows Portable Devices, as far as we call it. MinGW lacks most of these interfaces, so both
// targets use this one declaration. An operation must stand in the slot that the system gives it,
// counted from 1 after IUnknown's; the slots between are filled, and those after our last left out.

#include "platform/com_ptr.h"

/// The object id of the device itself.
inline constexpr wchar_t WPD_DEVICE_OBJECT_ID[] = L"DEVICE";

inline constexpr CLSID CLSID_PortableDevice{
    0x728A21C5, 0x3D9E, 0x48D7, {0x98, 0x10, 0x86, 0x48, 0x48, 0xF0, 0xF4, 0x04}};
inline constexpr CLSID CLSID_PortableDeviceValues{
    0x0C15D503, 0xD017, 0x47CE, {0x90, 0x16, 0x7B, 0x3F, 0x97, 0x87, 0x21, 0xCC}};
inline constexpr CLSID CLSID_PortableDeviceKeyCollection{
    0xDE2D022D, 0x2480, 0x43BE, {0x97, 0xF0, 0xD1, 0xFA, 0x2C, 0xF9, 0x8F, 0x4F}};
inline constexpr CLSID CLSID_PortableDevicePropVariantCollection{
    0x08A99E2F, 0x6D6D, 0x4B80, {0xAF, 0x5A, 0xBA, 0xF2, 0xBC, 0xBE, 0x4C, 0xB9}};

inline constexpr IID IID_IPortableDevice{
    0x625E2DF8, 0x6392, 0x4CF0, {0x9A, 0xD1, 0x3C, 0xFA, 0x5F, 0x17, 0x77, 0x5C}};
inline constexpr IID IID_IPortableDeviceValues{
    0x6848F6F2, 0x3155, 0x4F86, {0xB6, 0xF5, 0x26, 0x3E, 0xEE, 0xAB, 0x31, 0x43}};
inline constexpr IID IID_IPortableDeviceKeyCollection{
    0xDADA2357, 0xE0AD, 0x492E, {0x98, 0xDB, 0xDD, 0x61, 0xC5, 0x3B, 0xA3, 0x53}};
inline constexpr IID IID_IPortableDevicePropVariantCollection{
    0x89B2E422, 0x4F1B, 0x4316, {0xBC, 0xEF, 0xA4, 0x4A, 0xFE, 0xA8, 0x3E, 0xB3}};

inline constexpr GUID WPD_OBJECT_PROPERTIES_V1{
    0xEF6B490D, 0x5CD8, 0x437A, {0xAF, 0xFC, 0xDA, 0x8B, 0x60, 0xEE, 0x4A, 0x3C}};
inline constexpr PROPERTYKEY WPD_OBJECT_NAME{WPD_OBJECT_PROPERTIES_V1, 4};
inline constexpr PROPERTYKEY WPD_OBJECT_PERSISTENT_UNIQUE_ID{WPD_OBJECT_PROPERTIES_V1, 5};
inline constexpr PROPERTYKEY WPD_OBJECT_CONTENT_TYPE{WPD_OBJECT_PROPERTIES_V1, 7};
inline constexpr PROPERTYKEY WPD_OBJECT_SIZE{WPD_OBJECT_PROPERTIES_V1, 11};
inline constexpr PROPERTYKEY WPD_OBJECT_ORIGINAL_FILE_NAME{WPD_OBJECT_PROPERTIES_V1, 12};
inline constexpr PROPERTYKEY WPD_OBJECT_DATE_CREATED{WPD_OBJECT_PROPERTIES_V1, 18};
inline constexpr PROPERTYKEY WPD_OBJECT_DATE_MODIFIED{WPD_OBJECT_PROPERTIES_V1, 19};
inline constexpr PROPERTYKEY WPD_DEVICE_FRIENDLY_NAME{
    {0x26D4979A, 0xE643, 0x4626, {0x9E, 0x2B, 0x73, 0x6D, 0xC0, 0xC9, 0x2F, 0xDC}}, 12};
inline constexpr PROPERTYKEY WPD_RESOURCE_DEFAULT{
    {0xE81E79BE, 0x34F0, 0x41BF, {0xB5, 0x3F, 0xF1, 0xA0, 0x6A, 0xE8, 0x78, 0x42}}, 0};

inline constexpr GUID WPD_CONTENT_TYPE_FOLDER{
    0x27E2E392, 0xA111, 0x48E0, {0xAB, 0x0C, 0xE1, 0x77, 0x05, 0xA0, 0x5F, 0x85}};
/// A storage, such as a memory card.
inline constexpr GUID WPD_CONTENT_TYPE_FUNCTIONAL_OBJECT{
    0x99ED0160, 0x17FF, 0x4C44, {0x9D, 0x98, 0x1D, 0x7A, 0x6F, 0x94, 0x19, 0x21}};

/// Holds the place of an operation that we never call.
#define PATHMOOR_UNUSED_SLOT(number)                 \
    virtual HRESULT STDMETHODCALLTYPE Slot##number() \
    {                                                \
        return E_NOTIMPL;                            \
    }

/// Values by key. The caller owns what it gets.
struct IPortableDeviceValues : IUnknown {
    PATHMOOR_UNUSED_SLOT(1)
    PATHMOOR_UNUSED_SLOT(2)
    virtual HRESULT STDMETHODCALLTYPE SetValue(const PROPERTYKEY& key,
                                               const PROPVARIANT* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetValue(const PROPERTYKEY& key, PROPVARIANT* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetStringValue(const PROPERTYKEY& key, LPCWSTR value) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetStringValue(const PROPERTYKEY& key, LPWSTR* value) = 0;
    PATHMOOR_UNUSED_SLOT(7)
    PATHMOOR_UNUSED_SLOT(8)
    PATHMOOR_UNUSED_SLOT(9)
    PATHMOOR_UNUSED_SLOT(10)
    virtual HRESULT STDMETHODCALLTYPE SetUnsignedLargeIntegerValue(const PROPERTYKEY& key,
                                                                   ULONGLONG value) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetUnsignedLargeIntegerValue(const PROPERTYKEY& key,
                                                                   ULONGLONG* value) = 0;
    PATHMOOR_UNUSED_SLOT(13)
    PATHMOOR_UNUSED_SLOT(14)
    PATHMOOR_UNUSED_SLOT(15)
    PATHMOOR_UNUSED_SLOT(16)
    PATHMOOR_UNUSED_SLOT(17)
    PATHMOOR_UNUSED_SLOT(18)
    PATHMOOR_UNUSED_SLOT(19)
    PATHMOOR_UNUSED_SLOT(20)
    PATHMOOR_UNUSED_SLOT(21)
    PATHMOOR_UNUSED_SLOT(22)
    PATHMOOR_UNUSED_SLOT(23)
    PATHMOOR_UNUSED_SLOT(24)
    virtual HRESULT STDMETHODCALLTYPE SetGuidValue(const PROPERTYKEY& key, const GUID& value) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetGuidValue(const PROPERTYKEY& key, GUID* value) = 0;
};

struct IPortableDeviceKeyCollection : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetCount(DWORD* count) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetAt(DWORD index, PROPERTYKEY* key) = 0;
    virtual HRESULT STDMETHODCALLTYPE Add(const PROPERTYKEY& key) = 0;
};

/// Values go in and come out as copies.
struct IPortableDevicePropVariantCollection : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetCount(DWORD* count) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetAt(DWORD index, PROPVARIANT* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE Add(const PROPVARIANT* value) = 0;
};

struct IEnumPortableDeviceObjectIDs : IUnknown {
    /// S_FALSE with fewer than `count` ids. Each is task memory, and the caller's.
    virtual HRESULT STDMETHODCALLTYPE Next(ULONG count, LPWSTR* ids, ULONG* fetched) = 0;
};

struct IPortableDeviceProperties : IUnknown {
    PATHMOOR_UNUSED_SLOT(1)
    PATHMOOR_UNUSED_SLOT(2)
    virtual HRESULT STDMETHODCALLTYPE GetValues(LPCWSTR objectId,
                                                IPortableDeviceKeyCollection* keys,
                                                IPortableDeviceValues** values) = 0;
};

struct IPortableDeviceResources : IUnknown {
    PATHMOOR_UNUSED_SLOT(1)
    PATHMOOR_UNUSED_SLOT(2)
    virtual HRESULT STDMETHODCALLTYPE GetStream(LPCWSTR objectId, const PROPERTYKEY& resource,
                                                DWORD mode, DWORD* bestBufferSize,
                                                IStream** stream) = 0;
};

struct IPortableDeviceContent : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE EnumObjects(DWORD flags, LPCWSTR parentId,
                                                  IPortableDeviceValues* filter,
                                                  IEnumPortableDeviceObjectIDs** children) = 0;
    virtual HRESULT STDMETHODCALLTYPE Properties(IPortableDeviceProperties** properties) = 0;
    virtual HRESULT STDMETHODCALLTYPE Transfer(IPortableDeviceResources** resources) = 0;
    PATHMOOR_UNUSED_SLOT(4)
    PATHMOOR_UNUSED_SLOT(5)
    PATHMOOR_UNUSED_SLOT(6)
    virtual HRESULT STDMETHODCALLTYPE
    GetObjectIDsFromPersistentUniqueIDs(IPortableDevicePropVariantCollection* uniqueIds,
                                        IPortableDevicePropVariantCollection** objectIds) = 0;
};

struct IPortableDevice : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Open(LPCWSTR deviceId, IPortableDeviceValues* client) = 0;
    PATHMOOR_UNUSED_SLOT(2)
    virtual HRESULT STDMETHODCALLTYPE Content(IPortableDeviceContent** content) = 0;
};

#undef PATHMOOR_UNUSED_SLOT

PATHMOOR_INTERFACE_ID(IPortableDevice)
PATHMOOR_INTERFACE_ID(IPortableDeviceKeyCollection)
PATHMOOR_INTERFACE_ID(IPortableDevicePropVariantCollection)
PATHMOOR_INTERFACE_ID(IPortableDeviceValues)
