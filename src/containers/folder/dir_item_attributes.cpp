#include "containers/folder/dir_item_attributes.h"

#include <stdexcept>

#include <boost/make_shared.hpp>

#include "platform/clock.h"
#include "platform/file_time.h"
#include "platform/text.h"

namespace pathmoor {
namespace {

// The extra info is eight flags, the most significant first. Only the last has a meaning.
constexpr std::wstring_view kWithoutTarget = L"00000000";
constexpr std::wstring_view kWithTarget = L"00000001";

/// An item that was stored without extra info may be a shortcut whose target is wanted.
bool WantsTarget(std::wstring_view extraInfo)
{
    if (extraInfo.find_first_not_of(L"01") != std::wstring_view::npos) {
        throw std::invalid_argument("invalid bitset char");
    }
    return extraInfo.empty() || extraInfo.substr(0, kWithTarget.size()).ends_with(L'1');
}

}  // namespace

std::wstring CSharedText::Get() const
{
    const Ptr<const std::wstring> text = boost::atomic_load(&m_text);
    return text ? *text : std::wstring();
}

void CSharedText::Set(std::wstring_view text)
{
    Ptr<const std::wstring> copy = text.empty() ? nullptr : boost::make_shared<std::wstring>(text);
    boost::atomic_store(&m_text, std::move(copy));
}

template <class FileData>
void CDirItemAttributes::ReadFileData(const FileData& data)
{
    m_size = MakeUint64(data.nFileSizeHigh, data.nFileSizeLow);
    m_modified = data.ftLastWriteTime;
    m_created = data.ftCreationTime;
    m_accessed = data.ftLastAccessTime;
    m_fileAttributes = data.dwFileAttributes;
}

CDirItemAttributes::CDirItemAttributes(const WIN32_FIND_DATAW& data)
{
    m_name = data.cFileName;
    ReadFileData(data);
}

CDirItemAttributes::CDirItemAttributes(std::wstring name, const WIN32_FILE_ATTRIBUTE_DATA& data)
{
    m_name = std::move(name);
    ReadFileData(data);
}

CDirItemAttributes::CDirItemAttributes(std::wstring name, uint64_t size, FILETIME modified,
                                       FILETIME accessed, FILETIME created, DWORD fileAttributes,
                                       std::wstring_view extraInfo)
    : m_fileAttributes(fileAttributes),
      m_shortcutTarget(WantsTarget(extraInfo) ? kUnresolvedTarget : std::wstring_view())
{
    m_name = std::move(name);
    m_size = size;
    m_modified = modified;
    m_created = created;
    m_accessed = accessed;
}

std::wstring CDirItemAttributes::GetExtraInfo() const
{
    return std::wstring(GetShortcutTarget().empty() ? kWithoutTarget : kWithTarget);
}

Ptr<IContainerItemAttributes> CDirItemAttributes::Clone() const
{
    return boost::make_shared<CDirItemAttributes>(*this);
}

uint64_t CDirItemAttributes::GetMemorySize() const
{
    constexpr uint64_t kFixedBytes = 40;
    return EstimateMemory(kFixedBytes, CountUtf16Units(m_name));
}

void CDirItemAttributes::Rename(const std::wstring& name)
{
    m_name = name;
    m_renameTime = Clock::SystemNow().count();
}

Ptr<IContainerItemAttributes> CKeyedDirItemAttributes::Clone() const
{
    return boost::make_shared<CKeyedDirItemAttributes>(*this);
}

}  // namespace pathmoor
