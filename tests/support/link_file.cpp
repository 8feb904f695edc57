// A shortcut file is a header, a block that locates the target, optional strings and an end mark.
// All numbers are little-endian.

#include "support/link_file.h"

#include <cstdint>
#include <stdexcept>

#include "platform/handle.h"
#include "platform/shell.h"
#include "platform/text.h"

namespace pathmoor::test {
namespace {

constexpr std::size_t kHeaderSize = 76;
constexpr std::size_t kLocationHeaderSize = 36;
constexpr DWORD kHasLocation = 0x2;
constexpr DWORD kHasRelativePath = 0x8;
constexpr DWORD kIsUnicode = 0x80;
constexpr DWORD kIsLocal = 0x1;
constexpr DWORD kFixedDrive = 3;

std::string Number(std::size_t value, std::size_t size = sizeof(DWORD))
{
    std::string bytes;
    for (; bytes.size() < size; value >>= 8) {
        bytes += static_cast<char>(value);
    }
    return bytes;
}

std::string Utf16(const std::wstring& text)
{
    std::string bytes;
    for (const char16_t unit : ToUtf16(text)) {
        bytes += Number(unit, sizeof unit);
    }
    return bytes;
}

std::string Ascii(const std::wstring& text)
{
    std::string bytes;
    for (const wchar_t c : text) {
        bytes += c <= kLastAscii ? static_cast<char>(c) : '?';
    }
    return bytes;
}

std::string Header(DWORD flags, bool targetIsFolder)
{
    std::string bytes = Number(kHeaderSize);
    bytes.append(reinterpret_cast<const char*>(&CLSID_ShellLink), sizeof(CLSID));
    bytes +=
        Number(flags) + Number(targetIsFolder ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE);
    bytes.resize(kHeaderSize);
    return bytes;
}

std::string Location(const std::wstring& target)
{
    std::string parts;
    const auto place = [&](const std::string& part) {
        parts += part;
        return Number(kLocationHeaderSize + parts.size() - part.size());
    };
    constexpr std::size_t kLabelOffset = 16;
    const std::string unnamedVolume =
        Number(kLabelOffset + 1) + Number(kFixedDrive) + Number(0) + Number(kLabelOffset) + '\0';
    const std::wstring noSuffix(1, L'\0');

    std::string offsets = place(unnamedVolume);
    offsets += place(Ascii(target + L'\0'));
    offsets += Number(0);  // No network share.
    offsets += place(Ascii(noSuffix));
    offsets += place(Utf16(target + L'\0'));
    offsets += place(Utf16(noSuffix));
    return Number(kLocationHeaderSize + parts.size()) + Number(kLocationHeaderSize) +
           Number(kIsLocal) + offsets + parts;
}

}  // namespace

void WriteShortcut(const std::wstring& linkPath, const std::wstring& targetPath,
                   bool targetIsFolder, const std::wstring& relativePath)
{
    const DWORD flags = kHasLocation | kIsUnicode | (relativePath.empty() ? 0 : kHasRelativePath);
    std::string bytes = Header(flags, targetIsFolder) + Location(targetPath);
    if (!relativePath.empty()) {
        bytes += Number(ToUtf16(relativePath).size(), sizeof(WORD)) + Utf16(relativePath);
    }
    bytes += Number(0);

    const FileHandle file(CreateFileW(linkPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    if (!WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr)) {
        throw std::runtime_error("The shortcut could not be written");
    }
}

}  // namespace pathmoor::test
