#pragma once

#include <cstddef>
#include <string>
#include <utility>

#include "platform/export.h"
#include "platform/win32.h"

namespace pathmoor {

/// The framework's exception. It is thrown as a pointer, and whoever catches it calls `Delete`.
class CException {
public:
    explicit CException(std::wstring message) : m_message(std::move(message)) {}
    CException(const CException&) = delete;
    CException& operator=(const CException&) = delete;

    /// Copies the message, cut to fit `size` characters with its terminator.
    void GetErrorMessage(wchar_t* buffer, size_t size) const
    {
        buffer[m_message.copy(buffer, size - 1)] = L'\0';
    }

    void Delete() { delete this; }

protected:
    virtual ~CException() = default;

private:
    std::wstring m_message;
};

/// Raises the framework's exception for a failure code, be it E_OUTOFMEMORY or any other.
[[noreturn]] PATHMOOR_PLATFORM_API void ThrowFrameworkException(HRESULT hr);

}  // namespace pathmoor
