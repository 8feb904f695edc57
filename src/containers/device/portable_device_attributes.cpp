#include "containers/device/portable_device_attributes.h"

#include <boost/make_shared.hpp>

#include "common/guard.h"
#include "platform/com_values.h"
#include "platform/file_time.h"

namespace pathmoor {
namespace {

constexpr std::wstring_view kSource = L"PortableDeviceAttributes";

constexpr PROPERTYKEY kKeys[] = {
    WPD_OBJECT_NAME,        WPD_OBJECT_ORIGINAL_FILE_NAME, WPD_OBJECT_PERSISTENT_UNIQUE_ID,
    WPD_OBJECT_SIZE,        WPD_OBJECT_DATE_CREATED,       WPD_OBJECT_DATE_MODIFIED,
    WPD_OBJECT_CONTENT_TYPE};

/// A device gives its dates in local time. `time` stays as it is when the value is no date.
HRESULT GetDateProperty(IPortableDeviceValues& values, const PROPERTYKEY& key, FILETIME& time)
{
    PropVariant value;
    const HRESULT hr = values.GetValue(key, &value);
    if (SUCCEEDED(hr) && value.vt == VT_DATE) {
        time = LocalDateToFileTime(value.date);
    }
    return hr;
}

}  // namespace

HRESULT CPortableDeviceAttributes::ReadDeviceObject(const Ptr<CPortableDeviceWrapper>& device,
                                                    const std::wstring& objectId,
                                                    IRunningStatus* cancel)
{
    return Guarded(kSource, [&] {
        ComPtr<IPortableDeviceValues> values;
        ThrowIfFailed(device->GetObjectProperties(objectId, kKeys, values, cancel),
                      L"Querying for object properties");
        if (FAILED(GetStringProperty(*values, WPD_OBJECT_ORIGINAL_FILE_NAME, m_name))) {
            ThrowIfFailed(GetStringProperty(*values, WPD_OBJECT_NAME, m_name),
                          L"Getting name of object");
        }
        ThrowIfFailed(GetStringProperty(*values, WPD_OBJECT_PERSISTENT_UNIQUE_ID, m_key),
                      L"Getting key for object");
        GUID type{};
        ThrowIfFailed(values->GetGuidValue(WPD_OBJECT_CONTENT_TYPE, &type),
                      L"Getting content type");
        GetDateProperty(*values, WPD_OBJECT_DATE_MODIFIED, m_modified);
        GetDateProperty(*values, WPD_OBJECT_DATE_CREATED, m_created);
        if (ULONGLONG size = 0;
            SUCCEEDED(values->GetUnsignedLargeIntegerValue(WPD_OBJECT_SIZE, &size))) {
            m_size = size;
        }
        m_isFolder = type == WPD_CONTENT_TYPE_FOLDER || type == WPD_CONTENT_TYPE_FUNCTIONAL_OBJECT;
        return S_OK;
    });
}

Ptr<IContainerItemAttributes> CPortableDeviceAttributes::Clone() const
{
    return boost::make_shared<CPortableDeviceAttributes>(*this);
}

}  // namespace pathmoor
