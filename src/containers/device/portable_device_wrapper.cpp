#include "containers/device/portable_device_wrapper.h"

#include <array>

#include "common/guard.h"
#include "common/streams.h"
#include "containers/device/retry_while_busy.h"
#include "platform/com_values.h"

namespace pathmoor {
namespace {

constexpr std::wstring_view kSource = L"PortableDeviceWrapper";
constexpr ULONG kCopyBufferSize = 32768;

HRESULT CopyAll(IStream& source, IQVStream& destination, IRunningStatus* cancel)
{
    constexpr std::wstring_view kReadStep = L"Read from stream";
    std::array<std::byte, kCopyBufferSize> buffer;
    for (;;) {
        ULONG count = 0;
        const auto read = [&] {
            count = 0;
            return source.Read(buffer.data(), kCopyBufferSize, &count);
        };
        const HRESULT hr = ThrowIfFailed(RetryWhileBusy(cancel, read), kReadStep);
        if (count == 0) {
            return hr;
        }
        // A large object takes minutes, and a device that is not busy would never be interrupted.
        if (cancel && cancel->IsCancelled()) {
            ThrowFailure(E_ABORT, kReadStep);
        }
        ThrowIfFailed(WriteAll(destination, buffer.data(), count), L"Writing to stream");
    }
}

ComPtr<IPortableDevicePropVariantCollection> MakeUniqueIdCollection(std::wstring uniqueId)
{
    ComPtr<IPortableDevicePropVariantCollection> collection;
    ThrowIfFailed(collection.CreateInstance(CLSID_PortableDevicePropVariantCollection),
                  L"Creating collection for unique id");
    PROPVARIANT borrowed{};
    borrowed.vt = VT_LPWSTR;
    borrowed.pwszVal = uniqueId.data();
    collection->Add(&borrowed);
    return collection;
}

HRESULT GetOnlyObjectId(IPortableDevicePropVariantCollection& ids, std::wstring& objectId)
{
    DWORD count = 0;
    ThrowIfFailed(ids.GetCount(&count), L"Check count");
    if (count != 1) {
        ThrowFailure(Result::kInvalidPath, L"Checking object id count");
    }
    PropVariant id;
    const HRESULT hr = ThrowIfFailed(ids.GetAt(0, &id), L"Getting local id");
    if (id.vt != VT_LPWSTR || !id.pwszVal) {
        ThrowFailure(Result::kInvalidPath, L"Checking object id type");
    }
    objectId = id.pwszVal;
    return hr;
}

}  // namespace

HRESULT CPortableDeviceWrapper::OpenDevice(IRunningStatus* cancel)
{
    return Guarded(kSource, [&] {
        ComPtr<IPortableDevice> device;
        ThrowIfFailed(device.CreateInstance(CLSID_PortableDevice), L"Creating new device");
        // Whether it can do without the client's information is for the device to say.
        ComPtr<IPortableDeviceValues> client;
        client.CreateInstance(CLSID_PortableDeviceValues);
        const auto open = [&] { return device->Open(m_deviceId.c_str(), client.Get()); };
        const HRESULT hr = ThrowIfFailed(RetryWhileBusy(cancel, open), L"Opening device");
        m_device = std::move(device);
        return hr;
    });
}

HRESULT CPortableDeviceWrapper::GetObjectProperties(const std::wstring& objectId,
                                                    std::span<const PROPERTYKEY> keys,
                                                    ComPtr<IPortableDeviceValues>& values,
                                                    IRunningStatus* cancel)
{
    return Guarded(kSource, [&] {
        ComPtr<IPortableDeviceKeyCollection> collection;
        ThrowIfFailed(collection.CreateInstance(CLSID_PortableDeviceKeyCollection),
                      L"Creating key collection");
        for (const PROPERTYKEY& key : keys) {
            collection->Add(key);
        }
        ComPtr<IPortableDeviceProperties> properties;
        ThrowIfFailed(GetPropertiesInterface(&properties), L"Getting properties");
        return RetryWhileBusy(cancel, [&] {
            return properties->GetValues(objectId.c_str(), collection.Get(), values.Put());
        });
    });
}

HRESULT CPortableDeviceWrapper::GetDeviceFriendlyName(const std::wstring& objectId,
                                                      std::wstring& name, IRunningStatus* cancel)
{
    return Guarded(kSource, [&] {
        ComPtr<IPortableDeviceValues> values;
        const HRESULT hr =
            GetObjectProperties(objectId, std::array{WPD_DEVICE_FRIENDLY_NAME}, values, cancel);
        return FAILED(hr) ? hr : GetStringProperty(*values, WPD_DEVICE_FRIENDLY_NAME, name);
    });
}

HRESULT CPortableDeviceWrapper::EnumChildObjects(const std::wstring& parentId,
                                                 ComPtr<IEnumPortableDeviceObjectIDs>& children,
                                                 IRunningStatus* cancel)
{
    return Guarded(kSource, [&] {
        const auto content = RequireContent(L"Getting content");
        const auto list = [&] {
            return content->EnumObjects(0, parentId.c_str(), nullptr, children.Put());
        };
        return ThrowIfFailed(RetryWhileBusy(cancel, list), L"Getting enum ifc for folder");
    });
}

HRESULT CPortableDeviceWrapper::GetNextObjectIds(IEnumPortableDeviceObjectIDs& children,
                                                 std::span<LPWSTR> ids, ULONG& count,
                                                 IRunningStatus* cancel)
{
    return Guarded(kSource, [&] {
        // The caller owns the ids at once, since the cancel question that follows may throw.
        const auto next = [&] {
            ULONG fetched = 0;
            const HRESULT hr = children.Next(static_cast<ULONG>(ids.size()), ids.data(), &fetched);
            count = SUCCEEDED(hr) ? fetched : count;
            return hr;
        };
        return ThrowIfFailed(RetryWhileBusy(cancel, next), L"Getting next group from device");
    });
}

HRESULT CPortableDeviceWrapper::CopyObjectData(const std::wstring& objectId, IQVStream* destination,
                                               IRunningStatus* cancel)
{
    return Guarded(kSource, [&] {
        ComPtr<IPortableDeviceResources> resources;
        ThrowIfFailed(GetResourcesInterface(&resources), L"Getting resources");
        ComPtr<IStream> stream;
        DWORD bestBufferSize = 0;
        const auto open = [&] {
            return resources->GetStream(objectId.c_str(), WPD_RESOURCE_DEFAULT, STGM_READ,
                                        &bestBufferSize, stream.Put());
        };
        const HRESULT hr = ThrowIfFailed(RetryWhileBusy(cancel, open), L"Getting data stream");
        return stream ? CopyAll(*stream, *destination, cancel) : hr;
    });
}

HRESULT CPortableDeviceWrapper::GetObjectIdFromUniqueId(const std::wstring& uniqueId,
                                                        std::wstring& objectId,
                                                        IRunningStatus* cancel)
{
    return Guarded(kSource, [&] {
        const auto uniqueIds = MakeUniqueIdCollection(uniqueId);
        const auto content = RequireContent(L"Getting content ifc");
        ComPtr<IPortableDevicePropVariantCollection> ids;
        const auto lookUp = [&] {
            return content->GetObjectIDsFromPersistentUniqueIDs(uniqueIds.Get(), ids.Put());
        };
        ThrowIfFailed(RetryWhileBusy(cancel, lookUp), L"Getting object ids from unique id");
        ThrowIfFailed(GetPropertiesInterface(nullptr), L"Getting properties ifc");
        return GetOnlyObjectId(*ids, objectId);
    });
}

template <class Interface, class Make>
HRESULT CPortableDeviceWrapper::GetOrMake(ComPtr<Interface>& stored, ComPtr<Interface>* out,
                                          Make make)
{
    return Guarded(kSource, [&] {
        const CAutoLock lock(m_section);
        if (!stored) {
            make(stored.Put());
        }
        if (out) {
            *out = stored;
        }
        return S_OK;
    });
}

HRESULT CPortableDeviceWrapper::GetContentInterface(ComPtr<IPortableDeviceContent>* content)
{
    return GetOrMake(m_content, content, [&](IPortableDeviceContent** made) {
        ThrowIfFailed(m_device->Content(made), L"Getting content ifc");
    });
}

HRESULT CPortableDeviceWrapper::GetPropertiesInterface(
    ComPtr<IPortableDeviceProperties>* properties)
{
    return GetOrMake(m_properties, properties, [&](IPortableDeviceProperties** made) {
        ThrowIfFailed(RequireContent(L"Getting content")->Properties(made),
                      L"Getting properties ifc");
    });
}

HRESULT CPortableDeviceWrapper::GetResourcesInterface(ComPtr<IPortableDeviceResources>* resources)
{
    return GetOrMake(m_resources, resources, [&](IPortableDeviceResources** made) {
        ThrowIfFailed(RequireContent(L"Getting content")->Transfer(made), L"Getting resources ifc");
    });
}

ComPtr<IPortableDeviceContent> CPortableDeviceWrapper::RequireContent(std::wstring_view step)
{
    ComPtr<IPortableDeviceContent> content;
    ThrowIfFailed(GetContentInterface(&content), step);
    return content;
}

HRESULT GetStringProperty(IPortableDeviceValues& values, const PROPERTYKEY& key, std::wstring& text)
{
    TaskString value;
    const HRESULT hr = values.GetStringValue(key, value.Put());
    if (SUCCEEDED(hr)) {
        text = value.Text();
    }
    return hr;
}

}  // namespace pathmoor
