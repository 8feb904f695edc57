#include "platform/posix/automation.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <span>

#include "platform/com_values.h"
#include "platform/posix/properties.h"

namespace {

// A BSTR's length lies in the cell before its first character.
static_assert(sizeof(OLECHAR) == sizeof(UINT));

std::span<BSTR> ElementsOf(const SAFEARRAY& array)
{
    return {static_cast<BSTR*>(array.pvData), array.rgsabound[0].cElements};
}

}  // namespace

BSTR SysAllocStringLen(const OLECHAR* text, UINT length)
{
    auto* cells = new (std::nothrow) OLECHAR[std::size_t{length} + 2];
    if (!cells) {
        return nullptr;
    }
    cells[0] = static_cast<OLECHAR>(length);
    BSTR string = cells + 1;
    *(text ? std::copy_n(text, length, string) : std::fill_n(string, length, L'\0')) = L'\0';
    return string;
}

void SysFreeString(BSTR text)
{
    if (text) {
        delete[](text - 1);
    }
}

UINT SysStringLen(BSTR text)
{
    return text ? static_cast<UINT>(text[-1]) : 0;
}

SAFEARRAY* SafeArrayCreateVector(VARTYPE type, LONG lowerBound, ULONG count)
{
    // One block holds the descriptor and, after it, the elements.
    void* block =
        type == VT_BSTR ? std::calloc(1, sizeof(SAFEARRAY) + count * sizeof(BSTR)) : nullptr;
    if (!block) {
        return nullptr;
    }
    void* elements = static_cast<SAFEARRAY*>(block) + 1;
    return new (block) SAFEARRAY{1, 0, sizeof(BSTR), 0, elements, {{count, lowerBound}}};
}

HRESULT SafeArrayDestroy(SAFEARRAY* array)
{
    if (!array) {
        return S_OK;
    }
    if (array->cLocks != 0) {
        return DISP_E_ARRAYISLOCKED;
    }
    std::ranges::for_each(ElementsOf(*array), SysFreeString);
    std::free(array);
    return S_OK;
}

HRESULT SafeArrayAccessData(SAFEARRAY* array, void** data)
{
    if (!array || !data) {
        return E_INVALIDARG;
    }
    ++array->cLocks;
    *data = array->pvData;
    return S_OK;
}

HRESULT SafeArrayUnaccessData(SAFEARRAY* array)
{
    if (!array || array->cLocks == 0) {
        return array ? E_UNEXPECTED : E_INVALIDARG;
    }
    --array->cLocks;
    return S_OK;
}

UINT SafeArrayGetDim(SAFEARRAY* array)
{
    return array ? array->cDims : 0;
}

HRESULT SafeArrayGetLBound(SAFEARRAY* array, UINT dimension, LONG* bound)
{
    if (!array || !bound) {
        return E_INVALIDARG;
    }
    if (dimension != 1) {
        return DISP_E_BADINDEX;
    }
    *bound = array->rgsabound[0].lLbound;
    return S_OK;
}

HRESULT SafeArrayGetUBound(SAFEARRAY* array, UINT dimension, LONG* bound)
{
    const HRESULT hr = SafeArrayGetLBound(array, dimension, bound);
    if (SUCCEEDED(hr)) {
        *bound = static_cast<LONG>(*bound + array->rgsabound[0].cElements - 1);
    }
    return hr;
}

HRESULT PropVariantClear(PROPVARIANT* value)
{
    if (!value) {
        return S_OK;
    }
    if (value->vt == VT_LPWSTR) {
        CoTaskMemFree(value->pwszVal);
    } else if (value->vt == VT_CLSID) {
        CoTaskMemFree(value->puuid);
    }
    PropVariantInit(value);
    return S_OK;
}

HRESULT PropVariantCopy(PROPVARIANT* copy, const PROPVARIANT* value)
{
    *copy = *value;
    bool isCopied = true;
    if (value->vt == VT_LPWSTR && value->pwszVal) {
        copy->pwszVal = pathmoor::TaskString::Copy(value->pwszVal).Detach();
        isCopied = copy->pwszVal != nullptr;
    } else if (value->vt == VT_CLSID && value->puuid) {
        void* memory = CoTaskMemAlloc(sizeof(CLSID));
        copy->puuid = memory ? new (memory) CLSID(*value->puuid) : nullptr;
        isCopied = copy->puuid != nullptr;
    }
    if (!isCopied) {
        PropVariantInit(copy);
    }
    return isCopied ? S_OK : E_OUTOFMEMORY;
}
