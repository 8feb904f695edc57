#pragma once

#include <span>
#include <string>
#include <utility>

#include "pathmoor/lock.h"
#include "pathmoor/progress.h"
#include "pathmoor/stream.h"
#include "platform/device.h"

namespace pathmoor {

/// The connection to one device, shared by all its containers. Once `OpenDevice` has succeeded, any
/// thread may call the other operations. They wait for a busy device as `RetryWhileBusy` does, and
/// every `cancel` may be null.
class CPortableDeviceWrapper {
public:
    explicit CPortableDeviceWrapper(std::wstring deviceId) : m_deviceId(std::move(deviceId)) {}
    virtual ~CPortableDeviceWrapper() = default;

    HRESULT OpenDevice(IRunningStatus* cancel);

    /// Reads all the properties in one request. The device's own failure is not reported.
    HRESULT GetObjectProperties(const std::wstring& objectId, std::span<const PROPERTYKEY> keys,
                                ComPtr<IPortableDeviceValues>& values, IRunningStatus* cancel);
    HRESULT GetDeviceFriendlyName(const std::wstring& objectId, std::wstring& name,
                                  IRunningStatus* cancel);

    HRESULT EnumChildObjects(const std::wstring& parentId,
                             ComPtr<IEnumPortableDeviceObjectIDs>& children,
                             IRunningStatus* cancel);
    /// Fills the first `count` slots with task memory that the caller owns, also after a failure.
    /// S_FALSE when some stay empty.
    static HRESULT GetNextObjectIds(IEnumPortableDeviceObjectIDs& children, std::span<LPWSTR> ids,
                                    ULONG& count, IRunningStatus* cancel);

    /// Writes all of the object's default resource. E_ABORT when `cancel` stops it before the end.
    HRESULT CopyObjectData(const std::wstring& objectId, IQVStream* destination,
                           IRunningStatus* cancel);

    /// An object id holds for this connection only, a persistent unique id for every one.
    HRESULT GetObjectIdFromUniqueId(const std::wstring& uniqueId, std::wstring& objectId,
                                    IRunningStatus* cancel);

    // Each interface is made on first use. A null output only makes sure that it exists.
    HRESULT GetContentInterface(ComPtr<IPortableDeviceContent>* content);
    HRESULT GetPropertiesInterface(ComPtr<IPortableDeviceProperties>* properties);
    HRESULT GetResourcesInterface(ComPtr<IPortableDeviceResources>* resources);

private:
    template <class Interface, class Make>
    HRESULT GetOrMake(ComPtr<Interface>& stored, ComPtr<Interface>* out, Make make);
    ComPtr<IPortableDeviceContent> RequireContent(std::wstring_view step);

    const std::wstring m_deviceId;
    ComPtr<IPortableDevice> m_device;

    CQVCriticalSection m_section;
    ComPtr<IPortableDeviceContent> m_content;        ///< Guarded by m_section.
    ComPtr<IPortableDeviceProperties> m_properties;  ///< Guarded by m_section.
    ComPtr<IPortableDeviceResources> m_resources;    ///< Guarded by m_section.
};

/// `text` changes only on success.
HRESULT GetStringProperty(IPortableDeviceValues& values, const PROPERTYKEY& key,
                          std::wstring& text);

}  // namespace pathmoor
