// A portable device is a mounted folder, which is how Linux desktops show a phone. The device id is
// the folder's path. An object's id, which is its persistent unique id too, is its path below that
// folder after a backslash, so that no file can be taken for the device object.

#include "platform/com_values.h"
#include "platform/device_objects.h"
#include "platform/file_time.h"
#include "platform/posix/built_in_classes.h"
#include "platform/posix/file_objects.h"

namespace pathmoor::posix {
namespace {

/// Everything that is not a folder has this content type.
constexpr GUID kUnspecifiedContent = GUID_NULL;
constexpr DWORD kBestBufferSize = 256 * 1024;

// Owns its listing and keeps just the length of the device's root, not the content object that
// made it, so it stays usable after that object is released.
class CObjectIdEnumerator final : public CComObject<IEnumPortableDeviceObjectIDs> {
public:
    CObjectIdEnumerator(FileListing listing, std::size_t rootLength)
        : m_listing(std::move(listing)), m_rootLength(rootLength)
    {}

    HRESULT Next(ULONG count, LPWSTR* ids, ULONG* fetched) override
    {
        // Cutting the root off a child's full path leaves its id, with the backslash in front:
        // with the root `\phone`, a length of 6, `\phone\DCIM` gives `\DCIM`. The count goes
        // straight into `*fetched`, so `fetched` must not be null.
        return m_listing.TakeBatch(count, ids, *fetched, [&](const FileObject& file) {
            TaskString id = TaskString::Copy(std::wstring_view(file.path).substr(m_rootLength));
            // A failed copy throws, so that a null string is not handed out as an id.
            return id ? std::move(id) : throw std::bad_alloc();
        });
    }

private:
    FileListing m_listing;
    std::size_t m_rootLength;
};

/// Shifts by today's offset, which is the one that the reader takes off again.
/// `FileTimeToLocalDate` would leave a time from the other half of the year an hour wrong.
DATE ToDeviceDate(const FILETIME& utc)
{
    FILETIME local{};
    SYSTEMTIME calendar{};
    // The second conversion runs only if the first succeeded. A time that either refuses becomes
    // `kNoDate`, not a date made from zeroed fields.
    const bool converted =
        FileTimeToLocalFileTime(&utc, &local) && FileTimeToSystemTime(&local, &calendar);
    return converted ? SystemTimeToDate(calendar) : kNoDate;
}

// Builds the full set of values, from which `GetValues` then picks the wanted keys. `id` is stored
// as the persistent id just as the caller gave it.
ComPtr<IPortableDeviceValues> DescribeObject(LPCWSTR id, const FileObject& file)
{
    ComPtr<IPortableDeviceValues> values = MakeDeviceValues();
    values->SetStringValue(WPD_OBJECT_NAME, file.name.c_str());
    values->SetStringValue(WPD_OBJECT_PERSISTENT_UNIQUE_ID, id);
    // Compared through a view, so by its characters and not by its address. The device returns
    // early with its own content type, and so has no original file name, size or dates.
    if (std::wstring_view(id) == WPD_DEVICE_OBJECT_ID) {
        values->SetStringValue(WPD_DEVICE_FRIENDLY_NAME, file.name.c_str());
        values->SetGuidValue(WPD_OBJECT_CONTENT_TYPE, WPD_CONTENT_TYPE_FUNCTIONAL_OBJECT);
        return values;
    }
    values->SetStringValue(WPD_OBJECT_ORIGINAL_FILE_NAME, file.name.c_str());
    values->SetGuidValue(WPD_OBJECT_CONTENT_TYPE,
                         file.IsFolder() ? WPD_CONTENT_TYPE_FOLDER : kUnspecifiedContent);
    values->SetUnsignedLargeIntegerValue(
        WPD_OBJECT_SIZE, MakeUint64(file.data.nFileSizeHigh, file.data.nFileSizeLow));
    SetDateValue(*values, WPD_OBJECT_DATE_CREATED, ToDeviceDate(file.data.ftCreationTime));
    SetDateValue(*values, WPD_OBJECT_DATE_MODIFIED, ToDeviceDate(file.data.ftLastWriteTime));
    return values;
}

/// An open device. It never changes, so any thread may call it.
class CFolderContent final : public CComObject<IPortableDeviceContent, IPortableDeviceProperties,
                                               IPortableDeviceResources> {
public:
    // Cuts every backslash off the end: `\phone\` becomes `\phone`. For a path of backslashes
    // alone the search gives `npos`, and adding 1 wraps to 0, so the root is empty and an id is
    // then a whole path by itself.
    explicit CFolderContent(std::wstring_view folder)
        : m_root(folder.substr(0, folder.find_last_not_of(L'\\') + 1))
    {}

    // Flags and filter have no effect: the listing is made from the parent's path alone.
    // `*children` is written only on success.
    HRESULT EnumObjects(DWORD /*flags*/, LPCWSTR parentId, IPortableDeviceValues* /*filter*/,
                        IEnumPortableDeviceObjectIDs** children) override
    {
        return WithObject(parentId, [&](const FileObject& folder) {
            FileListing listing;
            const HRESULT hr = ListFileObjects(folder.path, listing);
            if (SUCCEEDED(hr)) {
                *children =
                    MakeCom<CObjectIdEnumerator>(std::move(listing), m_root.size()).Detach();
            }
            return hr;
        });
    }

    // This object is also the properties and the resources, so `Transfer` works the same way. The
    // temporary pointer takes a reference and `Detach` passes it to the caller, who must release
    // it.
    HRESULT Properties(IPortableDeviceProperties** properties) override
    {
        *properties = ComPtr<IPortableDeviceProperties>(this).Detach();
        return S_OK;
    }

    HRESULT Transfer(IPortableDeviceResources** resources) override
    {
        *resources = ComPtr<IPortableDeviceResources>(this).Detach();
        return S_OK;
    }

    // Both kinds of id are the same string, so each one is copied to the result unchanged once its
    // object is found. The first failure ends the loop, and the caller then gets null and no
    // partial collection.
    HRESULT GetObjectIDsFromPersistentUniqueIDs(
        IPortableDevicePropVariantCollection* uniqueIds,
        IPortableDevicePropVariantCollection** objectIds) override
    {
        return ComBoundary([&] {
            ComPtr<IPortableDevicePropVariantCollection> found = MakeDeviceValueCollection();
            DWORD count = 0;
            HRESULT hr = uniqueIds->GetCount(&count);
            for (DWORD index = 0; SUCCEEDED(hr) && index < count; ++index) {
                PropVariant id;
                uniqueIds->GetAt(index, &id);
                const auto add = [&](const FileObject&) { return found->Add(&id); };
                // `pwszVal` is the valid member only for `VT_LPWSTR`, so the type is tested before
                // the string is read.
                hr = id.vt == VT_LPWSTR ? WithObject(id.pwszVal, add) : E_INVALIDARG;
            }
            *objectIds = SUCCEEDED(hr) ? found.Detach() : nullptr;
            return hr;
        });
    }

    HRESULT GetValues(LPCWSTR objectId, IPortableDeviceKeyCollection* keys,
                      IPortableDeviceValues** values) override
    {
        return WithObject(objectId, [&](const FileObject& file) {
            *values = SelectDeviceValues(*DescribeObject(objectId, file), *keys).Detach();
            return S_OK;
        });
    }

    HRESULT GetStream(LPCWSTR objectId, const PROPERTYKEY& resource, DWORD mode,
                      DWORD* bestBufferSize, IStream** stream) override
    {
        // Refused before the object is looked up, so a request to write gets this error even for
        // an id that does not exist.
        if (WantsToWrite(mode)) {
            return STG_E_ACCESSDENIED;
        }
        return WithObject(objectId, [&](const FileObject& file) {
            // A file has its bytes as the default resource and no other; a folder has none.
            if (resource != WPD_RESOURCE_DEFAULT || file.IsFolder()) {
                return E_INVALIDARG;
            }
            *bestBufferSize = kBestBufferSize;
            *stream = MakeFileReader(file.path).Detach();
            return S_OK;
        });
    }

private:
    // Finds the object that `id` names and returns what `use` makes of it; a failed search returns
    // its own error and `use` is not called. With the root `\phone`, the id `\DCIM\a.jpg` leads to
    // `\phone\DCIM\a.jpg`, and the device id to `\phone\`. `id` is built from a C string by the
    // callers, which therefore must not be given null.
    template <class Use>
    HRESULT WithObject(std::wstring_view id, Use use) const
    {
        const std::wstring_view below = id == WPD_DEVICE_OBJECT_ID ? L"\\" : id;
        // The id is appended to the root as it stands, so without this test `2\a` would turn
        // `\phone` into `\phone2\a`, a path in a neighbouring folder.
        if (!below.starts_with(L'\\')) {
            return HRESULT_FROM_WIN32(ERROR_NOT_FOUND);
        }
        return ComBoundary([&] {
            FileObject file;
            const HRESULT hr = FindFileObject(std::wstring(m_root).append(below), file);
            return FAILED(hr) ? hr : use(file);
        });
    }

    const std::wstring m_root;  ///< Without a backslash at its end.
};

// `Open` has to succeed before `Content` gives anything. The content holds its own copy of the
// root, so a caller may keep it after releasing the device.
class CFolderDevice final : public CComObject<IPortableDevice> {
public:
    HRESULT Open(LPCWSTR deviceId, IPortableDeviceValues* /*client*/) override
    {
        return ComBoundary([&] {
            FileObject folder;
            if (const HRESULT hr = FindFileObject(deviceId, folder); FAILED(hr)) {
                return hr;
            }
            if (!folder.IsFolder()) {
                return HRESULT_FROM_WIN32(ERROR_DIRECTORY);
            }
            // Assigned last, so an `Open` that fails leaves the content of an earlier one in
            // place.
            m_content = MakeCom<CFolderContent>(folder.path);
            return S_OK;
        });
    }

    HRESULT Content(IPortableDeviceContent** content) override
    {
        *content = ComPtr<IPortableDeviceContent>(m_content).Detach();
        // Before a successful `Open` the pointer is null, and the caller gets null together with
        // this error.
        return *content ? S_OK : HRESULT_FROM_WIN32(ERROR_NOT_READY);
    }

private:
    ComPtr<IPortableDeviceContent> m_content;
};

}  // namespace

ComPtr<IUnknown> MakeFolderDevice()
{
    return MakeCom<CFolderDevice>();
}

}  // namespace pathmoor::posix
