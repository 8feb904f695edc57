#pragma once

#include <string_view>
#include <utility>

#include "containers/item_attributes_base.h"

namespace pathmoor {

/// Stands for the target of a shortcut that is wanted, but has not been looked up yet.
constexpr std::wstring_view kUnresolvedTarget = L"{475A9EB1-A53C-46D7-94C5-118017929040}";

/// A text that one thread may replace while others read or copy it.
class CSharedText {
public:
    CSharedText() = default;
    explicit CSharedText(std::wstring_view text) { Set(text); }
    CSharedText(const CSharedText& other) : m_text(boost::atomic_load(&other.m_text)) {}
    CSharedText& operator=(const CSharedText&) = delete;
    ~CSharedText() = default;

    std::wstring Get() const;
    void Set(std::wstring_view text);

private:
    Ptr<const std::wstring> m_text;  ///< Null for an empty text. Only loaded and stored atomically.
};

/// The attributes of a file or folder on disk.
class CDirItemAttributes : public CItemAttributesBase, public IContainerItemAttributesModifiable {
public:
    explicit CDirItemAttributes(const WIN32_FIND_DATAW& data);
    CDirItemAttributes(std::wstring name, const WIN32_FILE_ATTRIBUTE_DATA& data);
    /// From what a host stored. Throws `std::invalid_argument` for extra info that is not made of
    /// ones and zeros.
    CDirItemAttributes(std::wstring name, uint64_t size, FILETIME modified, FILETIME accessed,
                       FILETIME created, DWORD fileAttributes, std::wstring_view extraInfo);

    bool IsFolder() const final { return (m_fileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }
    AccessType GetAccessType() const override { return AccessType::kOnDisk; }
    std::wstring GetKey() const override { return m_name; }
    DWORD GetFileAttributes() const final { return m_fileAttributes; }
    std::wstring GetExtraInfo() const final;
    Ptr<IContainerItemAttributes> Clone() const override;
    uint64_t GetMemorySize() const final;

    void Rename(const std::wstring& name) final;
    uint64_t GetRenameTime() const final { return m_renameTime; }

    /// The file whose content stands for a shortcut's: a full path, `kUnresolvedTarget`, or empty.
    /// A content thread may set it after the host has been given the item.
    std::wstring GetShortcutTarget() const { return m_shortcutTarget.Get(); }
    void SetShortcutTarget(std::wstring_view target) { m_shortcutTarget.Set(target); }

private:
    template <class FileData>
    void ReadFileData(const FileData& data);

    DWORD m_fileAttributes = 0;
    uint64_t m_renameTime = 0;
    CSharedText m_shortcutTarget;
};

/// An item of a shell or device container, rebuilt from what a host stored. Its container finds it
/// by its key, for which a file on disk has no need.
class CKeyedDirItemAttributes final : public CDirItemAttributes {
public:
    CKeyedDirItemAttributes(const CDirItemAttributes& stored, std::wstring key)
        : CDirItemAttributes(stored), m_key(std::move(key))
    {}

    AccessType GetAccessType() const override { return AccessType::kThroughContainer; }
    std::wstring GetKey() const override { return m_key; }
    Ptr<IContainerItemAttributes> Clone() const override;

private:
    std::wstring m_key;
};

}  // namespace pathmoor
