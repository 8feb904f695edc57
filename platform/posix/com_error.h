#pragma once

#include "platform/export.h"
#include "platform/posix/automation.h"
#include "platform/posix/com.h"

inline constexpr IID IID_IErrorInfo{
    0x1CF2B120, 0x547D, 0x101B, {0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xD1, 0x19}};

struct IErrorInfo : IUnknown {
    virtual HRESULT GetGUID(GUID* guid) = 0;
    virtual HRESULT GetSource(BSTR* source) = 0;
    virtual HRESULT GetDescription(BSTR* description) = 0;
    virtual HRESULT GetHelpFile(BSTR* helpFile) = 0;
    virtual HRESULT GetHelpContext(DWORD* helpContext) = 0;
};

/// A failed COM call, as an exception.
class PATHMOOR_PLATFORM_API _com_error {
public:
    /// Takes over the caller's reference to `info`, unless `addRef` asks for one of its own.
    _com_error(HRESULT hr, IErrorInfo* info = nullptr, bool addRef = false) noexcept;
    _com_error(const _com_error& other) noexcept;
    _com_error& operator=(const _com_error&) = delete;
    virtual ~_com_error();

    HRESULT Error() const noexcept { return m_hr; }

    /// A new reference, which the caller releases, or null.
    IErrorInfo* ErrorInfo() const noexcept;

private:
    HRESULT m_hr;
    IErrorInfo* m_info;
};
