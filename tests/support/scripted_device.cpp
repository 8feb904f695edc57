/*
 * Answers the portable device interfaces from a script held in memory. CScriptedDevice registers
 * class factories, so that code which creates a device through COM gets a CDevice that shares the
 * script. Operations that the script can steer go through Scripted, which records the call, asks
 * the hook and only then looks at the script's objects. The device, its enumerators and its
 * streams each hold the script by shared pointer, so they may outlast the CScriptedDevice. Apart
 * from the record of calls, the script is read without a lock.
 */
#include "support/scripted_device.h"

#include <algorithm>
#include <atomic>
#include <memory>

#include "platform/com_values.h"
#include "platform/device_objects.h"
#include "support/monikers.h"
#include "support/test_location.h"

namespace pathmoor::test {
namespace {

/// Runs `body` unless the script's hook fails the operation.
template <class Body>
HRESULT Scripted(DeviceScript& script, std::string_view operation, Body body)
{
    // Recorded before the hook runs, so a call that the hook fails, blocks or throws from still
    // counts.
    script.calls.Add(std::string(operation));
    const HRESULT hr = script.onCall ? script.onCall(operation) : S_OK;
    // Only a failure code replaces the answer. If the hook returns S_FALSE, the body runs all the
    // same and its own result is returned.
    return FAILED(hr) ? hr : body();
}

// Gives the caller a reference of its own: the temporary pointer takes one and Detach lets go of
// it without releasing, so the caller has to release it.
template <class Interface, class Object>
HRESULT HandOut(const ComPtr<Object>& object, Interface** out)
{
    *out = ComPtr<Interface>(object).Detach();
    return S_OK;
}

/// A device's stream only reads, and only forwards.
class CObjectStream final : public CComObject<IStream> {
public:
    // The content is viewed, not copied. Holding the script keeps the object alive, but changing
    // that object's content while a stream is open would leave the view dangling.
    CObjectStream(Ptr<DeviceScript> script, std::string_view content)
        : m_script(std::move(script)), m_rest(content)
    {}

    HRESULT STDMETHODCALLTYPE Read(void* buffer, ULONG size, ULONG* read) override
    {
        // `__func__` is taken here, outside the lambda, where it is "Read"; inside the lambda it
        // would name the call operator.
        return Scripted(*m_script, __func__, [&] {
            // A short read gives S_FALSE even when content is left. With ten bytes of content and
            // a longestRead of 4, requests for 8 deliver 4, 4, 2 and then 0 bytes, each with
            // S_FALSE, so only a count of zero marks the end.
            const size_t most = std::min<size_t>(size, m_script->longestRead);
            *read = static_cast<ULONG>(m_rest.copy(static_cast<char*>(buffer), most));
            m_rest.remove_prefix(*read);
            return *read == size ? S_OK : S_FALSE;
        });
    }

