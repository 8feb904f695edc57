#include "common/guard.h"

#include <exception>

#include "common/error_report.h"
#include "common/host_services.h"
#include "platform/com_ptr.h"
#include "platform/com_values.h"

namespace pathmoor {
namespace {

struct FrameworkExceptionTraits : NullableTraits<CException*> {
    static void Free(CException* exception) { exception->Delete(); }
};

/// A log that throws loses the report, as a missing one does: the caller may be a worker thread or
/// a destructor, where an exception would end the process.
HRESULT Display(const CCP_Exception& record, const std::wstring& text, const wchar_t* title)
{
    try {
        MakeDisplayToLog(GetLog())->Display(record, text, title);
    } catch (...) {
    }
    return record.hr;
}

/// Reports something that is not the library's own record.
HRESULT DisplayForeign(HRESULT hr, const std::wstring& text, const wchar_t* title)
{
    return Display({hr, text, GetLastError(), false, CCP_Exception::kNoLine}, text, title);
}

std::wstring DescriptionOf(const _com_error& error)
{
    Bstr description;
    if (const auto info = ComPtr<IErrorInfo>::Adopt(error.ErrorInfo())) {
        info->GetDescription(description.Put());
    }
    return description.Text();
}

}  // namespace

void ThrowFailure(HRESULT hr, std::wstring_view step, int32_t line)
{
    const DWORD lastError = GetLastError();
    throw CCP_Exception(hr, std::wstring(step), lastError, false, line);
}

void ThrowErrorMessage(HRESULT hr, std::wstring message)
{
    throw CCP_Exception(hr, std::move(message), GetLastError(), true, CCP_Exception::kNoLine);
}

void LogErrorMessage(HRESULT hr, const std::wstring& message, DWORD lastError)
{
    Display({hr, message, lastError, true, CCP_Exception::kNoLine}, message, L"");
}

HRESULT ReportCurrentException(std::wstring_view source, int32_t line)
{
    try {
        throw;
    } catch (const CCP_Exception& record) {
        return Display(record, BuildErrorReport(source, record), L"Application Error");
    } catch (CException* exception) {  // NOLINT(misc-throw-by-value-catch-by-reference)
        const Owned<FrameworkExceptionTraits> owner(exception);
        return DisplayForeign(Result::kFrameworkException,
                              FormatMfcErrorText(exception, source, line),
                              L"Application - Framework Error");
    } catch (const std::exception& exception) {
        return DisplayForeign(Result::kStdException,
                              FormatStdErrorText(exception.what(), "std::exception", source, line),
                              L"Application - STL Error");
    } catch (const _com_error& error) {
        return DisplayForeign(error.Error(),
                              FormatErrorText(DescriptionOf(error), L"_com_error", source, line),
                              L"Application - COM Error");
    } catch (...) {
        return DisplayForeign(Result::kUnexpectedException,
                              FormatErrorText(L"Unexpected error", L"", source, line),
                              L"Application - Unexpected Error");
    }
}

}  // namespace pathmoor
