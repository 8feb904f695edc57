#include "platform/posix/code_pages.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <string>

#include "platform/posix/results.h"
#include "platform/posix/utf8.h"

using namespace pathmoor::posix;

namespace {

constexpr const char* kWideCharset = "WCHAR_T";

bool IsUtf8(UINT codePage)
{
    return codePage == CP_UTF8 || codePage == CP_ACP || codePage == CP_THREAD_ACP;
}

std::string ToCharset(UINT codePage)
{
    constexpr UINT kIso8859 = 28590;
    constexpr UINT kIso8859Parts = 16;
    constexpr std::pair<UINT, const char*> kNamed[] = {
        {10000, "MACINTOSH"}, {20127, "ASCII"},  {20866, "KOI8-R"},  {21866, "KOI8-U"},
        {51932, "EUC-JP"},    {51949, "EUC-KR"}, {54936, "GB18030"},
    };
    for (const auto& [number, name] : kNamed) {
        if (number == codePage) {
            return name;
        }
    }
    const bool isIso = codePage > kIso8859 && codePage <= kIso8859 + kIso8859Parts;
    return isIso ? "ISO-8859-" + std::to_string(codePage - kIso8859)
                 : "CP" + std::to_string(codePage);
}

/// The outcome of a conversion: its text, or why there is none.
template <typename Char>
struct Converted {
    std::basic_string<Char> text;
    DWORD error = ERROR_SUCCESS;
};

/// Puts `substitute` for each unit that cannot be converted.
template <typename To, typename From>
Converted<To> Iconv(const std::string& to, const std::string& from,
                    std::basic_string_view<From> text, To substitute)
{
    const iconv_t opened = iconv_open(to.c_str(), from.c_str());
    if (reinterpret_cast<std::intptr_t>(opened) == -1) {
        return {{}, ERROR_INVALID_PARAMETER};
    }
    const std::unique_ptr<void, int (*)(iconv_t)> converter(opened, iconv_close);

    Converted<To> result;
    char* in = const_cast<char*>(reinterpret_cast<const char*>(text.data()));
    std::size_t inLeft = text.size() * sizeof(From);

    // Without input, a step flushes the letter that some converters hold back for an accent.
    const auto step = [&](char** input) {
        To chunk[256];
        char* out = reinterpret_cast<char*>(chunk);
        std::size_t outLeft = sizeof chunk;
        const bool stopped = iconv(opened, input, &inLeft, &out, &outLeft) == std::size_t(-1);
        const bool isStuck = stopped && errno != E2BIG;
        result.text.append(chunk, (sizeof chunk - outLeft) / sizeof(To));
        return !isStuck;
    };
    while (inLeft != 0) {
        if (step(&in)) {
            continue;
        }
        step(nullptr);
        result.text += substitute;
        const std::size_t skipped = std::min(inLeft, sizeof(From));
        in += skipped;
        inLeft -= skipped;
    }
    step(nullptr);
    return result;
}

Converted<char> Encode(UINT codePage, std::wstring_view text)
{
    if (!IsUtf8(codePage)) {
        return Iconv<char>(ToCharset(codePage), kWideCharset, text, '?');
    }
    Converted<char> result;
    result.text.reserve(text.size());
    for (const wchar_t character : text) {
        AppendUtf8(character, result.text);
    }
    return result;
}

Converted<wchar_t> Decode(UINT codePage, std::string_view text)
{
    if (!IsUtf8(codePage)) {
        return Iconv<wchar_t>(kWideCharset, ToCharset(codePage), text, kReplacementCharacter);
    }
    Converted<wchar_t> result;
    result.text.reserve(text.size());
    while (!text.empty()) {
        const Utf8Sequence sequence = DecodeUtf8(text);
        result.text += sequence.character;
        text.remove_prefix(sequence.size);
    }
    return result;
}

/// A negative length means up to and including the terminator.
template <typename Char>
std::basic_string_view<Char> ToView(const Char* text, int length)
{
    return {text, length < 0 ? std::char_traits<Char>::length(text) + 1 : length};
}

/// A capacity of 0 asks for the size alone.
template <typename Char>
int Deliver(const Converted<Char>& result, Char* buffer, int capacity)
{
    if (result.error != ERROR_SUCCESS) {
        return Fail(result.error);
    }
    const auto size = static_cast<int>(result.text.size());
    if (capacity != 0) {
        result.text.copy(buffer, capacity);
    }
    return capacity == 0 || size <= capacity ? size : Fail(ERROR_INSUFFICIENT_BUFFER);
}

}  // namespace

int WideCharToMultiByte(UINT codePage, DWORD /*flags*/, LPCWSTR text, int length, LPSTR buffer,
                        int capacity, LPCSTR /*defaultChar*/, BOOL* /*usedDefaultChar*/)
{
    if (!text || length == 0 || capacity < 0) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    return Deliver(Encode(codePage, ToView(text, length)), buffer, capacity);
}

int MultiByteToWideChar(UINT codePage, DWORD /*flags*/, LPCSTR text, int length, LPWSTR buffer,
                        int capacity)
{
    if (!text || length == 0 || capacity < 0) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    return Deliver(Decode(codePage, ToView(text, length)), buffer, capacity);
}
