#include "common/code_page.h"

#include "common/guard.h"

namespace pathmoor {
namespace {

constexpr std::wstring_view kSource = L"CharConv";

struct ConversionSteps {
    HRESULT failure;
    std::wstring_view measuring;
    std::wstring_view converting;
};

/// Calls `convert(buffer, capacity)` first for the length and then for the text.
template <class Text, class Convert>
HRESULT MeasureAndConvert(Text& converted, const ConversionSteps& steps, Convert convert)
{
    return Guarded(kSource, [&] {
        const int capacity = convert(nullptr, 0);
        ThrowIfFailed(capacity > 0 ? S_OK : steps.failure, steps.measuring);
        Text buffer(capacity, 0);
        buffer.resize(convert(buffer.data(), capacity));
        ThrowIfFailed(buffer.empty() ? steps.failure : S_OK, steps.converting);
        converted = std::move(buffer);
        return S_OK;
    });
}

}  // namespace

HRESULT WideToMultiByte(UINT codePage, std::wstring_view text, std::string& converted)
{
    constexpr ConversionSteps kSteps{Result::kNotSupported, L"Finding string size",
                                     L"Converting string using code page"};
    const auto convert = [&](char* buffer, int capacity) {
        return WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), buffer,
                                   capacity, nullptr, nullptr);
    };
    converted.clear();
    return text.empty() ? S_OK : MeasureAndConvert(converted, kSteps, convert);
}

HRESULT MultiByteToWide(UINT codePage, std::string_view text, std::wstring& converted)
{
    constexpr ConversionSteps kSteps{E_FAIL, L"Calculating multi-byte length",
                                     L"Converting multi-byte to wide"};
    const auto convert = [&](wchar_t* buffer, int capacity) {
        return MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), buffer,
                                   capacity);
    };
    converted.clear();
    return text.empty() ? S_OK : MeasureAndConvert(converted, kSteps, convert);
}

std::string ToMultiByte(UINT codePage, std::wstring_view text)
{
    std::string converted;
    WideToMultiByte(codePage, text, converted);
    return converted;
}

std::wstring Utf8ToWide(std::string_view text)
{
    std::wstring converted;
    MultiByteToWide(CP_UTF8, text, converted);
    return converted;
}

}  // namespace pathmoor
