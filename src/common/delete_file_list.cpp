#include "common/delete_file_list.h"

#include <algorithm>

#include "platform/text.h"

namespace pathmoor {

bool CDeleteFileList::Remove(const std::wstring& path)
{
    const auto entry = Find(path);
    if (entry == m_paths.end()) {
        return false;
    }
    m_paths.erase(entry);
    return true;
}

uint32_t CDeleteFileList::DeleteAll()
{
    uint32_t deleted = 0;
    for (const std::wstring& path : m_paths) {
        deleted += DeleteFileW(path.c_str()) ? 1 : 0;
    }
    return deleted;
}

std::vector<std::wstring>::const_iterator CDeleteFileList::Find(const std::wstring& path) const
{
    return std::ranges::find_if(m_paths, [&](const auto& own) { return EqualsNoCase(own, path); });
}

}  // namespace pathmoor
