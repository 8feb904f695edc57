#pragma once

/// The keys and values of shell and device properties.

#include "platform/export.h"
#include "platform/posix/automation.h"

struct PROPERTYKEY {
    GUID fmtid;
    DWORD pid;

    friend constexpr bool operator==(const PROPERTYKEY&, const PROPERTYKEY&) = default;
};

using REFPROPERTYKEY = const PROPERTYKEY&;

/// A value of the type `vt`. It owns what it points to.
struct PROPVARIANT {
    VARTYPE vt;
    WORD wReserved1;
    WORD wReserved2;
    WORD wReserved3;
    union {
        ULARGE_INTEGER uhVal;
        DATE date;
        LPWSTR pwszVal;  ///< Task memory.
        CLSID* puuid;    ///< Task memory.
    };
};

inline void PropVariantInit(PROPVARIANT* value)
{
    *value = PROPVARIANT{};
}

PATHMOOR_PLATFORM_API HRESULT PropVariantClear(PROPVARIANT* value);

/// Overwrites `copy` without clearing it.
PATHMOOR_PLATFORM_API HRESULT PropVariantCopy(PROPVARIANT* copy, const PROPVARIANT* value);
