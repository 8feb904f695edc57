#pragma once

// What the attribute classes share. None of them has a lock: attributes are filled before their
// item is handed to another thread.

#include "pathmoor/item.h"

namespace pathmoor {

/// Answers for an ordinary item outside any composite file. A derived class fills the fields, and
/// its `Clone` is its copy constructor.
class CItemAttributesBase : public IContainerItemAttributes {
public:
    std::wstring GetName() const override { return m_name; }
    uint64_t GetSize() const final { return m_size; }
    FILETIME GetModifiedTime() const final { return m_modified; }
    FILETIME GetCreatedTime() const final { return m_created; }
    FILETIME GetAccessedTime() const final { return m_accessed; }
    std::wstring GetFileName() const final { return m_name; }
    std::wstring GetFolder() const override { return {}; }
    uint32_t GetCompositeAttributes() const override { return 0; }
    int64_t GetBlockKey() const override { return kNoBlockKey; }
    void SetResultSource(const Ptr<IResultSource>& source) final { m_resultSource = source; }
    Ptr<IResultSource> GetResultSource() const final { return m_resultSource; }
    void SetTextSearchable(bool searchable) final { m_textSearchable = searchable; }
    bool IsTextSearchable() const final { return m_textSearchable; }

    bool HasCompositeFlag() const final
    {
        return (GetCompositeAttributes() & CompositeItemFlags::kExtractToMemory) != 0;
    }

protected:
    /// A memory estimate, which counts text as UTF-16 on both targets.
    static constexpr uint64_t EstimateMemory(uint64_t fixedBytes, size_t characters)
    {
        return fixedBytes + sizeof(char16_t) * characters;
    }

    std::wstring m_name;  ///< The last component only.
    uint64_t m_size = 0;
    FILETIME m_modified{};
    FILETIME m_created{};
    FILETIME m_accessed{};

private:
    Ptr<IResultSource> m_resultSource;
    bool m_textSearchable = true;
};

/// An item that only its container can reach, and finds again by a key. For shell and device items
/// this lacks nothing but `Clone`.
class CKeyedItemAttributes : public CItemAttributesBase {
public:
    bool IsFolder() const final { return m_isFolder; }
    AccessType GetAccessType() const final { return AccessType::kThroughContainer; }
    std::wstring GetKey() const final { return m_key; }
    DWORD GetFileAttributes() const override { return FILE_ATTRIBUTE_NORMAL; }
    std::wstring GetExtraInfo() const override { return {}; }

    uint64_t GetMemorySize() const override
    {
        constexpr uint64_t kFixedBytes = 80;
        return EstimateMemory(kFixedBytes, m_name.capacity());
    }

protected:
    std::wstring m_key;
    bool m_isFolder = false;
};

}  // namespace pathmoor
