#pragma once

// Owners of the values that cross a COM interface.

#include <string>
#include <string_view>

#include "platform/exception.h"
#include "platform/handle.h"
#include "platform/ole.h"

namespace pathmoor {

/// The text of a BSTR that somebody else owns; a null BSTR is an empty text.
inline std::wstring_view BstrView(BSTR text)
{
    return text ? std::wstring_view(text, SysStringLen(text)) : std::wstring_view();
}

struct BstrTraits : NullableTraits<BSTR> {
    static void Free(BSTR text) { SysFreeString(text); }
};

class Bstr : public Owned<BstrTraits> {
public:
    Bstr() = default;

    /// Raises the framework's memory exception when the copy cannot be made.
    explicit Bstr(std::wstring_view text)
        : Owned(SysAllocStringLen(text.data(), static_cast<UINT>(text.size())))
    {
        if (!*this) {
            ThrowFrameworkException(E_OUTOFMEMORY);
        }
    }

    std::wstring Text() const { return std::wstring(BstrView(Get())); }
};

struct TaskStringTraits : NullableTraits<wchar_t*> {
    static void Free(wchar_t* text) { CoTaskMemFree(text); }
};

/// A text in COM task memory, as the shell and devices hand them out.
class TaskString : public Owned<TaskStringTraits> {
public:
    using Owned::Owned;

    /// Empty when there is no memory for the copy.
    static TaskString Copy(std::wstring_view text)
    {
        TaskString copy(static_cast<wchar_t*>(CoTaskMemAlloc((text.size() + 1) * sizeof(wchar_t))));
        if (copy) {
            copy.Get()[text.copy(copy.Get(), text.size())] = L'\0';
        }
        return copy;
    }

    std::wstring Text() const { return *this ? Get() : L""; }
};

struct SafeArrayTraits : NullableTraits<SAFEARRAY*> {
    static void Free(SAFEARRAY* array) { SafeArrayDestroy(array); }
};

using SafeArray = Owned<SafeArrayTraits>;

/// A PROPVARIANT that starts empty and is cleared at its end.
struct PropVariant : PROPVARIANT {
    PropVariant() : PROPVARIANT{} {}
    PropVariant(const PropVariant&) = delete;
    PropVariant& operator=(const PropVariant&) = delete;
    ~PropVariant() { PropVariantClear(this); }
};

}  // namespace pathmoor
