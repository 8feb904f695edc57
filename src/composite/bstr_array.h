#pragma once

#include <cstddef>
#include <span>

#include "platform/com_values.h"

namespace pathmoor {

/// A one-dimensional array of null BSTRs that starts at 0.
inline SafeArray CreateBstrArray(size_t count)
{
    SafeArray array(SafeArrayCreateVector(VT_BSTR, 0, static_cast<ULONG>(count)));
    if (!array) {
        ThrowFrameworkException(E_OUTOFMEMORY);
    }
    return array;
}

/// Holds the data of an array of BSTRs accessed. An array of several dimensions has no elements.
class SafeArrayAccessor {
public:
    explicit SafeArrayAccessor(SAFEARRAY* array)
    {
        LONG lower = 0;
        LONG upper = 0;
        void* data = nullptr;
        if (SafeArrayGetDim(array) == 1 && SUCCEEDED(SafeArrayGetLBound(array, 1, &lower)) &&
            SUCCEEDED(SafeArrayGetUBound(array, 1, &upper)) &&
            SUCCEEDED(SafeArrayAccessData(array, &data))) {
            m_accessed.Reset(array);
            m_elements = {static_cast<BSTR*>(data), static_cast<size_t>(upper - lower + 1)};
        }
    }

    /// The array owns the texts.
    std::span<BSTR> Elements() const { return m_elements; }

private:
    struct AccessTraits : NullableTraits<SAFEARRAY*> {
        static void Free(SAFEARRAY* array) { SafeArrayUnaccessData(array); }
    };

    Owned<AccessTraits> m_accessed;
    std::span<BSTR> m_elements;
};

}  // namespace pathmoor
