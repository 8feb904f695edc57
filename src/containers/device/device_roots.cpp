// The ways to a device container other than a listing: from a search location, and from a moniker.

#include <boost/make_shared.hpp>

#include "common/guard.h"
#include "containers/device/container_portable_device.h"

namespace pathmoor {
namespace {

constexpr std::wstring_view kSource = CContainerPortableDevice::kSource;

HRESULT OpenDeviceWrapper(const std::wstring& deviceId, Ptr<CPortableDeviceWrapper>& device,
                          IRunningStatus* cancel)
{
    return Guarded(kSource, [&] {
        device = boost::make_shared<CPortableDeviceWrapper>(deviceId);
        return ThrowIfFailed(device->OpenDevice(cancel), L"Opening device");
    });
}

HRESULT MakeRoot(const Ptr<CPortableDeviceWrapper>& device, const std::wstring& name,
                 const std::wstring& deviceId, Ptr<IContainer>& root)
{
    return ThrowIfFailed(
        CreateDeviceContainer(device, nullptr, WPD_DEVICE_OBJECT_ID, name, deviceId, root),
        L"Creating device");
}

HRESULT CreateDeviceContainerForUniqueId(const Ptr<CPortableDeviceWrapper>& device,
                                         const IMoniker* parent, const std::wstring& name,
                                         const std::wstring& uniqueId, Ptr<IContainer>& container,
                                         IRunningStatus* cancel)
{
    return Guarded(kSource, [&] {
        std::wstring objectId;
        ThrowIfFailed(device->GetObjectIdFromUniqueId(uniqueId, objectId, cancel),
                      L"Looking up object id");
        return ThrowIfFailed(
            CreateDeviceContainer(device, parent, objectId, name, uniqueId, container),
            L"Creating sub shell folder");
    });
}

}  // namespace

HRESULT CreateDeviceRootContainer(const std::wstring& deviceId, const std::wstring& name,
                                  Ptr<IContainer>& root, IRunningStatus* cancel)
{
    return Guarded(kSource, [&] {
        Ptr<CPortableDeviceWrapper> device;
        ThrowIfFailed(OpenDeviceWrapper(deviceId, device, cancel), L"Opening device");
        // Asked only to learn that the device answers: it is shown under the caller's name.
        std::wstring ownName;
        ThrowIfFailed(device->GetDeviceFriendlyName(WPD_DEVICE_OBJECT_ID, ownName, cancel),
                      L"Getting device name");
        return MakeRoot(device, name, deviceId, root);
    });
}

HRESULT CreateDeviceRootFromEntry(const IMonikerEntry& entry, Ptr<IContainer>& root,
                                  IRunningStatus* cancel)
{
    return Guarded(kSource, [&] {
        Ptr<CPortableDeviceWrapper> device;
        ThrowIfFailed(OpenDeviceWrapper(entry.GetKey(), device, cancel), L"Opening device");
        return MakeRoot(device, entry.GetText(), entry.GetKey(), root);
    });
}

HRESULT CreateSubFolderFromEntry(const CContainerPortableDevice& parent, const IMonikerEntry& entry,
                                 Ptr<IContainer>& folder, IRunningStatus* cancel)
{
    return Guarded(kSource, [&] {
        return ThrowIfFailed(
            CreateDeviceContainerForUniqueId(parent.GetDevice(), parent.GetMoniker().get(),
                                             entry.GetText(), entry.GetKey(), folder, cancel),
            L"Creating sub shell folder");
    });
}

}  // namespace pathmoor
