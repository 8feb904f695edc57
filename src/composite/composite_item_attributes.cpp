#include "composite/composite_item_attributes.h"

#include <algorithm>
#include <cwchar>
#include <limits>

#include <boost/make_shared.hpp>

#include "common/format.h"
#include "common/paths.h"

namespace pathmoor {
namespace {

constexpr std::wstring_view kExtraInfoPrefix = L"v1:";

/// Fills `folder` and `name`, which start empty.
void SplitItemPath(std::wstring_view path, std::wstring& folder, std::wstring& name)
{
    for (size_t i = 0; i < path.size(); ++i) {
        const wchar_t c = path[i];
        name += c > L'\0' && c < L' ' ? L' ' : c;
        if (c != kSeparator) {
            continue;
        }
        if (i + 1 < path.size() && path[i + 1] == kSeparator) {
            ++i;
        } else {
            folder += name;
            name.clear();
        }
    }
}

/// An extension may report anything, and a plain conversion is undefined outside the type's range.
uint64_t ToSize(double size)
{
    constexpr uint64_t kLargest = std::numeric_limits<uint64_t>::max();
    if (size >= static_cast<double>(kLargest)) {
        return kLargest;
    }
    return size > 0 ? static_cast<uint64_t>(size) : 0;
}

int64_t ReadNumber(const std::wstring& text, size_t start)
{
    constexpr int kDecimal = 10;
    return std::wcstoll(text.c_str() + start, nullptr, kDecimal);
}

/// Stored flags are read as a 32-bit signed number, whatever the width of `long`: one beyond its
/// range stops at its end, as it does where the text was first read.
uint32_t ReadFlags(const std::wstring& text, size_t start)
{
    using Limits = std::numeric_limits<int32_t>;
    const int64_t number =
        std::clamp<int64_t>(ReadNumber(text, start), Limits::min(), Limits::max());
    return static_cast<uint32_t>(number);
}

}  // namespace

CCompositeItemAttributes::CCompositeItemAttributes(std::wstring_view path, std::wstring key,
                                                   double size, FILETIME modified,
                                                   FILETIME accessed, FILETIME created,
                                                   int64_t blockKey, uint32_t flags)
    : m_blockKey(blockKey), m_flags(flags)
{
    SplitItemPath(path, m_folder, m_name);
    m_key = std::move(key);
    m_size = ToSize(size);
    m_modified = modified;
    m_accessed = accessed;
    m_created = created;
}

CCompositeItemAttributes::CCompositeItemAttributes(std::wstring_view path, std::wstring key,
                                                   double size, FILETIME modified,
                                                   FILETIME accessed, FILETIME created,
                                                   const std::wstring& extraInfo)
    : CCompositeItemAttributes(path, std::move(key), size, modified, accessed, created, 0, 0)
{
    const size_t equals = extraInfo.find(L'=');
    if (extraInfo.starts_with(kExtraInfoPrefix) && equals != std::wstring::npos) {
        m_blockKey = ReadNumber(extraInfo, kExtraInfoPrefix.size());
        m_flags = ReadFlags(extraInfo, equals + 1);
    }
}

std::wstring CCompositeItemAttributes::GetExtraInfo() const
{
    return FormatString(L"{}{}={}", kExtraInfoPrefix, m_blockKey, m_flags);
}

Ptr<IContainerItemAttributes> CCompositeItemAttributes::Clone() const
{
    return boost::make_shared<CCompositeItemAttributes>(*this);
}

uint64_t CCompositeItemAttributes::GetMemorySize() const
{
    constexpr uint64_t kFixedBytes = 104;
    return EstimateMemory(kFixedBytes, m_folder.capacity() + m_name.capacity() + m_key.capacity());
}

}  // namespace pathmoor
