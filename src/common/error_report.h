#pragma once

// The texts of failure reports, and their way to the host's log.

#include <string>
#include <string_view>

#include "pathmoor/services.h"
#include "platform/exception.h"

/// The sink of one report.
class IDisplayErr {
public:
    virtual ~IDisplayErr() = default;
    virtual void Display(const CCP_Exception& record, const std::wstring& text,
                         const std::wstring& title) = 0;
    virtual bool IsUserFacing() const = 0;
};

namespace pathmoor {

/// A sink that writes to the log, and drops the report when `log` is null.
Ptr<IDisplayErr> MakeDisplayToLog(Ptr<IQVLog> log);

/// The text after the last backslash; the whole path when it has none.
std::wstring_view GetFileNamePart(std::wstring_view path);

/// The step of a record that is not final, with its codes and its line.
std::wstring DescribeException(const CCP_Exception& record);

/// The report of the library's own record.
std::wstring BuildErrorReport(std::wstring_view source, const CCP_Exception& record);

/// The report of an exception of the given kind, caught by the guard at that source and line.
std::wstring FormatErrorText(std::wstring_view message, std::wstring_view kind,
                             std::wstring_view source, int32_t line);

/// The same for texts in the thread's code page.
std::wstring FormatStdErrorText(std::string_view message, std::string_view kind,
                                std::wstring_view source, int32_t line);

/// The report of the framework's exception, which may be null.
std::wstring FormatMfcErrorText(const CException* exception, std::wstring_view source,
                                int32_t line);

}  // namespace pathmoor
