#pragma once

// What a device of our own is made of: the mounted folder on Linux, and that of the tests.

#include "platform/com_object.h"
#include "platform/device.h"
#include "platform/export.h"

namespace pathmoor {

/// The three classes that carry a device's arguments and answers, each for one thread at a time.
/// Linux has them built in. Windows has its own, and Wine none.
/// @{
PATHMOOR_PLATFORM_API ComPtr<IPortableDeviceValues> MakeDeviceValues();
PATHMOOR_PLATFORM_API ComPtr<IPortableDeviceKeyCollection> MakeDeviceKeyCollection();
PATHMOOR_PLATFORM_API ComPtr<IPortableDevicePropVariantCollection> MakeDeviceValueCollection();
/// @}

/// The values for which `keys` asks, as far as `all` holds them.
PATHMOOR_PLATFORM_API ComPtr<IPortableDeviceValues> SelectDeviceValues(
    IPortableDeviceValues& all, IPortableDeviceKeyCollection& keys);

inline HRESULT SetDateValue(IPortableDeviceValues& values, const PROPERTYKEY& key, DATE date)
{
    PROPVARIANT value{};
    value.vt = VT_DATE;
    value.date = date;
    return values.SetValue(key, &value);
}

/// The interfaces that a device hands out itself are never asked for by id, so they have none here.
template <>
inline const IID& IidOf<IEnumPortableDeviceObjectIDs>()
{
    return IID_IUnknown;
}

template <>
inline const IID& IidOf<IPortableDeviceContent>()
{
    return IID_IUnknown;
}

template <>
inline const IID& IidOf<IPortableDeviceProperties>()
{
    return IID_IUnknown;
}

template <>
inline const IID& IidOf<IPortableDeviceResources>()
{
    return IID_IUnknown;
}

}  // namespace pathmoor
