#pragma once

/// The COM classes that the layer itself provides. To add one, declare its maker here and give it
/// a line in `kBuiltInClasses`.

#include "platform/com_ptr.h"
#include "platform/device_objects.h"
#include "platform/shell.h"

namespace pathmoor::posix {

ComPtr<IUnknown> MakeFileOperation();
ComPtr<IUnknown> MakeFolderDevice();
ComPtr<IUnknown> MakeProgressDialog();
ComPtr<IUnknown> MakeShellLink();

template <auto Make>
ComPtr<IUnknown> AsUnknown()
{
    return Make();
}

struct BuiltInClass {
    CLSID clsid;
    ComPtr<IUnknown> (*make)();
};

inline constexpr BuiltInClass kBuiltInClasses[] = {
    {CLSID_FileOperation, MakeFileOperation},
    {CLSID_PortableDevice, MakeFolderDevice},
    {CLSID_PortableDeviceKeyCollection, AsUnknown<MakeDeviceKeyCollection>},
    {CLSID_PortableDevicePropVariantCollection, AsUnknown<MakeDeviceValueCollection>},
    {CLSID_PortableDeviceValues, AsUnknown<MakeDeviceValues>},
    {CLSID_ProgressDialog, MakeProgressDialog},
    {CLSID_ShellLink, MakeShellLink},
};

}  // namespace pathmoor::posix
