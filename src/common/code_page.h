#pragma once

// Conversions between wide text and a code page. A failure is reported, and gives an empty text.

#include <string>
#include <string_view>

#include "platform/win32.h"

namespace pathmoor {

HRESULT WideToMultiByte(UINT codePage, std::wstring_view text, std::string& converted);
HRESULT MultiByteToWide(UINT codePage, std::string_view text, std::wstring& converted);

std::string ToMultiByte(UINT codePage, std::wstring_view text);
std::wstring Utf8ToWide(std::string_view text);

}  // namespace pathmoor