    HRESULT STDMETHODCALLTYPE Write(const void*, ULONG, ULONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER, DWORD, ULARGE_INTEGER*) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*,
                                     ULARGE_INTEGER*) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Commit(DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Revert() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Stat(STATSTG*, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Clone(IStream**) override { return E_NOTIMPL; }

private:
    Ptr<DeviceScript> m_script;
    std::string_view m_rest;
};

class CChildIds final : public CComObject<IEnumPortableDeviceObjectIDs> {
public:
    CChildIds(Ptr<DeviceScript> script, std::wstring parentId)
        : m_script(std::move(script)), m_parentId(std::move(parentId))
    {}

    // The position runs over all of the script's objects, not just the children, and is kept
    // between calls. With children at indexes 0 and 2 of three objects and a count of 1, the first
    // call gives index 0 and stops at 1, the second gives index 2 and stops at 3, and the third
    // gives none with S_FALSE. The caller owns each id that it receives.
    HRESULT STDMETHODCALLTYPE Next(ULONG count, LPWSTR* ids, ULONG* fetched) override
    {
        return Scripted(*m_script, __func__, [&] {
            for (*fetched = 0; *fetched < count && m_next < m_script->objects.size(); ++m_next) {
                if (const auto& object = m_script->objects[m_next]; object.parentId == m_parentId) {
                    ids[(*fetched)++] = TaskString::Copy(object.id).Detach();
                }
            }
            return *fetched == count ? S_OK : S_FALSE;
        });
    }

private:
    Ptr<DeviceScript> m_script;
    std::wstring m_parentId;
    size_t m_next = 0;
};

// An unset text leaves the key out altogether, so that a reader meets a missing property and not
// an empty one.
void SetText(IPortableDeviceValues& values, const PROPERTYKEY& key,
             const std::optional<std::wstring>& text)
{
    if (text) {
        values.SetStringValue(key, text->c_str());
    }
}

void Describe(const DeviceObject& object, IPortableDeviceValues& values)
{
    SetText(values, WPD_OBJECT_PERSISTENT_UNIQUE_ID, object.uniqueId);
    SetText(values, WPD_OBJECT_NAME, object.objectName);
    SetText(values, WPD_OBJECT_ORIGINAL_FILE_NAME, object.fileName);
    if (object.contentType) {
        values.SetGuidValue(WPD_OBJECT_CONTENT_TYPE, *object.contentType);
    }
    if (object.size) {
        values.SetUnsignedLargeIntegerValue(WPD_OBJECT_SIZE, *object.size);
    }
    if (object.created) {
        SetDateValue(values, WPD_OBJECT_DATE_CREATED, *object.created);
    }
    if (object.modified) {
        SetDateValue(values, WPD_OBJECT_DATE_MODIFIED, *object.modified);
    }
}

// One object plays all four interfaces, so a reference to any of them keeps the whole device
// alive.
class CDevice final : public CComObject<IPortableDevice, IPortableDeviceContent,
                                        IPortableDeviceProperties, IPortableDeviceResources> {
public:
    explicit CDevice(Ptr<DeviceScript> script) : m_script(std::move(script)) {}

    HRESULT STDMETHODCALLTYPE Open(LPCWSTR deviceId, IPortableDeviceValues* /*client*/) override
    {
        return Scripted(*m_script, __func__,
                        [&] { return deviceId == m_script->deviceId ? S_OK : NotFound(); });
    }

    HRESULT STDMETHODCALLTYPE Content(IPortableDeviceContent** content) override
    {
        return HandOutSelf(__func__, content);
    }
    HRESULT STDMETHODCALLTYPE Properties(IPortableDeviceProperties** properties) override
    {
        return HandOutSelf(__func__, properties);
    }
    HRESULT STDMETHODCALLTYPE Transfer(IPortableDeviceResources** resources) override
    {
        return HandOutSelf(__func__, resources);
    }

    HRESULT STDMETHODCALLTYPE EnumObjects(DWORD /*flags*/, LPCWSTR parentId,
                                          IPortableDeviceValues* /*filter*/,
                                          IEnumPortableDeviceObjectIDs** children) override
    {
        return Scripted(*m_script, __func__,
                        [&] { return HandOut(MakeCom<CChildIds>(m_script, parentId), children); });
    }

    HRESULT STDMETHODCALLTYPE
    GetObjectIDsFromPersistentUniqueIDs(IPortableDevicePropVariantCollection* uniqueIds,
                                        IPortableDevicePropVariantCollection** objectIds) override
    {
        // Looks up only the first id of the collection. Objects without a unique id never match,
        // and when nothing matches the answer is an empty collection with S_OK.
        return Scripted(*m_script, __func__, [&] {
            PropVariant wanted;
            uniqueIds->GetAt(0, &wanted);
            const auto found = MakeDeviceValueCollection();
            for (DeviceObject& object : m_script->objects) {
                if (object.uniqueId == wanted.pwszVal) {
                    // Borrows the object's own string, so it must not be cleared here. With
                    // givesNumericIds only the type tag changes: the union still holds the
                    // pointer, and the number read from it means nothing.
                    PROPVARIANT id{};
                    id.vt = m_script->givesNumericIds ? VT_UI8 : VT_LPWSTR;
                    id.pwszVal = object.id.data();
                    found->Add(&id);
                }
            }
            return HandOut(found, objectIds);
        });
    }

    HRESULT STDMETHODCALLTYPE GetValues(LPCWSTR objectId, IPortableDeviceKeyCollection* keys,
                                        IPortableDeviceValues** values) override
    {
        // The device itself is not among the script's objects, so its id is tried only after the
        // search fails. All set properties are gathered first and then cut down to the requested
        // keys.
        return Scripted(*m_script, __func__, [&] {
            const auto all = MakeDeviceValues();
            if (const DeviceObject* object = Find(objectId)) {
                Describe(*object, *all);
            } else if (std::wstring_view(objectId) == WPD_DEVICE_OBJECT_ID) {
                SetText(*all, WPD_DEVICE_FRIENDLY_NAME, m_script->friendlyName);
            } else {
                return NotFound();
            }
            return HandOut(SelectDeviceValues(*all, *keys), values);
        });
    }

    HRESULT STDMETHODCALLTYPE GetStream(LPCWSTR objectId, const PROPERTYKEY& /*resource*/,
                                        DWORD /*mode*/, DWORD* /*bestBufferSize*/,
                                        IStream** stream) override
    {
        return Scripted(*m_script, __func__, [&] {
            const DeviceObject* object = Find(objectId);
            return object ? HandOut(MakeCom<CObjectStream>(m_script, object->content), stream)
                          : NotFound();
        });
    }

private:
    static HRESULT NotFound() { return HRESULT_FROM_WIN32(ERROR_NOT_FOUND); }

    // Takes the operation's name from the caller, since `__func__` in here would record this
    // helper instead.
    template <class Interface>
    HRESULT HandOutSelf(std::string_view operation, Interface** out)
    {
        return Scripted(*m_script, operation,
                        [&] { return HandOut(ComPtr<Interface>(this), out); });
    }

    const DeviceObject* Find(std::wstring_view id) const
    {
        const auto found = std::ranges::find(m_script->objects, id, &DeviceObject::id);
        return found == m_script->objects.end() ? nullptr : &*found;
    }

    Ptr<DeviceScript> m_script;
};

// Finds the object by its unique id or adds it, after adding its missing parents by recursion. On
// an empty script, `A\B` first adds A as "o0" below the device, then B as "o1" with the parent
// "o0". The references returned stay valid as more objects are added, because a deque does not
// move its elements when it grows at the end.
DeviceObject& FindOrAdd(DeviceScript& script, const std::wstring& path)
{
    const std::optional uniqueId = L"uid:" + path;
    const auto found = std::ranges::find(script.objects, uniqueId, &DeviceObject::uniqueId);
    if (found != script.objects.end()) {
        return *found;
    }
    // Without a separator this is npos, and npos + 1 wraps to 0, so the file name below becomes
    // the whole path.
    const size_t separator = path.rfind(L'\\');
    std::wstring parentId = separator == std::wstring::npos
                                ? WPD_DEVICE_OBJECT_ID
                                : FindOrAdd(script, path.substr(0, separator)).id;
    // The id comes from the number of objects, which is read after the parents are in. Ids stay
    // distinct only as long as no object is removed from the script.
    return script.objects.emplace_back(
        DeviceObject{.id = L"o" + std::to_wstring(script.objects.size()),
                     .parentId = std::move(parentId),
                     .uniqueId = uniqueId,
                     .fileName = path.substr(separator + 1),
                     .contentType = WPD_CONTENT_TYPE_FOLDER});
}

}  // namespace

DeviceObject& DeviceScript::AddFolder(const std::wstring& path)
{
    return FindOrAdd(*this, path);
}

DeviceObject& DeviceScript::AddFile(const std::wstring& path, std::string content)
{
    // A path that exists already is reused, so adding it again replaces its content and keeps its
    // id.
    DeviceObject& file = FindOrAdd(*this, path);
    file.contentType = GUID{};
    // Has to come before the move, which leaves no dependable length behind in `content`.
    file.size = content.size();
    file.content = std::move(content);
    return file;
}

CScriptedDevice::CScriptedDevice() : script(boost::make_shared<DeviceScript>())
{
    // A CScopedClass can be neither copied nor moved, so each is built in place in the deque. The
    // factory captures `this`, which holds because m_classes is declared after `script` and is
    // therefore destroyed, and its classes revoked, before the script pointer goes.
    m_classes.emplace_back(CLSID_PortableDevice,
                           [this] { return ComPtr<IPortableDevice>(MakeCom<CDevice>(script)); });
    // Wine lacks these three.
    m_classes.emplace_back(CLSID_PortableDeviceValues, MakeDeviceValues);
    m_classes.emplace_back(CLSID_PortableDeviceKeyCollection, MakeDeviceKeyCollection);
    m_classes.emplace_back(CLSID_PortableDevicePropVariantCollection, MakeDeviceValueCollection);
}

CScriptedDevice::~CScriptedDevice()
{
    // The script may live on in objects that the library holds, while the hook may refer to locals
    // of the test. Without it, later calls go straight to their bodies.
    script->onCall = nullptr;
}

Ptr<ISearchLocation> CScriptedDevice::AsLocation() const
{
    const auto location = Location(std::wstring(kName) + L'\\');
    location->type = LocationType::kPortableDevice;
    location->deviceId = script->deviceId;
    return location;
}

Ptr<IMoniker> CScriptedDevice::AsMoniker() const
{
    return MonikerOf({{MonikerEntryType::kPortableDevice, kName, script->deviceId}});
}

void CScriptedDevice::Fail(std::string operation, HRESULT result, int times, int passes) const
{
    // Counts up from -passes, and a call fails while its number is from 0 to times - 1. With two
    // passes and times of 1, the calls get -2, -1, 0 and 1, and only the third fails. The counter
    // is shared so that copies of the hook count together, and atomic because calls may come from
    // several threads.
    const auto calls = std::make_shared<std::atomic<int>>(-passes);
    script->onCall = [=, failing = std::move(operation)](std::string_view called) {
        // Other operations get -1 and leave the counter alone. Setting this hook replaces any
        // earlier one, so only one operation at a time can be made to fail this way.
        const int call = called == failing ? (*calls)++ : -1;
        return call >= 0 && call < times ? result : S_OK;
    };
}

ptrdiff_t CScriptedDevice::Count(std::string_view operation) const
{
    return std::ranges::count(script->calls.Get(), operation);
}

}  // namespace pathmoor::test
