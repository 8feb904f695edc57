#pragma once

// The items that listings find. An item is the moniker of its container and its attributes, which
// are never replaced and need no lock. All that a search attaches later (token, parent item,
// statistics, line list, cached files) lives in a value cache that is made on first use; until then
// the item answers without a lock.

#include <atomic>
#include <memory>
#include <type_traits>
#include <typeinfo>

#include "common/guard.h"
#include "common/item_mutex.h"
#include "pathmoor/file_item.h"
#include "pathmoor/item_cache.h"

namespace pathmoor {

class CCachedValueList;

/// A file.
class CContainerFile : public IContainerItem,
                       public IContainerItemAttributes,
                       public IContainerItemAttributesModifiable,
                       public IContainerItemCache,
                       public IContainerFile,
                       public ITokenizableItem,
                       public ITokenizableSubItem,
                       public IParentMutex {
public:
    /// `moniker` is that of the container that holds the item, and may be null.
    CContainerFile(Ptr<IMoniker> moniker, Ptr<IContainerItemAttributes> attributes);
    ~CContainerFile() override;

    uint32_t GetItemType() const override;
    Ptr<IMoniker> GetMoniker() const override { return m_moniker; }
    uint64_t GetMemorySize() const override;

    std::wstring GetName() const override { return m_attributes->GetName(); }
    uint64_t GetSize() const override { return m_attributes->GetSize(); }
    FILETIME GetModifiedTime() const override { return m_attributes->GetModifiedTime(); }
    FILETIME GetCreatedTime() const override { return m_attributes->GetCreatedTime(); }
    FILETIME GetAccessedTime() const override { return m_attributes->GetAccessedTime(); }
    bool IsFolder() const override { return false; }
    AccessType GetAccessType() const override { return m_attributes->GetAccessType(); }
    std::wstring GetFileName() const override { return m_attributes->GetFileName(); }
    std::wstring GetFolder() const override { return m_attributes->GetFolder(); }
    std::wstring GetKey() const override { return m_attributes->GetKey(); }
    DWORD GetFileAttributes() const override { return m_attributes->GetFileAttributes(); }
    uint32_t GetCompositeAttributes() const override;
    int64_t GetBlockKey() const override { return m_attributes->GetBlockKey(); }
    bool HasCompositeFlag() const override { return m_attributes->HasCompositeFlag(); }
    std::wstring GetExtraInfo() const override { return m_attributes->GetExtraInfo(); }
    void SetResultSource(const Ptr<IResultSource>& source) override;
    Ptr<IResultSource> GetResultSource() const override { return m_attributes->GetResultSource(); }
    void SetTextSearchable(bool searchable) override;
    bool IsTextSearchable() const override { return m_attributes->IsTextSearchable(); }
    Ptr<IContainerItemAttributes> Clone() const override { return m_attributes->Clone(); }

    /// Does nothing when the attributes cannot follow a rename.
    void Rename(const std::wstring& name) override;
    uint64_t GetRenameTime() const override;

    ICachedValueList* GetValueCache() override;
    ICachedFileList* GetCachedFileList() override;
    bool HasCachedFileList() const override;

    HRESULT SetLineList(const Ptr<ILineList>& lines,
                        const Ptr<ISearchContentStats>& stats) override;
    void SetContentStats(const Ptr<ISearchContentStats>& stats) override;
    Ptr<ISearchContentStats> GetContentStats() const override;
    Ptr<ILineList> GetLineList() const override;
    uint32_t GetLineCount() const override;
    bool GetContentFlag() const override;
    bool HasLineList() const override { return GetLineList() != nullptr; }
    uint32_t GetContentState() const override;
    Ptr<IContainerItemAttributes> GetAttributes() const override { return m_attributes; }
    HRESULT RunLineSearch(IUnknownIfc* argument, ILineSource* source) override;

    void SetAccessToken(const Ptr<IAccessToken>& token) override;
    Ptr<IAccessToken> GetAccessToken() const override;
    bool HasAccessToken() const override { return GetAccessToken() != nullptr; }

    void SetParentItem(const Ptr<IContainerItem>& parent) override;
    Ptr<IContainerItem> GetParentItem() const override;

    Ptr<IScopedLock> GetScopedLock() const override;
    Ptr<CQVCriticalSection> GetMutex() const override { return m_mutex.GetSection(); }

    /// A hint that this thread will soon destroy the item, which others have used.
    void PrefetchForRelease() const;

private:
    CCachedValueList& MakeValues();
    template <class T>
    Ptr<T> GetValue() const;
    template <class T>
    void SetValue(const Ptr<T>& value);

    void MoveTextToToken(ISearchContentStats& stats) const;
    void MoveTokenTextToFile() const;

    CItemMutex m_mutex;
    const Ptr<IMoniker> m_moniker;
    const Ptr<IContainerItemAttributes> m_attributes;
    const uint64_t m_serial;  ///< Unique in the process.
    std::atomic<CCachedValueList*> m_values = nullptr;
    std::unique_ptr<CCachedValueList> m_valuesOwner;  ///< Set by the thread that set `m_values`.
};

/// A folder that is reported as a result.
class CContainerDirResult final : public CContainerFile {
public:
    using CContainerFile::CContainerFile;

    uint32_t GetItemType() const override { return ItemKind::kFoundFolder; }
    uint64_t GetSize() const override { return 0; }
    bool IsFolder() const override { return true; }
    int64_t GetBlockKey() const override { return kNoBlockKey; }
    bool HasCompositeFlag() const override { return false; }
    HRESULT RunLineSearch(IUnknownIfc* /*argument*/, ILineSource* /*source*/) override
    {
        return S_OK;
    }
};

/// Another of an item's interfaces; null when it is not offered, or the item is null. It is a
/// `dynamic_cast` that spares a plain file, as nearly every item is, the search of its eight bases.
template <class View>
View* ItemAs(IContainerItem* item)
{
    if (!item || typeid(*item) != typeid(CContainerFile)) {
        return dynamic_cast<View*>(item);
    }
    if constexpr (std::is_base_of_v<View, CContainerFile>) {
        return static_cast<CContainerFile*>(item);
    } else {
        return nullptr;
    }
}

/// The view is borrowed: it lives as long as the item.
template <class View>
View* ItemAs(const Ptr<IContainerItem>& item)
{
    return ItemAs<View>(item.get());
}

/// `ItemAs` for a view that a step needs, and fails without: a host may hand in any item.
template <class View>
View& RequireView(const Ptr<IContainerItem>& item)
{
    View* view = ItemAs<View>(item);
    if (!view) {
        ThrowFailure(Result::kInvalidData, L"Checking container item is valid");
    }
    return *view;
}

}  // namespace pathmoor
