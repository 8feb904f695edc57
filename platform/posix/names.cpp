#include "platform/posix/names.h"

#include <algorithm>
#include <array>

#include "platform/posix/name_codec.h"
#include "platform/posix/utf8.h"
#include "platform/text.h"

namespace pathmoor {
namespace {

constexpr wchar_t kFirstEscape = 0xF000;

/// The bytes that a Windows name holds as they are, anywhere but at its end.
constexpr auto kPlainBytes = [] {
    constexpr std::string_view kReserved = R"(\:*?"<>|)";
    std::array<bool, 0x100> plain{};
    std::fill(plain.begin() + ' ', plain.begin() + 0x80, true);
    for (const char reserved : kReserved) {
        plain[reserved] = false;
    }
    return plain;
}();

bool IsDroppedAtEnd(wchar_t character)
{
    return character == L' ' || character == L'.';
}

bool IsOurs(wchar_t character)
{
    return character >= kFirstEscape && character < kFirstCaseDigit + kCaseDigitCount;
}

/// Whether a sequence that starts with a byte that is not plain may still travel as it is.
bool TravelsAsCharacter(const posix::Utf8Sequence& sequence)
{
    const bool fitsXml = sequence.character != 0xFFFE && sequence.character != 0xFFFF;
    return sequence.size > 1 && fitsXml && !IsOurs(sequence.character);
}

/// Whether `character` is an escape that a native name can give rise to.
bool IsEscape(wchar_t character)
{
    if (character <= kFirstEscape || character >= kFirstCaseDigit) {
        return false;
    }
    const wchar_t byte = character - kFirstEscape;
    return !kPlainBytes[byte] || IsDroppedAtEnd(byte);
}

/// Nearly every name is plain ASCII, and is narrowed in one pass without a branch. False, with
/// nothing appended, for any other.
bool AppendAscii(std::wstring_view name, std::string& out)
{
    const std::size_t start = out.size();
    out.resize(start + name.size());
    char* bytes = out.data() + start;
    wchar_t allBits = 0;
    for (const wchar_t character : name) {
        *bytes++ = static_cast<char>(character);
        allBits |= character | (character - 1);  // A zero sets them all.
    }
    const bool isAscii = (allBits & ~kLastAscii) == 0;
    if (!isAscii) {
        out.resize(start);
    }
    return isAscii;
}

void AppendUnescaped(std::wstring_view name, std::string& out)
{
    for (const wchar_t character : name) {
        if (character > 0 && character <= kLastAscii) {
            out += static_cast<char>(character);
        } else if (IsEscape(character)) {
            out += static_cast<char>(character - kFirstEscape);
        } else {
            posix::AppendUtf8(character == 0 ? posix::kReplacementCharacter : character, out);
        }
    }
}

}  // namespace

wchar_t* posix::WriteWindowsName(std::string_view nativeName, wchar_t* out)
{
    for (std::size_t i = 0; i < nativeName.size();) {
        const auto byte = static_cast<unsigned char>(nativeName[i]);
        if (kPlainBytes[byte]) {
            *out++ = byte;
            ++i;
        } else if (const auto next = DecodeUtf8(nativeName.substr(i)); TravelsAsCharacter(next)) {
            *out++ = next.character;
            i += next.size;
        } else {
            *out++ = kFirstEscape + byte;
            ++i;
        }
    }
    if (!nativeName.empty() && IsDroppedAtEnd(out[-1]) && !IsDotEntry(nativeName)) {
        out[-1] += kFirstEscape;
    }
    return out;
}

wchar_t* posix::WriteCasePrefix(std::uint32_t rank, wchar_t* out)
{
    for (; rank != 0; rank /= kCaseDigitCount) {
        *out++ = kFirstCaseDigit + static_cast<wchar_t>(rank % kCaseDigitCount);
    }
    return out;
}

void AppendWindowsName(std::string_view nativeName, std::wstring& out)
{
    const std::size_t start = out.size();
    out.resize(start + nativeName.size());
    out.resize(posix::WriteWindowsName(nativeName, out.data() + start) - out.data());
}

std::wstring ToWindowsName(std::string_view nativeName)
{
    std::wstring name;
    AppendWindowsName(nativeName, name);
    return name;
}

void AppendNativeName(std::wstring_view name, std::string& out)
{
    if (AppendAscii(name, out)) {
        return;
    }
    const std::size_t start = out.size();
    AppendUnescaped({std::ranges::find_if_not(name, IsCasePrefix), name.end()}, out);

    // No listing gives such a name: it is forged to mean a folder, so it is taken literally.
    const std::string_view native = std::string_view(out).substr(start);
    if (native.empty() || posix::IsDotEntry(native)) {
        out.resize(start);
        for (const wchar_t character : name) {
            posix::AppendUtf8(character, out);
        }
    }
}

void AppendNativeNames(std::wstring_view names, std::string& out)
{
    if (const auto start = std::ssize(out); AppendAscii(names, out)) {
        std::transform(out.begin() + start, out.end(), out.begin() + start,
                       [](char byte) { return byte == '\\' ? '/' : byte; });
        return;
    }
    for (std::size_t end = 0; (end = names.find_first_of(L"\\/")) != names.npos;) {
        AppendNativeName(names.substr(0, end), out);
        out += '/';
        names.remove_prefix(end + 1);
    }
    AppendNativeName(names, out);
}

std::string ToNativeName(std::wstring_view name)
{
    std::string nativeName;
    AppendNativeName(name, nativeName);
    return nativeName;
}

}  // namespace pathmoor
