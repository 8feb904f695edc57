#include "platform/posix/com.h"

#include <sys/random.h>

#include <algorithm>
#include <cstdlib>
#include <cwchar>

#include "platform/posix/com_error.h"
#include "platform/posix/system_call.h"

namespace {

struct Apartment {
    unsigned entries = 0;
    DWORD model = COINIT_MULTITHREADED;
};

thread_local Apartment apartment;

}  // namespace

HRESULT CoInitializeEx(void* /*reserved*/, DWORD model)
{
    model &= COINIT_APARTMENTTHREADED;
    if (apartment.entries != 0 && apartment.model != model) {
        return RPC_E_CHANGED_MODE;
    }
    apartment.model = model;
    return ++apartment.entries == 1 ? S_OK : S_FALSE;
}

void CoUninitialize()
{
    if (apartment.entries != 0) {
        --apartment.entries;
    }
}

HRESULT CoCreateGuid(GUID* guid)
{
    const auto fill = [&] { return getrandom(guid, sizeof *guid, 0); };
    if (pathmoor::posix::SystemCall("getrandom", fill) != sizeof *guid) {
        return E_FAIL;
    }
    // The marks of a random UUID: version 4, and the standard variant.
    guid->Data3 = (guid->Data3 & 0x0FFF) | 0x4000;
    guid->Data4[0] = (guid->Data4[0] & 0x3F) | 0x80;
    return S_OK;
}

int StringFromGUID2(REFGUID guid, LPOLESTR buffer, int capacity)
{
    const BYTE* tail = guid.Data4;
    const int length = std::swprintf(buffer, std::max(capacity, 0),
                                     L"{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                                     guid.Data1, guid.Data2, guid.Data3, tail[0], tail[1], tail[2],
                                     tail[3], tail[4], tail[5], tail[6], tail[7]);
    return length < 0 ? 0 : length + 1;
}

void* CoTaskMemAlloc(SIZE_T size)
{
    return std::malloc(size);
}

void CoTaskMemFree(void* memory)
{
    std::free(memory);
}

_com_error::_com_error(HRESULT hr, IErrorInfo* info, bool addRef) noexcept : m_hr(hr), m_info(info)
{
    if (m_info && addRef) {
        m_info->AddRef();
    }
}

_com_error::_com_error(const _com_error& other) noexcept : _com_error(other.m_hr, other.ErrorInfo())
{}

_com_error::~_com_error()
{
    if (m_info) {
        m_info->Release();
    }
}

IErrorInfo* _com_error::ErrorInfo() const noexcept
{
    if (m_info) {
        m_info->AddRef();
    }
    return m_info;
}
