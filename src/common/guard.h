#pragma once

// How every operation fails. Its body runs in `Guarded` and tests each step with `ThrowIfFailed`;
// the guard reports what was thrown to the host's log and turns it into the operation's HRESULT.
// The `line` arguments are filled in from the call site.

#include <string>
#include <string_view>
#include <utility>

#include "pathmoor/errors.h"

namespace pathmoor {

/// Fails the step with that code.
[[noreturn]] void ThrowFailure(HRESULT hr, std::wstring_view step, int32_t line = __builtin_LINE());

/// Fails the step when `hr` is negative, and otherwise hands `hr` on.
inline HRESULT ThrowIfFailed(HRESULT hr, std::wstring_view step, int32_t line = __builtin_LINE())
{
    if (FAILED(hr)) {
        ThrowFailure(hr, step, line);
    }
    return hr;
}

/// Fails with a finished message, which reaches the log unchanged.
[[noreturn]] void ThrowErrorMessage(HRESULT hr, std::wstring message);

/// Reports a finished message for a failure after which the operation goes on.
void LogErrorMessage(HRESULT hr, const std::wstring& message, DWORD lastError = GetLastError());

/// The guard's five handlers, for the exception that is being handled.
HRESULT ReportCurrentException(std::wstring_view source, int32_t line);

/// Runs `body`, which returns an HRESULT. `source` names the source file in reports.
template <class Body>
HRESULT Guarded(std::wstring_view source, Body&& body, int32_t line = __builtin_LINE())
{
    try {
        return std::forward<Body>(body)();
    } catch (...) {
        return ReportCurrentException(source, line);
    }
}

}  // namespace pathmoor
