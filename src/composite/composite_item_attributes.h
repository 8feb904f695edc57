#pragma once

#include <string_view>

#include "containers/item_attributes_base.h"

namespace pathmoor {

/// The attributes of a member of a composite file. In its path a backslash parts folders, two stand
/// for one inside a name, and control characters become blanks.
class CCompositeItemAttributes final : public CKeyedItemAttributes {
public:
    /// From what an interpreter reports.
    CCompositeItemAttributes(std::wstring_view path, std::wstring key, double size,
                             FILETIME modified, FILETIME accessed, FILETIME created,
                             int64_t blockKey, uint32_t flags);
    /// From what a host stored. Block key and flags are 0 unless `GetExtraInfo` wrote the text.
    CCompositeItemAttributes(std::wstring_view path, std::wstring key, double size,
                             FILETIME modified, FILETIME accessed, FILETIME created,
                             const std::wstring& extraInfo);

    std::wstring GetName() const override { return m_folder + m_name; }
    std::wstring GetFolder() const override { return m_folder; }
    DWORD GetFileAttributes() const override { return FILE_ATTRIBUTE_COMPRESSED; }
    uint32_t GetCompositeAttributes() const override { return m_flags; }
    int64_t GetBlockKey() const override { return m_blockKey; }
    std::wstring GetExtraInfo() const override;
    Ptr<IContainerItemAttributes> Clone() const override;
    uint64_t GetMemorySize() const override;

private:
    std::wstring m_folder;  ///< With its backslash; empty at the top level.
    int64_t m_blockKey;
    uint32_t m_flags;
};

}  // namespace pathmoor
