#pragma once

/// Automation's strings, arrays and dates.

#include "platform/export.h"
#include "platform/posix/com.h"
#include "platform/posix/times.h"

/// A string that knows its length, and so may hold zeros. Null is the empty string.
using BSTR = OLECHAR*;

PATHMOOR_PLATFORM_API BSTR SysAllocStringLen(const OLECHAR* text, UINT length);
PATHMOOR_PLATFORM_API void SysFreeString(BSTR text);
PATHMOOR_PLATFORM_API UINT SysStringLen(BSTR text);

using VARIANT_BOOL = SHORT;
inline constexpr VARIANT_BOOL VARIANT_TRUE = -1;
inline constexpr VARIANT_BOOL VARIANT_FALSE = 0;

using VARTYPE = USHORT;
enum VARENUM {
    VT_EMPTY = 0,
    VT_DATE = 7,
    VT_BSTR = 8,
    VT_UI8 = 21,
    VT_LPWSTR = 31,
    VT_CLSID = 72,
};

struct SAFEARRAYBOUND {
    ULONG cElements;
    LONG lLbound;
};

/// Always one dimension of BSTRs, which the array owns.
struct SAFEARRAY {
    USHORT cDims;
    USHORT fFeatures;
    ULONG cbElements;
    ULONG cLocks;
    void* pvData;
    SAFEARRAYBOUND rgsabound[1];
};

/// Null for any type but `VT_BSTR`. Every element starts as null.
PATHMOOR_PLATFORM_API SAFEARRAY* SafeArrayCreateVector(VARTYPE type, LONG lowerBound, ULONG count);

/// Fails while the data is accessed.
PATHMOOR_PLATFORM_API HRESULT SafeArrayDestroy(SAFEARRAY* array);
PATHMOOR_PLATFORM_API HRESULT SafeArrayAccessData(SAFEARRAY* array, void** data);
PATHMOOR_PLATFORM_API HRESULT SafeArrayUnaccessData(SAFEARRAY* array);
PATHMOOR_PLATFORM_API UINT SafeArrayGetDim(SAFEARRAY* array);
PATHMOOR_PLATFORM_API HRESULT SafeArrayGetLBound(SAFEARRAY* array, UINT dimension, LONG* bound);
PATHMOOR_PLATFORM_API HRESULT SafeArrayGetUBound(SAFEARRAY* array, UINT dimension, LONG* bound);

/// Days since 30 December 1899. The fraction is the time of day, also when the days are negative.
using DATE = double;

/// Both work in whole seconds, for the years 100 to 9999.
PATHMOOR_PLATFORM_API INT SystemTimeToVariantTime(SYSTEMTIME* calendar, DATE* date);
PATHMOOR_PLATFORM_API INT VariantTimeToSystemTime(DATE date, SYSTEMTIME* calendar);
