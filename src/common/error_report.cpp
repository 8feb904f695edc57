#include "common/error_report.h"

#include <array>
#include <utility>

#include <boost/make_shared.hpp>

#include "common/code_page.h"
#include "common/format.h"

namespace pathmoor {
namespace {

class CDisplayToLog final : public IDisplayErr {
public:
    explicit CDisplayToLog(Ptr<IQVLog> log) : m_log(std::move(log)) {}

    void Display(const CCP_Exception& record, const std::wstring& text,
                 const std::wstring& /*title*/) override
    {
        if (m_log) {
            m_log->LogError(record, text);
        }
    }

    bool IsUserFacing() const override { return false; }

private:
    Ptr<IQVLog> m_log;
};

std::wstring_view DescribeSource(std::wstring_view source)
{
    constexpr size_t kDriveRootLength = 3;
    if (source.size() < kDriveRootLength) {
        return {};
    }
    return source.substr(1).starts_with(L":\\") ? GetFileNamePart(source) : source;
}

/// Leaves the last OS error as it was, since the report is about to print it.
std::wstring Widen(std::string_view text)
{
    const DWORD lastError = GetLastError();
    std::wstring wide;
    MultiByteToWide(CP_THREAD_ACP, text, wide);
    SetLastError(lastError);
    return wide;
}

}  // namespace

Ptr<IDisplayErr> MakeDisplayToLog(Ptr<IQVLog> log)
{
    return boost::make_shared<CDisplayToLog>(std::move(log));
}

std::wstring_view GetFileNamePart(std::wstring_view path)
{
    return path.substr(path.rfind(L'\\') + 1);
}

std::wstring DescribeException(const CCP_Exception& record)
{
    if (SUCCEEDED(record.hr)) {
        return record.text;
    }
    const std::wstring line = record.line >= 0 ? FormatString(L" - :{}", record.line) : L"";
    return FormatString(L"{} failed\r\n\r\n0x{:x} (0x{:x}){}", record.text,
                        static_cast<uint32_t>(record.hr), record.lastError, line);
}

std::wstring BuildErrorReport(std::wstring_view source, const CCP_Exception& record)
{
    if (record.isFinal) {
        return record.text;
    }
    return FormatString(L"ERROR: {} - {}", DescribeException(record), DescribeSource(source));
}

std::wstring FormatErrorText(std::wstring_view message, std::wstring_view kind,
                             std::wstring_view source, int32_t line)
{
    return FormatString(L"ERROR: {} {}\r\n\r\n0x00000000 (0x{:x}) - :{} - {}", message, kind,
                        GetLastError(), line, GetFileNamePart(source));
}

std::wstring FormatStdErrorText(std::string_view message, std::string_view kind,
                                std::wstring_view source, int32_t line)
{
    return FormatErrorText(Widen(message), Widen(kind), source, line);
}

std::wstring FormatMfcErrorText(const CException* exception, std::wstring_view source, int32_t line)
{
    constexpr size_t kMessageCapacity = 1000;
    std::array<wchar_t, kMessageCapacity> message{};
    if (exception) {
        exception->GetErrorMessage(message.data(), message.size());
    }
    return FormatString(L"MFC Error\r\n\r\nAdditional information:{}\r\n{}:{}:{}", message.data(),
                        GetFileNamePart(source), line, GetLastError());
}

}  // namespace pathmoor
