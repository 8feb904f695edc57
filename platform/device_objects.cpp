#include "platform/device_objects.h"

#include <algorithm>
#include <deque>
#include <vector>

#include "platform/com_values.h"

namespace pathmoor {
namespace {

class CDeviceValues final : public CComObject<IPortableDeviceValues> {
public:
    HRESULT STDMETHODCALLTYPE SetValue(const PROPERTYKEY& key, const PROPVARIANT* value) override
    {
        return ComBoundary([&] {
            PropVariant* held = Find(key);
            if (!held) {
                held = &m_entries.emplace_back(key).value;
            }
            PropVariantClear(held);
            return PropVariantCopy(held, value);
        });
    }

    HRESULT STDMETHODCALLTYPE GetValue(const PROPERTYKEY& key, PROPVARIANT* value) override
    {
        const PropVariant* held = Find(key);
        return held ? PropVariantCopy(value, held) : HRESULT_FROM_WIN32(ERROR_NOT_FOUND);
    }

    HRESULT STDMETHODCALLTYPE SetStringValue(const PROPERTYKEY& key, LPCWSTR value) override
    {
        return Set(key, VT_LPWSTR, [&](PROPVARIANT& v) { v.pwszVal = const_cast<LPWSTR>(value); });
    }

    HRESULT STDMETHODCALLTYPE GetStringValue(const PROPERTYKEY& key, LPWSTR* value) override
    {
        return Get(key, VT_LPWSTR,
                   [&](PROPVARIANT& v) { *value = std::exchange(v.pwszVal, nullptr); });
    }

    HRESULT STDMETHODCALLTYPE SetUnsignedLargeIntegerValue(const PROPERTYKEY& key,
                                                           ULONGLONG value) override
    {
        return Set(key, VT_UI8, [&](PROPVARIANT& v) { v.uhVal.QuadPart = value; });
    }

    HRESULT STDMETHODCALLTYPE GetUnsignedLargeIntegerValue(const PROPERTYKEY& key,
                                                           ULONGLONG* value) override
    {
        return Get(key, VT_UI8, [&](const PROPVARIANT& v) { *value = v.uhVal.QuadPart; });
    }

    HRESULT STDMETHODCALLTYPE SetGuidValue(const PROPERTYKEY& key, const GUID& value) override
    {
        return Set(key, VT_CLSID, [&](PROPVARIANT& v) { v.puuid = const_cast<GUID*>(&value); });
    }

    HRESULT STDMETHODCALLTYPE GetGuidValue(const PROPERTYKEY& key, GUID* value) override
    {
        return Get(key, VT_CLSID, [&](const PROPVARIANT& v) { *value = *v.puuid; });
    }

private:
    struct Entry {
        explicit Entry(const PROPERTYKEY& entryKey) : key(entryKey) {}

        PROPERTYKEY key;
        PropVariant value;
    };

    PropVariant* Find(const PROPERTYKEY& key)
    {
        const auto entry = std::ranges::find_if(m_entries, [&](const Entry& candidate) {
            return candidate.key.pid == key.pid && candidate.key.fmtid == key.fmtid;
        });
        return entry == m_entries.end() ? nullptr : &entry->value;
    }

    /// What `fill` points the value to is only borrowed.
    template <class Fill>
    HRESULT Set(const PROPERTYKEY& key, VARTYPE type, Fill fill)
    {
        PROPVARIANT value{};
        value.vt = type;
        fill(value);
        return SetValue(key, &value);
    }

    /// `take` is given a copy.
    template <class Take>
    HRESULT Get(const PROPERTYKEY& key, VARTYPE type, Take take)
    {
        PropVariant value;
        if (const HRESULT hr = GetValue(key, &value); FAILED(hr)) {
            return hr;
        }
        if (value.vt != type) {
            return DISP_E_BADVARTYPE;
        }
        take(value);
        return S_OK;
    }

    std::deque<Entry> m_entries;
};

class CKeyCollection final : public CComObject<IPortableDeviceKeyCollection> {
public:
    HRESULT STDMETHODCALLTYPE GetCount(DWORD* count) override
    {
        *count = static_cast<DWORD>(m_keys.size());
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE GetAt(DWORD index, PROPERTYKEY* key) override
    {
        if (index >= m_keys.size()) {
            return E_INVALIDARG;
        }
        *key = m_keys[index];
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE Add(const PROPERTYKEY& key) override
    {
        return ComBoundary([&] {
            m_keys.push_back(key);
            return S_OK;
        });
    }

private:
    std::vector<PROPERTYKEY> m_keys;
};

class CValueCollection final : public CComObject<IPortableDevicePropVariantCollection> {
public:
    HRESULT STDMETHODCALLTYPE GetCount(DWORD* count) override
    {
        *count = static_cast<DWORD>(m_values.size());
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE GetAt(DWORD index, PROPVARIANT* value) override
    {
        return index < m_values.size() ? PropVariantCopy(value, &m_values[index]) : E_INVALIDARG;
    }

    HRESULT STDMETHODCALLTYPE Add(const PROPVARIANT* value) override
    {
        return ComBoundary([&] { return PropVariantCopy(&m_values.emplace_back(), value); });
    }

private:
    std::deque<PropVariant> m_values;
};

}  // namespace

ComPtr<IPortableDeviceValues> MakeDeviceValues()
{
    return MakeCom<CDeviceValues>();
}

ComPtr<IPortableDeviceKeyCollection> MakeDeviceKeyCollection()
{
    return MakeCom<CKeyCollection>();
}

ComPtr<IPortableDevicePropVariantCollection> MakeDeviceValueCollection()
{
    return MakeCom<CValueCollection>();
}

ComPtr<IPortableDeviceValues> SelectDeviceValues(IPortableDeviceValues& all,
                                                 IPortableDeviceKeyCollection& keys)
{
    ComPtr<IPortableDeviceValues> selected = MakeDeviceValues();
    PROPERTYKEY key{};
    for (DWORD index = 0; SUCCEEDED(keys.GetAt(index, &key)); ++index) {
        if (PropVariant value; SUCCEEDED(all.GetValue(key, &value))) {
            selected->SetValue(key, &value);
        }
    }
    return selected;
}

}  // namespace pathmoor
