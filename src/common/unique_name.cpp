#include "common/unique_name.h"

#include <algorithm>
#include <array>

#include "common/format.h"
#include "common/paths.h"
#include "pathmoor/errors.h"
#include "platform/handle.h"
#include "platform/ole.h"
#include "platform/text.h"

namespace pathmoor {
namespace {

wchar_t Sanitized(wchar_t c)
{
    constexpr std::wstring_view kForbidden = L"\"*/:\\<>?|";
    constexpr std::wstring_view kStandIns = L"'#---[] \u00A6";
    const size_t index = kForbidden.find(c);
    return index != std::wstring_view::npos ? kStandIns[index] : std::max(c, L' ');
}

/// One attempt at another prefix, from that many characters of a new GUID.
void RenewPrefix(std::wstring& prefix, size_t length)
{
    constexpr int kGuidTextCapacity = 100;
    GUID guid{};
    std::array<wchar_t, kGuidTextCapacity> text{};
    if (FAILED(CoCreateGuid(&guid))) {
        prefix += L'X';
    } else if (StringFromGUID2(guid, text.data(), kGuidTextCapacity) != 0) {
        prefix = std::wstring(text.data()).substr(1, length) + L'_';
        SanitizeFileName(prefix);
    }
}

}  // namespace

bool CNameFactory::CDirTarget::Exists(const std::wstring& name) const
{
    return FileExists(JoinPath(m_folder, name));
}

bool CNameFactory::CDirTarget::Reserve(const std::wstring& name)
{
    const FileHandle file(CreateFileW(JoinPath(m_folder, name).c_str(), GENERIC_WRITE,
                                      FILE_SHARE_WRITE, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                                      nullptr));
    return static_cast<bool>(file);
}

std::wstring ShortenFileName(const std::wstring& name)
{
    constexpr size_t kMaxLength = 130;
    constexpr size_t kKeptAtEachEnd = 62;
    if (name.size() <= kMaxLength) {
        return name;
    }
    return name.substr(0, kKeptAtEachEnd) + L" - " + name.substr(name.size() - kKeptAtEachEnd);
}

void SanitizeFileName(std::wstring& name)
{
    std::ranges::transform(name, name.begin(), Sanitized);
}

std::wstring MakeNamePrefix(std::wstring& prefix)
{
    constexpr size_t kAttempts = 20;
    constexpr size_t kFirstLength = 7;
    const std::wstring old = prefix;
    for (size_t attempt = 0; attempt < kAttempts && prefix == old; ++attempt) {
        RenewPrefix(prefix, kFirstLength + attempt);
    }
    return prefix;
}

HRESULT MakeUniqueName(std::wstring& prefix, IFileTarget& target, const std::wstring& wanted,
                       std::wstring& unique)
{
    constexpr int kPasses = 2;
    constexpr int kNumbersPerPass = 500;

    std::wstring name(Trim(ShortenFileName(wanted)));
    if (name.empty()) {
        return Result::kNoUniqueName;
    }
    SanitizeFileName(name);
    const std::wstring base = name.substr(0, name.rfind(L'.'));
    const std::wstring extension = name.substr(base.size());

    for (int pass = 0; pass < kPasses; ++pass) {
        for (int number = 0; number < kNumbersPerPass; ++number) {
            const bool isFirst = pass == 0 && number == 0;
            std::wstring candidate =
                isFirst ? name : FormatString(L"{}_{}{}{}", base, prefix, number, extension);
            if (!target.Exists(candidate) && target.Reserve(candidate)) {
                unique = std::move(candidate);
                return S_OK;
            }
        }
        MakeNamePrefix(prefix);
    }
    return Result::kNoUniqueName;
}

}  // namespace pathmoor
